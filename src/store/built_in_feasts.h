#pragma once

#include "store/event_record.h"

#include <QDate>
#include <QDateTime>

#include <vector>

// The Hungarian holidays and observances a new database starts with: 15
// yearly records for the feasts on a fixed date and, for each of the four
// movable feasts, one one-off record per year for the fourteen years that
// start with the year of seeding.

inline constexpr int movableFeastYears = 14;
inline constexpr int builtInFeastCount = 15 + 4 * movableFeastYears;

// Easter Sunday of the Gregorian calendar.
QDate easterSunday(int year);
// Easter Sunday + 49 days.
QDate pentecostSunday(int year);
// The first and the last Sunday of May.
QDate mothersDay(int year);
QDate childrensDay(int year);

// The feast's text from section "BUILT TEXT" of the language file.
QString builtInFeastText(const char* key);

// The records to seed at seedingMoment, in seeding order: the fixed-date
// feasts of the year of seeding, then the movable ones feast by feast, each
// in ascending years. IDs are 0 (the table assigns them).
std::vector<EventRecord> builtInFeastRecords(const QDateTime& seedingMoment);

// The movable feasts of one year, as seeded at seedingMoment, in feast order.
std::vector<EventRecord> movableFeastRecords(int year, const QDateTime& seedingMoment);
