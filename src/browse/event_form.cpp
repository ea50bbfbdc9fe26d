/*
 * Converts between the event dialog's window-free form fields and stored event records, and checks
 * a form before it is saved. newEventForm and formFromRecord fill a form. checkEventForm must pass
 * before writeFormToRecord copies the form back, because the writer stores an invalid date when
 * the date text does not parse. The day boxes run Monday to Sunday, while weekday sets use the
 * digits 1 (Sunday) to 7 (Saturday), and boxWeekdays maps between the two.
 */
#include "browse/event_form.h"

#include "settings/regional_formats.h"
#include "store/event_table.h"

namespace {

// Weekday numbers (1 Sunday ... 7 Saturday) of the day boxes, Monday first.
constexpr std::array<int, 7> boxWeekdays = {2, 3, 4, 5, 6, 7, 1};

// Drops seconds and milliseconds, so stored and compared times are whole minutes.
QTime hourAndMinute(const QTime& time) {
    return QTime(time.hour(), time.minute());
}

} // namespace

EventForm newEventForm(const QDateTime& now) {
    EventForm form;
    form.date = formatShortDate(now.date());
    form.time = hourAndMinute(now.time());
    return form;
}

EventForm formFromRecord(const EventRecord& record) {
    EventForm form;
    form.title = titleForEditing(record.title);
    form.category = categoryDisplayName(record.category);
    form.repeat = record.repeat;
    form.dayNr = record.repeatDayNr;
    form.date = formatShortDate(record.date);
    form.time = hourAndMinute(record.time);
    form.days = daysOfWeekdaySet(record.selectedDays);
    form.leadDays = record.showTimeDay;
    form.leadHours = record.showTimeHour;
    form.leadMinutes = record.showTimeMinute;
    return form;
}

std::optional<EventFormMessage> checkEventForm(const EventForm& form, const QDateTime& now) {
    if (form.title.isEmpty())
        return noTitleMessage;
    if (form.category.isEmpty())
        return noCategoryMessage;
    const std::optional<QDate> date = parseDate(form.date);
    if (!date)
        return formatDateMessage;
    if (!form.time.isValid())
        return formatTimeMessage;
    const bool weekly = form.repeat == static_cast<int>(RepeatKind::Weeks);
    // For every kind but Weeks the moment must be after now. With now at 10:00 on the chosen day,
    // 10:00 is refused and 10:01 passes.
    if (!weekly && (now.date() > *date || (now.date() == *date && now.time() >= form.time)))
        return admonishDateMessage;
    if (weekly && !hasWeekday(weekdaySetOf(form.days)))
        return noSelectedDayMessage;
    return std::nullopt;
}

void writeFormToRecord(const EventForm& form, const QDateTime& now, EventRecord& record) {
    record.title = storedTitle(form.title);
    record.category = storedCategory(form.category);
    record.repeat = form.repeat;
    record.repeatDayNr = form.dayNr;
    record.time = hourAndMinute(form.time);
    // The original time and date start equal to the values just entered.
    record.originalTime = record.time;
    record.selectedDays = weekdaySetOf(form.days);
    if (form.repeat == static_cast<int>(RepeatKind::Weeks)) {
        // When firstWeeklyDate gives no date, today is stored instead.
        record.date = firstWeeklyDate(record.selectedDays, record.time, now.date(), now.time())
                          .value_or(now.date());
    } else {
        record.date = parseDate(form.date).value_or(QDate());
    }
    record.originalDate = record.date;
    record.showTimeDay = form.leadDays;
    record.showTimeHour = form.leadHours;
    record.showTimeMinute = form.leadMinutes;
    record.important = true;
    record.source = 0;
    record.deleteTime = 15;
    record.last = false;
}

QString weekdaySetOf(const std::array<bool, 7>& mondayFirst) {
    QString set;
    // The weekday loop is outside the box loop, so digits come out ascending whatever the box
    // order. With Monday (box 0) and Sunday (box 6) checked, the result is "12".
    for (int weekday = 1; weekday <= 7; ++weekday) {
        for (std::size_t box = 0; box < boxWeekdays.size(); ++box) {
            if (boxWeekdays[box] == weekday && mondayFirst[box])
                set.append(QChar(u'0' + weekday));
        }
    }
    return set;
}

std::array<bool, 7> daysOfWeekdaySet(QStringView set) {
    const std::bitset<10> digits = readWeekdaySet(set);
    std::array<bool, 7> days{};
    for (std::size_t box = 0; box < boxWeekdays.size(); ++box)
        days[box] = digits.test(static_cast<std::size_t>(boxWeekdays[box]));
    return days;
}

std::optional<WarningMoment> previewWarning(const EventForm& form) {
    const std::optional<QDate> date = parseDate(form.date);
    // There is no preview until both the date and the time read.
    if (!date || !form.time.isValid())
        return std::nullopt;
    return warningMoment(*date, form.time, form.leadDays, form.leadHours, form.leadMinutes);
}

QSet<QDate> eventDates(const EventTable& table) {
    QSet<QDate> dates;
    for (const EventRecord& record : table.allRecords())
        dates.insert(record.date);
    return dates;
}
