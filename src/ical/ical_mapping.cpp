/*
 * Converts between stored event records and iCalendar text through libical. Writing builds a
 * VCALENDAR, adds a truncated VTIMEZONE when libical knows the zone, and then adds one VEVENT per
 * event. Each VEVENT carries a UID, DTSTAMP, DTSTART, SUMMARY, CATEGORIES, an RRULE when the
 * repeat kind maps, the last-day mark and a display alarm. Reading parses the text and, for each
 * calendar, first collects the UIDs of changed instances. It then turns each master VEVENT into a
 * record. Rules that the repeat kinds express exactly stay repeats; other recurring sets become a
 * one-off at their next occurrence, and events failing the record check are counted as refused.
 */
#include "ical/ical_mapping.h"

#include "ical/calendar_reading.h"
#include "ical/rule_start.h"
#include "ical/rule_walk.h"
#include "store/title_display.h"

#include <libical/ical.h>

#include <QSet>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Lets a unique_ptr free a component tree with icalcomponent_free; it is used for the root of the
// written or parsed calendar, and the children added to it go with it.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Frees a recurrence iterator when the walk over one RRULE ends, including on an early break.
struct RecurrenceDeleter {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

// The language-independent words of the built-in categories, in code order.
constexpr std::array<const char*, categoryCount> categoryWords = {
    "Family", "Other", "School", "Work", "Nameday", "Feast", "Hidden", "Birthday"};

constexpr const char* productId = "-//Vombrel e-Tirnel//Vombrel e-Tirnel//HU";
// Marks a monthly rule on the 29th to 31st, or a yearly one on 29 February,
// as this program's: in a month without the day it comes on the month's last
// day and keeps that day from then on. An RRULE alone skips such months.
constexpr const char* lastDayProperty = "X-VOMBREL-SHORT-MONTH";
// Paired with lastDayProperty; hasLastDayMark compares both name and value case-insensitively.
constexpr const char* lastDayValue = "LAST-DAY";

// libical names its own zones with this prefix; the file names the zone alone.
constexpr QLatin1StringView libicalZonePrefix("/freeassociation.sourceforge.net/");

// libical takes UTF-8 C strings. The temporary QByteArray lives until the end of the full
// expression, so constData() stays valid for the call it is passed to.
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// An invalid zone gives an empty location, which builtInZone treats as having no named zone.
QString zoneLocation(const QTimeZone& zone) {
    return zone.isValid() ? QString::fromUtf8(zone.id()) : QString();
}

// UTC is written as such (times ending in Z) rather than as a named zone.
bool isUtc(const QTimeZone& zone) {
    // Only these two ids count as UTC; any other zone id, even one with zero offset, is treated as
    // a named zone.
    return zone.isValid() && (zone.id() == "UTC" || zone.id() == "Etc/UTC");
}

// Gives null for an invalid zone, for UTC, or when libical has no built-in zone (or no component)
// of that name. With null, the writer adds no VTIMEZONE and no TZID, so starts are written in UTC
// or as floating times.
icaltimezone* builtInZone(const QTimeZone& zone) {
    const QString location = zoneLocation(zone);
    if (location.isEmpty() || isUtc(zone))
        return nullptr;
    icaltimezone* found = icaltimezone_get_builtin_timezone(utf8(location).constData());
    return found != nullptr && icaltimezone_get_component(found) != nullptr ? found : nullptr;
}

// Starting from the null time leaves zone unset and is_date zero, so the result is a floating
// date-time until the caller sets a zone.
icaltimetype wallTime(const QDate& date, const QTime& time) {
    icaltimetype value = icaltime_null_time();
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    value.hour = time.hour();
    value.minute = time.minute();
    value.second = time.second();
    return value;
}

// The VTIMEZONE of the zone from the year firstYear on, named by the zone's
// own name rather than libical's.
icalcomponent* zoneComponent(icaltimezone* builtIn, const QString& location, int firstYear) {
    // The built-in component is cloned so that renaming its TZID and truncating its observances
    // leave libical's own zone unchanged.
    icalcomponent* component = icalcomponent_new_clone(icaltimezone_get_component(builtIn));
    icalproperty* tzid = icalcomponent_get_first_property(component, ICAL_TZID_PROPERTY);
    icalproperty_set_tzid(tzid, utf8(location).constData());
    // Truncation starts on 1 January of the earliest event year, but never before 1900. For
    // example, events in 2021 and 2024 keep the zone's observances from 2021-01-01 UTC on.
    icaltimetype start = wallTime(QDate(std::max(firstYear, 1900), 1, 1), QTime(0, 0));
    start.zone = icaltimezone_get_utc_timezone();
    icaltimezone_truncate_vtimezone(component, start, icaltime_null_time(), 0);
    return component;
}

QString summaryOf(const QString& title) {
    return titleForEditing(title);
}

// The CATEGORIES value. libical writes a comma in it as it is, which splits
// a category of the user's own into several; the reader joins them again.
QString categoryValue(const QString& stored) {
    // A stored value that is exactly the code of a built-in category becomes its
    // language-independent word. Anything else is written unchanged, including a value whose
    // number is in range but whose text differs from that category's code.
    const int number = categoryNumber(stored);
    if (number >= 0 && number < categoryCount && stored == categoryCode(EventCategory(number)))
        return QLatin1StringView(categoryWords[static_cast<std::size_t>(number)]);
    return stored;
}

// The RRULE carries no COUNT or UNTIL. The result is empty for no repeat, for an N-day repeat with
// a day number below 1, for a weekly repeat with no weekday selected, and for any repeat value
// outside the enum.
std::optional<icalrecurrencetype> ruleOf(const EventRecord& record) {
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    switch (static_cast<RepeatKind>(record.repeat)) {
    case RepeatKind::Days:
        rule.freq = ICAL_DAILY_RECURRENCE;
        return rule;
    case RepeatKind::NDays:
        if (record.repeatDayNr < 1)
            return std::nullopt;
        rule.freq = ICAL_DAILY_RECURRENCE;
        // INTERVAL is a short, so the day number is capped at 32767 before the cast; for example,
        // repeatDayNr 40000 is written as INTERVAL=32767.
        rule.interval = static_cast<short>(std::min(record.repeatDayNr, 32767));
        return rule;
    case RepeatKind::Weeks: {
        // Only set bits 1 to 7 are read, so at most seven entries go into by_day.
        const std::bitset<10> set = readWeekdaySet(record.selectedDays);
        std::size_t count = 0;
        // The set's digits 1 Sunday ... 7 Saturday are libical's weekday numbers.
        for (short day = 1; day <= 7; ++day) {
            if (set.test(static_cast<std::size_t>(day)))
                rule.by_day[count++] = day;
        }
        if (count == 0)
            return std::nullopt;
        rule.freq = ICAL_WEEKLY_RECURRENCE;
        return rule;
    }
    case RepeatKind::Months:
        rule.freq = ICAL_MONTHLY_RECURRENCE;
        return rule;
    case RepeatKind::Years:
        rule.freq = ICAL_YEARLY_RECURRENCE;
        return rule;
    case RepeatKind::None:
        break;
    }
    return std::nullopt;
}

// The trigger is a duration before the start, built from the record's show-time lead. For example,
// 1 day 2 h 30 min gives -P1DT2H30M. A zero lead stays a non-negative zero duration, so the alarm
// falls at the start itself.
icalcomponent* alarmOf(const EventRecord& record) {
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    trigger.duration.days = static_cast<unsigned int>(record.showTimeDay);
    trigger.duration.hours = static_cast<unsigned int>(record.showTimeHour);
    trigger.duration.minutes = static_cast<unsigned int>(record.showTimeMinute);
    trigger.duration.is_neg =
        record.showTimeDay != 0 || record.showTimeHour != 0 || record.showTimeMinute != 0;
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(
        alarm, icalproperty_new_description(utf8(summaryOf(record.title)).constData()));
    return alarm;
}

// namedZone tells whether a VTIMEZONE was written, and only then does DTSTART carry its TZID.
// Without a VTIMEZONE, and outside UTC, the record's date and time are written as floating wall
// time.
icalcomponent* eventComponent(const CalendarEvent& event, const QTimeZone& zone, bool namedZone,
                              const QDateTime& stamp) {
    const EventRecord& record = event.record;
    icalcomponent* component = icalcomponent_new_vevent();
    icalcomponent_add_property(component, icalproperty_new_uid(utf8(event.uid).constData()));
    // DTSTAMP is always written in UTC, whatever zone the stamp was given in.
    const QDateTime utcStamp = stamp.toUTC();
    icaltimetype dtstamp = wallTime(utcStamp.date(), utcStamp.time());
    dtstamp.zone = icaltimezone_get_utc_timezone();
    icalcomponent_add_property(component, icalproperty_new_dtstamp(dtstamp));

    icaltimetype start = wallTime(record.date, record.time);
    // In UTC the record's wall time is taken as the UTC time and written with a trailing Z.
    if (isUtc(zone))
        start.zone = icaltimezone_get_utc_timezone();
    icalproperty* dtstart = icalproperty_new_dtstart(start);
    if (namedZone)
        icalproperty_add_parameter(dtstart,
                                   icalparameter_new_tzid(utf8(zoneLocation(zone)).constData()));
    icalcomponent_add_property(component, dtstart);

    icalcomponent_add_property(component,
                               icalproperty_new_summary(utf8(summaryOf(record.title)).constData()));
    if (!record.category.isEmpty())
        icalcomponent_add_property(
            component,
            icalproperty_new_categories(utf8(categoryValue(record.category)).constData()));
    if (const std::optional<icalrecurrencetype> rule = ruleOf(record)) {
        icalcomponent_add_property(component, icalproperty_new_rrule(*rule));
        // Only monthly repeats on days 29 to 31, or yearly repeats on 29 February, get the mark.
        // For example, a monthly repeat from 31 January is marked, while one from 28 January is
        // not.
        const bool monthEnd =
            (record.repeat == static_cast<int>(RepeatKind::Months) && record.date.day() > 28) ||
            (record.repeat == static_cast<int>(RepeatKind::Years) && record.date.month() == 2 &&
             record.date.day() == 29);
        if (monthEnd) {
            icalproperty* mark = icalproperty_new_x(lastDayValue);
            icalproperty_set_x_name(mark, lastDayProperty);
            icalcomponent_add_property(component, mark);
        }
    }
    // Every event gets its alarm, including those with a zero lead.
    icalcomponent_add_component(component, alarmOf(record));
    return component;
}

QByteArray calendarText(const std::vector<CalendarEvent>& events, const QTimeZone& zone,
                        const QDateTime& stamp) {
    // Every component added below belongs to this root and is freed with it when the function
    // returns.
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(productId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icaltimezone* builtIn = builtInZone(zone);
    if (builtIn != nullptr) {
        // The minimum starts at 9999; with an empty event list it stays 9999, and the VTIMEZONE is
        // truncated from that year.
        int firstYear = 9999;
        for (const CalendarEvent& event : events)
            firstYear = std::min(firstYear, event.record.date.year());
        icalcomponent_add_component(calendar.get(),
                                    zoneComponent(builtIn, zoneLocation(zone), firstYear));
    }
    for (const CalendarEvent& event : events)
        icalcomponent_add_component(calendar.get(),
                                    eventComponent(event, zone, builtIn != nullptr, stamp));
    // The _r variant hands back a heap string owned by the caller; it is copied into the
    // QByteArray before being freed.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray result(text);
    std::free(text);
    return result;
}

// --- reading ----------------------------------------------------------------

// How the times of one VEVENT become local times of the zone.
struct TimeReader {
    QTimeZone zone;
    // Set by readerFor when the TZID, with libical's prefix removed, equals the zone's location.
    bool sameZone = false; // the event's TZID is the zone itself: wall times are taken as they are

    // A DATE value becomes midnight in the zone. A floating time, or one in the zone itself, is
    // taken as wall time there. Any other zoned time is turned into epoch seconds through its own
    // zone and then shown in the zone.
    QDateTime local(const icaltimetype& value) const {
        const QDate date(value.year, value.month, value.day);
        if (value.is_date)
            return QDateTime(date, QTime(0, 0), zone);
        const QTime time(value.hour, value.minute, value.second);
        if (value.zone == nullptr || sameZone)
            return QDateTime(date, time, zone);
        const icaltimezone* valueZone = value.zone;
        const time_t seconds =
            icaltime_as_timet_with_zone(value, const_cast<icaltimezone*>(valueZone));
        return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), zone);
    }
};

// libical ends each BY array with ICAL_RECURRENCE_ARRAY_MAX, so that value in the first slot means
// the part is absent.
bool emptyPart(const short* part) {
    return part[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// True when the part is absent or holds exactly this one value. For example, BYMONTHDAY=15 passes
// for day 15, while BYMONTHDAY=15,16 does not.
bool onlyValue(const short* part, int value) {
    return emptyPart(part) || (part[0] == value && part[1] == ICAL_RECURRENCE_ARRAY_MAX);
}

// The repeat kind of a rule our kinds express exactly, given the event's
// first occurrence in its own zone (original) and in the local one.
struct RepeatMapping {
    RepeatKind kind = RepeatKind::None;
    // Used as the day count of an NDays repeat; it is 1 for the other kinds.
    int interval = 1;
    // The weekday digits 1 (Sunday) to 7 (Saturday), in ascending order, for Weeks only.
    QString weekdays;
};

// lastDayRule: the event carries this program's mark for a day that
// shorter months lack.
std::optional<RepeatMapping> repeatOf(const icalrecurrencetype& rule, const QDate& original,
                                      const QDate& local, bool lastDayRule) {
    // Any COUNT, UNTIL, BYSECOND, BYMINUTE, BYHOUR, BYYEARDAY, BYWEEKNO or BYSETPOS rules out
    // every repeat kind; readEvent then reads the event as a one-off.
    if (rule.count != 0 || !icaltime_is_null_time(rule.until) || !emptyPart(rule.by_second) ||
        !emptyPart(rule.by_minute) || !emptyPart(rule.by_hour) || !emptyPart(rule.by_year_day) ||
        !emptyPart(rule.by_week_no) || !emptyPart(rule.by_set_pos))
        return std::nullopt;
    // An absent INTERVAL reads as 0 and counts as 1.
    const int interval = rule.interval < 1 ? 1 : rule.interval;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        // For example, FREQ=DAILY;INTERVAL=3 becomes NDays 3, while INTERVAL=400, or any BY part,
        // gives no mapping.
        if (!emptyPart(rule.by_day) || !emptyPart(rule.by_month_day) || !emptyPart(rule.by_month) ||
            interval > 365)
            return std::nullopt;
        return interval == 1 ? RepeatMapping{RepeatKind::Days, 1, {}}
                             : RepeatMapping{RepeatKind::NDays, interval, {}};
    case ICAL_WEEKLY_RECURRENCE: {
        if (interval != 1 || !emptyPart(rule.by_month_day) || !emptyPart(rule.by_month))
            return std::nullopt;
        // A zone change that moves the first occurrence to another day moves
        // every weekday with it.
        const qint64 shift = original.daysTo(local);
        std::bitset<10> set;
        // Without BYDAY the rule repeats on DTSTART's weekday; it is taken from the local date,
        // which already includes the shift.
        if (emptyPart(rule.by_day))
            set.set(static_cast<std::size_t>(weekdayNumber(local)));
        for (int index = 0;
             index < ICAL_BY_DAY_SIZE && rule.by_day[index] != ICAL_RECURRENCE_ARRAY_MAX; ++index) {
            // A positioned day such as 2MO has no weekly equivalent.
            if (icalrecurrencetype_day_position(rule.by_day[index]) != 0)
                return std::nullopt;
            const int day = icalrecurrencetype_day_day_of_week(rule.by_day[index]);
            // Each weekday is moved by shift and wrapped into 1 to 7. For example, SA (7) with a
            // shift of +1 gives ((6+1)%7+7)%7+1 = 1, Sunday, and SU with a shift of -1 gives 7,
            // Saturday.
            set.set(static_cast<std::size_t>(((day - 1 + shift) % 7 + 7) % 7 + 1));
        }
        RepeatMapping mapping{RepeatKind::Weeks, 1, {}};
        for (int day = 1; day <= 7; ++day) {
            if (set.test(static_cast<std::size_t>(day)))
                mapping.weekdays += QString::number(day);
        }
        return mapping;
    }
    // A monthly or yearly rule skips the months that lack its day; ours
    // would move to the month's last day and stay there, so only the days
    // every month has are taken.
    case ICAL_MONTHLY_RECURRENCE:
        // BYMONTHDAY must be absent or equal DTSTART's own day. Unless the event carries the mark,
        // a day above 28 in either zone is refused. For example, a monthly rule on the 30th
        // without the mark is read as a one-off, while with the mark it becomes Months.
        if (interval != 1 || !emptyPart(rule.by_day) || !emptyPart(rule.by_month) ||
            !onlyValue(rule.by_month_day, original.day()) ||
            (!lastDayRule && (original.day() > 28 || local.day() > 28)))
            return std::nullopt;
        return RepeatMapping{RepeatKind::Months, 1, {}};
    case ICAL_YEARLY_RECURRENCE:
        // Same test for yearly rules: BYMONTH and BYMONTHDAY must match DTSTART or be absent, and
        // 29 February needs the mark, whether it is the original date or the local one.
        if (interval != 1 || !emptyPart(rule.by_day) ||
            !onlyValue(rule.by_month, original.month()) ||
            !onlyValue(rule.by_month_day, original.day()) ||
            (!lastDayRule && ((original.month() == 2 && original.day() == 29) ||
                              (local.month() == 2 && local.day() == 29))))
            return std::nullopt;
        return RepeatMapping{RepeatKind::Years, 1, {}};
    default:
        return std::nullopt;
    }
}

// When either side is a DATE, only the dates are compared, so an EXDATE given as a DATE excludes
// that day's instance at any time.
bool sameInstant(const icaltimetype& left, const icaltimetype& right) {
    return left.is_date || right.is_date ? icaltime_compare_date_only(left, right) == 0
                                         : icaltime_compare(left, right) == 0;
}

// The first occurrence at or after now of a VEVENT's recurrence set (DTSTART,
// RRULEs, RDATEs, less EXDATEs); DTSTART when none is still to come.
QDateTime nextOccurrence(icalcomponent* event, const icaltimetype& start, const TimeReader& reader,
                         const QDateTime& now, RuleWalk walk, StepBudget& budget) {
    // EXDATEs are gathered before any value is considered, because each candidate is checked
    // against all of them.
    std::vector<icaltimetype> excluded;
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
        excluded.push_back(icalproperty_get_exdate(property));
    const auto isExcluded = [&excluded](const icaltimetype& value) {
        return std::any_of(excluded.begin(), excluded.end(),
                           [&value](const icaltimetype& date) { return sameInstant(value, date); });
    };
    std::optional<QDateTime> next;
    // Keeps the earliest local moment at or after now among the values that are not excluded.
    const auto consider = [&](const icaltimetype& value) {
        if (isExcluded(value))
            return;
        const QDateTime moment = reader.local(value);
        if (moment >= now && (!next || moment < *next))
            next = moment;
    };
    consider(start);
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype date = icalproperty_get_rdate(property);
        // An RDATE given as a period counts by its start.
        consider(icaltime_is_null_time(date.time) ? date.period.start : date.time);
    }
    // Enough steps for a daily rule over some centuries; a rule whose
    // instances run out, or never come, ends sooner or here.
    constexpr int maximumSteps = 200'000;
    // An instance dated two days before now's date is before now in any zone:
    // it is passed over without the cost of converting its time.
    const QDate earliestDate = now.date().addDays(-2);
    const auto surelyPast = [&earliestDate](const icaltimetype& value) {
        return QDate(value.year, value.month, value.day) < earliestDate;
    };
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(property);
        const bool bounded = walk == RuleWalk::FromNearNow;
        // Rules that ruleCanMatch rejects are skipped only in the bounded walk; FromStart walks
        // every rule.
        if (bounded && !ruleCanMatch(rule))
            continue;
        // Stepping from a start of the rule close to now rather than from
        // DTSTART passes over only a period or two of instances gone by.
        const icaltimetype from = bounded ? ruleStartBefore(rule, start, earliestDate) : start;
        const BoundedWalk limits = bounded ? boundedWalk(rule, from, now, maximumSteps, budget)
                                           : BoundedWalk{rule, 0, maximumSteps};
        // A walk granted no steps skips the rule and charges nothing.
        if (limits.steps == 0)
            continue;
        std::unique_ptr<icalrecur_iterator, RecurrenceDeleter> iterator(
            icalrecur_iterator_new(limits.rule, from));
        // When libical cannot start the iterator, the bounded walk still charges the refused start
        // to the budget.
        if (!iterator) {
            if (bounded)
                chargeRefusedStart(budget, limits, from);
            continue;
        }
        icaltimetype reached = from;
        qint64 step = 0;
        // The walk stops at the step limit and, when limits.count is nonzero, also at that count.
        while (step < limits.steps && (limits.count == 0 || step < limits.count)) {
            const icaltimetype value = icalrecur_iterator_next(iterator.get());
            // A null time means the instances have run out; reached becomes the rule's UNTIL for
            // the charge.
            if (icaltime_is_null_time(value)) {
                reached = limits.rule.until;
                break;
            }
            ++step;
            reached = value;
            // Instances surely before now, before now in local time, or excluded are passed over.
            // The first one that remains is considered and ends this rule's walk.
            if (surelyPast(value) || reader.local(value) < now || isExcluded(value))
                continue;
            consider(value);
            break;
        }
        // The budget is charged with how far the walk reached and how many steps it took; only the
        // bounded walk charges.
        if (bounded)
            charge(budget, limits, from, reached, step);
    }
    // With no value at or after now, DTSTART's local moment is the answer.
    return next.value_or(reader.local(start));
}

// Prefers the TEXT value itself over the property's value written as a string; other value types
// keep the string form.
QString textProperty(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    if (property == nullptr)
        return {};
    const char* value = icalproperty_get_value_as_string(property);
    icalvalue* typed = icalproperty_get_value(property);
    if (typed != nullptr && icalvalue_isa(typed) == ICAL_TEXT_VALUE)
        value = icalvalue_get_text(typed);
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

// The first category that is a built-in one, by its code word or its
// display name; else every category joined by commas, as one of the user's
// own; Other when there is none.
QString categoryOf(icalcomponent* event) {
    // Each value is first matched case-insensitively against the code words, then passed through
    // storedCategory; the first value that either recognizes wins. For example, CATEGORIES values
    // Trips and Sea give "Trips,Sea".
    QStringList values;
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(event, ICAL_CATEGORIES_PROPERTY)) {
        if (const char* value = icalproperty_get_categories(property))
            values.append(QString::fromUtf8(value));
    }
    for (const QString& value : values) {
        const QString word = value.trimmed();
        for (int number = 0; number < categoryCount; ++number) {
            if (word.compare(QLatin1StringView(categoryWords[static_cast<std::size_t>(number)]),
                             Qt::CaseInsensitive) == 0)
                return categoryCode(EventCategory(number));
        }
        const QString stored = storedCategory(word);
        if (stored != word)
            return stored;
    }
    const QString own = values.join(u',');
    // No values, or only blank ones, give Other.
    return own.trimmed().isEmpty() ? categoryCode(EventCategory::Other) : own;
}

bool hasLastDayMark(icalcomponent* event) {
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_X_PROPERTY);
         property != nullptr; property = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(property);
        const char* value = icalproperty_get_x(property);
        if (name != nullptr && value != nullptr && qstricmp(name, lastDayProperty) == 0 &&
            qstricmp(value, lastDayValue) == 0)
            return true;
    }
    return false;
}

struct Lead {
    int days = 0;
    int hours = 0;
    int minutes = 0;
};

// The first alarm that comes a whole number of minutes up to 364 days 23:59
// before the start; an alarm at another moment has no lead of ours.
Lead leadOf(icalcomponent* event) {
    // (364·24+23)·60+59 = 525599 minutes, which is 364 days 23:59.
    constexpr int longestLead = (364 * 24 + 23) * 60 + 59;
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm != nullptr; alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty* property = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (property == nullptr)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(property);
        icalparameter* related = icalproperty_get_first_parameter(property, ICAL_RELATED_PARAMETER);
        // Triggers at an absolute time, and triggers related to the END, are skipped.
        if (!icaltime_is_null_time(trigger.time) ||
            (related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END))
            continue;
        const int seconds = icaldurationtype_as_int(trigger.duration);
        // Only triggers at or before the start, in whole minutes and within longestLead, are kept.
        // For example, -PT90M is -5400 s, or 90 minutes, which gives a lead of 0 days 1 h 30 min.
        // Triggers of +PT5M or -PT30S are skipped.
        if (seconds > 0 || -seconds % 60 != 0 || -seconds / 60 > longestLead)
            continue;
        const int minutes = -seconds / 60;
        return {minutes / (24 * 60), minutes / 60 % 24, minutes % 60};
    }
    return {};
}

// Without a usable DTSTART, readEvent refuses the event.
std::optional<icaltimetype> startOf(icalcomponent* event) {
    if (icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY) == nullptr)
        return std::nullopt;
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
        return std::nullopt;
    return start;
}

// Expects DTSTART to be present, which readEvent ensures through startOf. libical's prefix is
// removed before the name is compared with the zone's location.
TimeReader readerFor(icalcomponent* event, const QTimeZone& zone) {
    TimeReader reader{zone, false};
    icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icalparameter* tzid = icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER);
    if (tzid != nullptr) {
        QString name = QString::fromUtf8(icalparameter_get_tzid(tzid));
        if (name.startsWith(libicalZonePrefix))
            name.remove(0, libicalZonePrefix.size());
        reader.sameZone = !name.isEmpty() && name == zoneLocation(zone);
    }
    return reader;
}

struct EventReading {
    std::optional<CalendarEvent> event;
    bool oneOff = false;
};

// Returns no event when DTSTART is missing or recordProblem objects to the finished record;
// readCalendar counts both cases as refused.
EventReading readEvent(icalcomponent* component, const QSet<QString>& changedInstances,
                       const QDateTime& now, const QTimeZone& zone, RuleWalk walk,
                       StepBudget& budget) {
    const std::optional<icaltimetype> start = startOf(component);
    if (!start)
        return {};
    const TimeReader reader = readerFor(component, zone);
    const QDateTime first = reader.local(*start);
    // Now is expressed in the target zone so that the admonish date and time, and the one-off
    // search, use local values.
    const QDateTime present = now.toTimeZone(zone);

    CalendarEvent event;
    event.uid = textProperty(component, ICAL_UID_PROPERTY);
    EventRecord& record = event.record;
    const QString summary = textProperty(component, ICAL_SUMMARY_PROPERTY);
    record.title = summary.isEmpty() ? QString() : storedTitle(summary);
    record.category = categoryOf(component);
    record.repeatDayNr = 1;

    const int rules = icalcomponent_count_properties(component, ICAL_RRULE_PROPERTY);
    // A repeat kind is tried only for exactly one RRULE with no RDATE, no EXDATE and no changed
    // instance of the same UID. For example, an RRULE with a single EXDATE is read as a one-off.
    const bool plainSet = rules == 1 &&
                          icalcomponent_count_properties(component, ICAL_RDATE_PROPERTY) == 0 &&
                          icalcomponent_count_properties(component, ICAL_EXDATE_PROPERTY) == 0 &&
                          !changedInstances.contains(event.uid);
    std::optional<RepeatMapping> repeat;
    if (plainSet) {
        const icaltimetype& value = *start;
        // The original date is DTSTART's own date; the local date is the same moment in the target
        // zone, and the two differ when the zone change crosses midnight.
        repeat = repeatOf(icalproperty_get_rrule(
                              icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY)),
                          QDate(value.year, value.month, value.day), first.date(),
                          hasLastDayMark(component));
    }
    EventReading reading;
    QDateTime moment = first;
    if (repeat) {
        record.repeat = static_cast<int>(repeat->kind);
        record.repeatDayNr = repeat->interval;
        record.selectedDays = repeat->weekdays;
    } else if (rules > 0 || icalcomponent_count_properties(component, ICAL_RDATE_PROPERTY) > 0) {
        reading.oneOff = true;
        moment = nextOccurrence(component, *start, reader, present, walk, budget);
    }
    record.date = moment.date();
    // Drops milliseconds, keeping whole seconds.
    record.time = QTime(moment.time().hour(), moment.time().minute(), moment.time().second());
    // All-day events get no lead from their alarms.
    if (!start->is_date) {
        const Lead lead = leadOf(component);
        record.showTimeDay = lead.days;
        record.showTimeHour = lead.hours;
        record.showTimeMinute = lead.minutes;
    }
    // Imported records share fixed values: important, deleteTime 15, and an admonish moment of now
    // in the zone.
    record.important = true;
    record.deleteTime = 15;
    record.admonishDate = present.date();
    record.admonishTime =
        QTime(present.time().hour(), present.time().minute(), present.time().second());
    record.originalDate = record.date;
    record.originalTime = record.time;
    // Normalized before recordProblem checks it, so the check sees the stored form.
    normalizeForStorage(record);
    if (!recordProblem(record).isEmpty())
        return {};
    reading.event = std::move(event);
    return reading;
}

// A root that is a VCALENDAR is taken alone, and an XROOT gives its VCALENDAR children. Any other
// root gives none, which readCalendar turns into CalendarFormatError.
std::vector<icalcomponent*> calendarsIn(icalcomponent* root) {
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        return {root};
    std::vector<icalcomponent*> calendars;
    if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* child =
                 icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
             child != nullptr;
             child = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(child);
    }
    return calendars;
}

} // namespace

QByteArray calendarObject(const CalendarEvent& event, const QTimeZone& zone,
                          const QDateTime& stamp) {
    // A single event is written as a complete calendar, with its own VTIMEZONE when the zone is
    // known.
    return calendarText({event}, zone, stamp);
}

QByteArray calendarFile(const std::vector<CalendarEvent>& events, const QTimeZone& zone,
                        const QDateTime& stamp) {
    return calendarText(events, zone, stamp);
}

CalendarReading readCalendar(const QByteArray& text, const QDateTime& now, const QTimeZone& zone) {
    // Each call gets a fresh budget, so separate imports do not share step limits.
    StepBudget budget;
    return readCalendar(text, now, zone, RuleWalk::FromNearNow, budget);
}

CalendarReading readCalendar(const QByteArray& text, const QDateTime& now, const QTimeZone& zone,
                             StepBudget& budget) {
    return readCalendar(text, now, zone, RuleWalk::FromNearNow, budget);
}

CalendarReading readCalendar(const QByteArray& text, const QDateTime& now, const QTimeZone& zone,
                             RuleWalk walk, StepBudget& budget) {
    // Sets libical's process-wide error mode so that a parse error yields error values instead of
    // aborting.
    icalerror_set_errors_are_fatal(0);
    // A byte order mark, which some programs write, is no part of the text.
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    // trimmed() lets leading whitespace pass; any other opening text is refused before libical
    // parses anything.
    if (!body.trimmed().startsWith("BEGIN:VCALENDAR"))
        throw CalendarFormatError("the text does not begin with BEGIN:VCALENDAR");
    Component root(icalparser_parse_string(body.constData()));
    if (!root)
        throw CalendarFormatError("no calendar can be read from the text");
    const std::vector<icalcomponent*> calendars = calendarsIn(root.get());
    if (calendars.empty())
        throw CalendarFormatError("the text holds no VCALENDAR");

    CalendarReading reading;
    for (icalcomponent* calendar : calendars) {
        // Changed instances are collected per calendar in a first pass, so an override and its
        // master match in either order within that calendar.
        QSet<QString> changedInstances;
        for (icalcomponent* event =
                 icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             event != nullptr;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr)
                changedInstances.insert(textProperty(event, ICAL_UID_PROPERTY));
        }
        for (icalcomponent* event =
                 icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             event != nullptr;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            // Changed instances themselves are not imported; they only turn their master into a
            // one-off.
            if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr)
                continue;
            EventReading one = readEvent(event, changedInstances, now, zone, walk, budget);
            if (!one.event) {
                ++reading.refused;
                continue;
            }
            // Only events that were taken count as one-offs, so refused events never add to
            // takenAsOneOff.
            if (one.oneOff)
                ++reading.takenAsOneOff;
            reading.events.push_back(std::move(*one.event));
        }
    }
    return reading;
}
