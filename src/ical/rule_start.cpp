#include "ical/rule_start.h"

#include <QCalendar>

#include <optional>
#include <tuple>

namespace {

// The first day of the Gregorian calendar.
const QDate reformDay(1582, 10, 15);

// The day of value's date as libical's iterator counts days. When libical
// counts with ICU (it then supports RSCALE), an earlier date than the first
// Gregorian day is one of the Julian calendar, as in ICU's calendar.
std::optional<qint64> dayNumber(const icaltimetype& value) {
    const bool julian = icalrecurrencetype_rscale_is_supported() != 0 &&
                        std::tuple(value.year, value.month, value.day) <
                            std::tuple(reformDay.year(), reformDay.month(), reformDay.day());
    const QDate date = QCalendar(julian ? QCalendar::System::Julian : QCalendar::System::Gregorian)
                           .dateFromParts(value.year, value.month, value.day);
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

// The latest day, whole periods of days after start, whose period ends by
// before.
std::optional<QDate> shiftedByDays(const icaltimetype& start, qint64 period, const QDate& before) {
    const std::optional<qint64> first = dayNumber(start);
    if (!first)
        return std::nullopt;
    const qint64 periods = (before.toJulianDay() - period - *first) / period;
    if (periods <= 0)
        return std::nullopt;
    return QDate::fromJulianDay(*first + periods * period);
}

// The latest date, whole periods of months after start and on start's day of
// the month, whose period ends before the month of before.
std::optional<QDate> shiftedByMonths(const icaltimetype& start, int period, const QDate& before) {
    const int first = start.year * 12 + start.month - 1;
    const int last = before.year() * 12 + before.month() - 1 - period;
    for (int periods = (last - first) / period; periods > 0; --periods) {
        const int month = first + periods * period;
        const QDate date(month / 12, month % 12 + 1, start.day);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

} // namespace

icaltimetype ruleStartBefore(const icalrecurrencetype& rule, const icaltimetype& start,
                             const QDate& before) {
    // COUNT counts from the start itself; RSCALE and SKIP step in another
    // calendar.
    if (rule.count != 0 || rule.rscale != nullptr || rule.skip != ICAL_SKIP_OMIT ||
        rule.interval < 1 || !before.isValid())
        return start;
    std::optional<QDate> shifted;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        shifted = shiftedByDays(start, rule.interval, before);
        break;
    case ICAL_WEEKLY_RECURRENCE:
        // libical steps through named weekdays by day of the year, and loses
        // the weeks' phase at the end of 1582, a year ICU's calendar makes 355
        // days long: such a rule begun before then is walked through.
        if (rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX && start.year < reformDay.year() + 1)
            break;
        shifted = shiftedByDays(start, 7 * static_cast<qint64>(rule.interval), before);
        break;
    case ICAL_MONTHLY_RECURRENCE:
        shifted = shiftedByMonths(start, rule.interval, before);
        break;
    case ICAL_YEARLY_RECURRENCE:
        shifted = shiftedByMonths(start, 12 * rule.interval, before);
        break;
    default:
        break;
    }
    // Before the first Gregorian day libical's days may be Julian ones.
    if (!shifted || *shifted < reformDay)
        return start;
    icaltimetype value = start;
    value.year = shifted->year();
    value.month = shifted->month();
    value.day = shifted->day();
    return value;
}
