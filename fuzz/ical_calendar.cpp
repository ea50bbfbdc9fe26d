// The iCalendar reader over an arbitrary text: whatever it accepts is
// written and read again; from the second reading on, writing and reading
// must change nothing (the first may normalise what another program wrote).
#include "fuzz_input.h"

#include "ical/ical_mapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QTimeZone zone("Europe/Budapest");
    const QDateTime now(QDate(2026, 12, 7), QTime(12, 0), zone);
    CalendarReading first;
    try {
        first = readCalendar(fuzz::bytes(data, size), now, zone);
    } catch (const CalendarFormatError&) {
        return 0;
    }
    for (const CalendarEvent& event : first.events) {
        if (!recordProblem(event.record).isEmpty())
            std::abort();
    }
    const CalendarReading second = readCalendar(calendarFile(first.events, zone, now), now, zone);
    const CalendarReading third = readCalendar(calendarFile(second.events, zone, now), now, zone);
    if (second.events.size() != first.events.size() || second.refused != 0 ||
        third.events != second.events)
        std::abort();
    return 0;
}
