#pragma once

#include "store/event_record.h"

#include <QString>

// An event as calendars know it: the record and the UID that names it there.
struct CalendarEvent {
    QString uid;
    EventRecord record;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

// Whether an event goes to other calendars. The built-in feasts stay out:
// every copy of the program makes its own, so sharing them would show each
// one twice on the other side.
inline bool isSharedEvent(const EventRecord& record) {
    return record.category != categoryCode(EventCategory::Feast);
}
