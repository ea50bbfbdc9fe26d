#pragma once

#include "ical/calendar_event.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <stdexcept>
#include <vector>

// The mapping between event records and iCalendar (RFC 5545) VEVENTs:
//   Title       <-> SUMMARY (lines joined by LF, no break after the last)
//   Date, Time  <-> DTSTART in local time with the TZID of zone
//   Category    <-> CATEGORIES: a built-in category by its code word
//                   (Family, Other, School, Work, Nameday, Feast, Hidden,
//                   Birthday), a category of the user's own as it is
//   Repeat      <-> RRULE: none; FREQ=DAILY; FREQ=DAILY;INTERVAL=n;
//                   FREQ=WEEKLY;BYDAY=...; FREQ=MONTHLY; FREQ=YEARLY
//   warning lead <-> VALARM with TRIGGER:-P<d>DT<h>H<m>M (PT0S: no lead)
// A record that cannot repeat (an interval below 1, a weekly set without a
// weekday) is written without RRULE.

// The text is no iCalendar data at all (what() says why).
class CalendarFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One VCALENDAR holding the VTIMEZONE of zone and one VEVENT: what a CalDAV
// PUT sends. stamp is the DTSTAMP (the moment the object is written).
QByteArray calendarObject(const CalendarEvent& event, const QTimeZone& zone,
                          const QDateTime& stamp);
// One VCALENDAR holding the VTIMEZONE of zone and a VEVENT per event.
QByteArray calendarFile(const std::vector<CalendarEvent>& events, const QTimeZone& zone,
                        const QDateTime& stamp);

struct CalendarReading {
    std::vector<CalendarEvent> events;
    // Events whose rule the repeat kinds cannot express (COUNT, UNTIL,
    // BYDAY=2MO, EXDATE, RDATE, changed instances ...): taken as a one-off
    // event at their next occurrence after now.
    int takenAsOneOff = 0;
    // Events without DTSTART, or whose DTSTART does not read.
    int refused = 0;
};

// The work reading may spend stepping through the rules of events it takes
// as one-offs, in steps of libical's iterators: each instance one yields and
// each period of a rule (a day for rules repeating daily or less often) it
// passes over looking for one. A rule that finds the steps spent gives no
// instance, as one that runs out of them: its event comes at its start.
struct StepBudget {
    // Enough for a few hundred rules stepped through from their start; about
    // two seconds of libical's search.
    static constexpr qint64 perReading = 500'000;
    qint64 left = perReading;
};

// Reads every VEVENT of an iCalendar text (other components are skipped).
// Times are turned into local times of zone; an all-day event comes at 00:00
// without lead. An event without UID gets an empty uid. The records are new
// ones (ID 0) as the event dialog makes them, warned-state reset at now.
// Throws CalendarFormatError for a text that is not iCalendar data at all.
CalendarReading readCalendar(const QByteArray& text, const QDateTime& now, const QTimeZone& zone);
// The same with the steps shared by several texts, as the objects of a sync.
CalendarReading readCalendar(const QByteArray& text, const QDateTime& now, const QTimeZone& zone,
                             StepBudget& budget);
