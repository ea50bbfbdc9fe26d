#pragma once

#include "ical/calendar_event.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <vector>

class EventTable;

struct CalendarImportReport {
    int added = 0;         // new events
    int changed = 0;       // events already held under the same UID, changed to the file's
    int takenAsOneOff = 0; // of those, how many were taken as one-off events
    int refused = 0;       // events of the file that were not taken
};

// Adds the events of an iCalendar text to the table, all in one transaction:
// an event keeps the UID it came with, and an event whose UID the table
// holds already changes that event instead (importing a file twice adds
// nothing twice). Events without UID, or with a UID that comes twice in the
// text, get a new one. Throws CalendarFormatError for a text that is not
// iCalendar and DatabaseError for a failed write; either way nothing stored
// changes.
CalendarImportReport importCalendar(EventTable& table, const QByteArray& text, const QDateTime& now,
                                    const QTimeZone& zone);

// Every shared event of the table (see isSharedEvent), in ID order, with its
// UID (made and stored for the events that have none). Throws DatabaseError.
std::vector<CalendarEvent> calendarEventsOf(EventTable& table);
