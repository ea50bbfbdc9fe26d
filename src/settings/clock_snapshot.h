#pragma once

#include <QDateTime>

class Clock;

enum class PartOfDay { Morning = 0, Daytime = 1, Evening = 2, Night = 3 };

// 04-09 Morning, 10-16 Daytime, 17-22 Evening, 23 and 00-03 Night.
PartOfDay partOfDay(int hour);

// Today's date and the time of day, split, with the part of day.
struct ClockSnapshot {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    PartOfDay partOfDay = PartOfDay::Night;
    QDateTime moment;
};

ClockSnapshot takeClockSnapshot(const Clock& clock);
