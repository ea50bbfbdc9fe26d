#include "store/occurrences.h"

#include <algorithm>

namespace {

constexpr qint64 msecsPerDay = 86'400'000;

// A local wall-clock moment as milliseconds on one continuous scale.
qint64 momentOf(const QDate& date, const QTime& time) {
    return date.toJulianDay() * msecsPerDay + time.msecsSinceStartOfDay();
}

bool notAfterPresent(const QDate& date, const QTime& time, const QDate& today, const QTime& now) {
    return date < today || (date == today && time <= now);
}

// The warning moment in milliseconds, cut to whole seconds. Moments of the
// years 1 to 9999 are positive on this scale.
qint64 warningMomentOf(const QDate& date, const QTime& time, int leadDays, int leadHours,
                       int leadMinutes) {
    const qint64 warning = momentOf(date, time) - qint64(leadMinutes) * 60'000 -
                           qint64(leadHours) * 3'600'000 - qint64(leadDays) * msecsPerDay;
    return warning - warning % 1000;
}

// The wall-clock moment at which a local date and time really comes in the
// zone: the moment itself, or the end of the gap of a change to summer time
// that skips it.
qint64 reachedMomentOf(const QDate& date, const QTime& time, const QTimeZone& zone) {
    const qint64 moment = momentOf(date, time);
    if (!zone.isValid() || !date.isValid() || !time.isValid())
        return moment;
    const QDateTime aroundStart = date.addDays(-1).startOfDay(QTimeZone::utc());
    const QDateTime aroundEnd = date.addDays(2).startOfDay(QTimeZone::utc());
    for (const QTimeZone::OffsetData& change : zone.transitions(aroundStart, aroundEnd)) {
        const int offsetBefore = zone.offsetFromUtc(change.atUtc.addSecs(-1));
        if (change.offsetFromUtc <= offsetBefore)
            continue;
        const QDateTime utc = change.atUtc.toUTC();
        const qint64 gapStart = momentOf(utc.date(), utc.time()) + qint64(offsetBefore) * 1000;
        const qint64 gapEnd =
            momentOf(utc.date(), utc.time()) + qint64(change.offsetFromUtc) * 1000;
        if (moment >= gapStart && moment < gapEnd)
            return gapEnd;
    }
    return moment;
}

// A next occurrence past the years the event table stores cannot be kept:
// such a record never reaches the future either.
Advancement moved(const EventRecord& record, const QDate& date) {
    if (!date.isValid() || date.year() > 9999)
        return {AdvanceOutcome::NeverInFuture, record.date};
    return {AdvanceOutcome::Moved, date};
}

} // namespace

bool weekdayInSet(QStringView set, const QDate& date) {
    return readWeekdaySet(set).test(static_cast<std::size_t>(weekdayNumber(date)));
}

std::optional<QDate> nextWeekdayInSet(QStringView set, const QDate& date) {
    if (!hasWeekday(set))
        return std::nullopt;
    QDate candidate = date.addDays(1);
    while (!weekdayInSet(set, candidate))
        candidate = candidate.addDays(1);
    return candidate;
}

std::optional<QDate> firstWeeklyDate(QStringView set, const QTime& time, const QDate& today,
                                     const QTime& now) {
    if (weekdayInSet(set, today) && time > now)
        return today;
    return nextWeekdayInSet(set, today);
}

bool isPast(const EventRecord& record, const QDate& today, const QTime& now) {
    return record.date < today || (record.date == today && record.time < now);
}

Advancement advance(const EventRecord& record, const QDate& today, const QTime& now) {
    const Advancement unchanged{AdvanceOutcome::Unchanged, record.date};
    if (!isPast(record, today, now))
        return unchanged;
    if (!record.date.isValid())
        return {AdvanceOutcome::NeverInFuture, record.date};
    switch (static_cast<RepeatKind>(record.repeat)) {
    case RepeatKind::Days:
        return moved(record, record.time > now ? today : today.addDays(1));
    case RepeatKind::NDays: {
        const int interval = record.repeatDayNr;
        if (interval < 1)
            return {AdvanceOutcome::NeverInFuture, record.date};
        // Whole intervals up to today at once, then single steps past the present.
        QDate date = record.date;
        if (date < today)
            date = date.addDays(date.daysTo(today) / interval * interval);
        while (notAfterPresent(date, record.time, today, now))
            date = date.addDays(interval);
        return moved(record, date);
    }
    case RepeatKind::Weeks: {
        const std::optional<QDate> date =
            firstWeeklyDate(record.selectedDays, record.time, today, now);
        if (!date)
            return {AdvanceOutcome::NeverInFuture, record.date};
        return moved(record, *date);
    }
    case RepeatKind::Months:
    case RepeatKind::Years: {
        const int months = record.repeat == static_cast<int>(RepeatKind::Months) ? 1 : 12;
        QDate date = record.date;
        while (notAfterPresent(date, record.time, today, now))
            date = date.addMonths(months);
        return moved(record, date);
    }
    case RepeatKind::None:
        break;
    }
    return unchanged;
}

WarningMoment warningMoment(const QDate& date, const QTime& time, int leadDays, int leadHours,
                            int leadMinutes) {
    const qint64 warning = warningMomentOf(date, time, leadDays, leadHours, leadMinutes);
    const qint64 day = warning / msecsPerDay;
    return {QDate::fromJulianDay(day),
            QTime::fromMSecsSinceStartOfDay(static_cast<int>(warning - day * msecsPerDay))};
}

WarningMoment warningMoment(const EventRecord& record) {
    return warningMoment(record.date, record.time, record.showTimeDay, record.showTimeHour,
                         record.showTimeMinute);
}

bool warningDue(const EventRecord& record, const QDate& today, const QTime& now,
                const QTimeZone& zone) {
    if (record.last)
        return false;
    const bool noLead =
        record.showTimeDay == 0 && record.showTimeHour == 0 && record.showTimeMinute == 0;
    const qint64 warning = warningMomentOf(record.date, record.time, record.showTimeDay,
                                           record.showTimeHour, record.showTimeMinute);
    const qint64 present = momentOf(today, now);
    if (present < warning)
        return false;
    // The window closes at the occurrence moment (plus the grace) as a moment,
    // so a grace that reaches past midnight still counts.
    const qint64 grace = noLead ? warningGraceSeconds * 1000 : 0;
    const qint64 closes = momentOf(record.date, record.time) + grace;
    if (present <= closes)
        return true;
    // Only a window that closed within the last few hours can have closed in
    // a gap; the zone's changes are looked up for that case alone.
    constexpr qint64 longestGap = 3LL * 3'600'000;
    return present - closes <= longestGap &&
           present <= reachedMomentOf(record.date, record.time, zone) + grace;
}

qint64 localMoment(const QDate& date, const QTime& time) {
    return momentOf(date, time);
}

std::optional<qint64> firstActionMoment(const EventRecord& record, qint64 from,
                                        const QTimeZone& zone) {
    if (!record.date.isValid() || !record.time.isValid())
        return from;
    const qint64 moment = momentOf(record.date, record.time);
    std::optional<qint64> first;
    // A repeating record acts once it is past: moved on, or found unable to move.
    if (record.repeat >= 1 && record.repeat <= 5)
        first = std::max(from, moment + 1);
    if (!record.last) {
        const qint64 start =
            std::max(from, warningMomentOf(record.date, record.time, record.showTimeDay,
                                           record.showTimeHour, record.showTimeMinute));
        // The window only closes as the present grows, so the warning acts at
        // its start or never.
        const qint64 day = start / msecsPerDay;
        const QDate startDate = QDate::fromJulianDay(day);
        const QTime startTime =
            QTime::fromMSecsSinceStartOfDay(static_cast<int>(start - day * msecsPerDay));
        if (warningDue(record, startDate, startTime, zone))
            first = first ? std::min(*first, start) : start;
    }
    return first;
}
