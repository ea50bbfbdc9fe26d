#pragma once

#include "store/event_record.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

#include <optional>

// The date arithmetic of events: when a record is past, where a repeating
// record goes next, and when its warning is due. Pure functions of a record
// and the present (today and the time of day now, local wall-clock values).

// True when the weekday of date occurs in the weekday set.
bool weekdayInSet(QStringView set, const QDate& date);
// The first date strictly after date whose weekday is in the set; none when
// the set names no weekday from 1 to 7.
std::optional<QDate> nextWeekdayInSet(QStringView set, const QDate& date);
// The first date of a weekly record saved at (today, now): today when its
// weekday is in the set and time is still to come, else the next weekday in
// the set; none when the set names no weekday.
std::optional<QDate> firstWeeklyDate(QStringView set, const QTime& time, const QDate& today,
                                     const QTime& now);

// The record's moment (Date + Time) lies before the present.
bool isPast(const EventRecord& record, const QDate& today, const QTime& now);

enum class AdvanceOutcome {
    Unchanged,     // a one-off record (or a kind outside 1-5), or one not yet past
    Moved,         // date holds the next occurrence after the present
    NeverInFuture, // the record cannot reach the future: an nDays interval
                   // below 1, a weekly set without a weekday 1-7, or a next
                   // occurrence after the year 9999, which cannot be stored
};

struct Advancement {
    AdvanceOutcome outcome = AdvanceOutcome::Unchanged;
    QDate date; // the new Date when Moved, else the record's own
};

// Moves a past repeating record to its next occurrence after the present.
// Days and Weeks compute from today; nDays, Months and Years step from the
// stored date one interval at a time, a clamped month end staying clamped
// (31 January, 28 February, 28 March ...).
Advancement advance(const EventRecord& record, const QDate& today, const QTime& now);

struct WarningMoment {
    QDate date;
    QTime time; // whole seconds
};

// The occurrence moment less the lead's minutes, hours and days.
WarningMoment warningMoment(const QDate& date, const QTime& time, int leadDays, int leadHours,
                            int leadMinutes);
WarningMoment warningMoment(const EventRecord& record);

// Seconds of grace after the moment of a record without warning lead.
inline constexpr int warningGraceSeconds = 50;

// The warning of the current occurrence is due: the record is not yet warned
// (Last false), its warning moment has come and its occurrence moment (plus
// the grace, for a record without lead) has not yet passed. An occurrence
// moment that the change to summer time skips in the local zone comes at the
// first moment after the gap: 02:30 on the last Sunday of March in Budapest
// is warned at 03:00. Without a valid zone no gap is known.
bool warningDue(const EventRecord& record, const QDate& today, const QTime& now,
                const QTimeZone& zone = {});

// A local date and time as milliseconds on one continuous scale, on which
// later moments are larger; the scale of firstActionMoment.
qint64 localMoment(const QDate& date, const QTime& time);

// The first local moment at or after from at which a step of the scan can
// act on the record: give its warning (warningDue) or, for a repeating
// record, find it past and move it on or find that it cannot move. None when
// no such moment comes while the record stays as it is. Never later than the
// real moment; a record without a valid date or time gives from.
std::optional<qint64> firstActionMoment(const EventRecord& record, qint64 from,
                                        const QTimeZone& zone);
