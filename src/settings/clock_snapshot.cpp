/*
 * Splits one reading of a Clock into date and time fields and sorts the hour into a part of the
 * day.
 */
#include "settings/clock_snapshot.h"

#include "platform/clock.h"

// Any hour outside 4 to 22 falls through to Night, including 23, 0 to 3 and out-of-range values
// such as -1 or 24.
PartOfDay partOfDay(int hour) {
    if (hour >= 4 && hour <= 9)
        return PartOfDay::Morning;
    if (hour >= 10 && hour <= 16)
        return PartOfDay::Daytime;
    if (hour >= 17 && hour <= 22)
        return PartOfDay::Evening;
    return PartOfDay::Night;
}

ClockSnapshot takeClockSnapshot(const Clock& clock) {
    ClockSnapshot snapshot;
    // The clock is read once and every field comes from that one moment, so the date and time
    // cannot disagree across a tick such as midnight.
    snapshot.moment = clock.now();
    const QDate today = snapshot.moment.date();
    const QTime time = snapshot.moment.time();
    snapshot.year = today.year();
    snapshot.month = today.month();
    snapshot.day = today.day();
    snapshot.hour = time.hour();
    snapshot.minute = time.minute();
    snapshot.second = time.second();
    snapshot.partOfDay = partOfDay(time.hour());
    return snapshot;
}
