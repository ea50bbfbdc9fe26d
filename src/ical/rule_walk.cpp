#include "ical/rule_walk.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Past now, a walk looks this many of the rule's periods ahead: 137 years
// of a daily rule, 5.7 of an hourly one, 34 days of a minutely one.
constexpr qint64 searchPeriods = 50'000;
// libical gives up at this year in any case.
constexpr int lastYear = 2583;

bool listed(std::span<const short> values, int value, int negative) {
    if (values.front() == ICAL_RECURRENCE_ARRAY_MAX)
        return true;
    return std::any_of(values.begin(), values.end(), [&](short listedValue) {
        return listedValue == value || listedValue == negative;
    });
}

// A rule's period in seconds, counting a day for those of a day or longer:
// libical's search costs about as much a day as an hourly rule's does an hour.
qint64 periodSeconds(const icalrecurrencetype& rule) {
    const qint64 interval = std::max<qint64>(rule.interval, 1);
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return interval;
    case ICAL_MINUTELY_RECURRENCE:
        return 60 * interval;
    case ICAL_HOURLY_RECURRENCE:
        return 3600 * interval;
    default:
        return 86'400 * interval;
    }
}

// Seconds since the start of the Julian day count, of the wall time alone.
qint64 wallSeconds(const icaltimetype& value) {
    // Counted from the month's first day, so that a day only the Julian
    // calendar has (29 February 1500) still counts; a date out of range (a
    // 21st month) is taken as the nearest one in range, enough for a bound.
    const QDate month(std::clamp(value.year, 1, 9999), std::clamp(value.month, 1, 12), 1);
    const qint64 day = month.toJulianDay() + std::clamp(value.day, 1, 31) - 1;
    const qint64 time = value.is_date ? 0 : value.hour * 3600 + value.minute * 60 + value.second;
    return day * 86'400 + time;
}

qint64 wallSeconds(const QDateTime& value) {
    return value.date().toJulianDay() * 86'400 + value.time().msecsSinceStartOfDay() / 1000;
}

icaltimetype atWallSeconds(const icaltimetype& like, qint64 seconds) {
    icaltimetype value = like;
    const QDate date = std::min(QDate::fromJulianDay(seconds / 86'400), QDate(lastYear, 1, 1));
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    if (!value.is_date) {
        const qint64 time = date.year() == lastYear ? 0 : seconds % 86'400;
        value.hour = static_cast<int>(time / 3600);
        value.minute = static_cast<int>(time / 60 % 60);
        value.second = static_cast<int>(time % 60);
    }
    return value;
}

qint64 entries(std::span<const short> values) {
    return std::find(values.begin(), values.end(), ICAL_RECURRENCE_ARRAY_MAX) - values.begin();
}

// The most instances one month of a monthly rule or one year of a yearly one
// can have, from the sizes of its BY lists.
qint64 mostInPeriod(const icalrecurrencetype& rule) {
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    qint64 days = yearly ? 366 : 31;
    const auto atMost = [&days](qint64 count, qint64 daysEach) {
        if (count > 0)
            days = std::min(days, count * daysEach);
    };
    atMost(entries(rule.by_month_day), yearly ? 12 : 1);
    qint64 weekdays = 0;
    for (const short day : std::span<const short>(rule.by_day, entries(rule.by_day)))
        weekdays +=
            icalrecurrencetype_day_position(day) != 0 ? (yearly ? 12 : 1) : (yearly ? 53 : 5);
    atMost(weekdays, 1);
    if (yearly) {
        atMost(entries(rule.by_year_day), 1);
        atMost(entries(rule.by_month), 31);
        atMost(entries(rule.by_week_no), 7);
    }
    const auto times = [](std::span<const short> values) {
        return std::max<qint64>(entries(values), 1);
    };
    return days * times(rule.by_hour) * times(rule.by_minute) * times(rule.by_second);
}

// A monthly or yearly rule all of whose BYSETPOS positions lie past the
// instances its period can have (BYMONTHDAY=1;BYSETPOS=2).
bool positionsBeyondPeriod(const icalrecurrencetype& rule) {
    if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
        return false;
    const std::span<const short> positions(rule.by_set_pos, entries(rule.by_set_pos));
    const qint64 most = mostInPeriod(rule);
    return !positions.empty() &&
           std::all_of(positions.begin(), positions.end(),
                       [most](short position) { return std::abs(position) > most; });
}

} // namespace

bool ruleCanMatch(const icalrecurrencetype& rule) {
    if (rule.rscale != nullptr)
        return true;
    if (positionsBeyondPeriod(rule))
        return false;
    const std::span<const short> months(rule.by_month);
    // RFC 5545 has no BYMONTHDAY in weekly rules and BYYEARDAY in yearly and
    // shorter than daily ones only.
    const bool byMonthDay = rule.freq != ICAL_WEEKLY_RECURRENCE;
    const bool byYearDay = rule.freq != ICAL_DAILY_RECURRENCE &&
                           rule.freq != ICAL_WEEKLY_RECURRENCE &&
                           rule.freq != ICAL_MONTHLY_RECURRENCE;
    for (const int year : {2023, 2024}) {
        const QDate first(year, 1, 1);
        const int yearDays = first.daysInYear();
        for (int yearDay = 1; yearDay <= yearDays; ++yearDay) {
            const QDate date = first.addDays(yearDay - 1);
            if (listed(months, date.month(), date.month()) &&
                (!byMonthDay ||
                 listed(rule.by_month_day, date.day(), date.day() - date.daysInMonth() - 1)) &&
                (!byYearDay || listed(rule.by_year_day, yearDay, yearDay - yearDays - 1)))
                return true;
        }
    }
    return false;
}

BoundedWalk boundedWalk(const icalrecurrencetype& rule, const icaltimetype& from,
                        const QDateTime& now, qint64 maximumSteps, const StepBudget& budget) {
    BoundedWalk walk{rule, rule.count, std::clamp<qint64>(budget.left, 0, maximumSteps)};
    walk.rule.count = 0;
    const qint64 period = periodSeconds(rule);
    const qint64 start = wallSeconds(from);
    // Two days past now is past it in any zone.
    const qint64 searchStart = std::max(start, wallSeconds(now) + 2 * 86'400);
    const qint64 end = std::min(start + walk.steps * period, searchStart + searchPeriods * period);
    const icaltimetype until = atWallSeconds(from, end);
    if (icaltime_is_null_time(rule.until) || wallSeconds(rule.until) > wallSeconds(until))
        walk.rule.until = until;
    return walk;
}

void charge(StepBudget& budget, const BoundedWalk& walk, const icaltimetype& from,
            const icaltimetype& reached, qint64 steps) {
    const qint64 periods = (wallSeconds(reached) - wallSeconds(from)) / periodSeconds(walk.rule);
    budget.left -= std::max(steps, periods);
}

void chargeRefusedStart(StepBudget& budget, const BoundedWalk& walk, const icaltimetype& from) {
    const bool searched =
        walk.rule.freq == ICAL_MONTHLY_RECURRENCE || walk.rule.freq == ICAL_YEARLY_RECURRENCE;
    const qint64 end = searched ? QDate(lastYear, 1, 1).toJulianDay() * 86'400 : wallSeconds(from);
    charge(budget, walk, from, atWallSeconds(from, end), 1);
}
