#pragma once

#include "store/event_record.h"

#include <QString>

// An event as calendars know it: the record and the UID that names it there.
struct CalendarEvent {
    QString uid;
    EventRecord record;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};
