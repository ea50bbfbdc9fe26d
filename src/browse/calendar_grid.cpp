/*
 * Date logic behind the month calendar: the default options, weekday columns, the 6 x 7 grid with
 * its week numbers, and the header and footer texts. CalendarState holds the current date, the
 * selection and the marked days. Its setters clamp the year, month and day, and its selection
 * methods keep selectionStart at or before selectionEnd. dayLook turns that state into colour and
 * font roles for one cell, using a fixed priority: selected, then today, then marked, then days
 * inside or outside the shown month.
 */
#include "browse/calendar_grid.h"

#include "settings/regional_formats.h"

#include <algorithm>

namespace {

// footerText falls back to this format when the configured one names no date part.
const QString fallbackDateFormat = QStringLiteral("yyyy.mm.dd");

// A format that names neither year, month nor day would show no date at all.
bool showsDate(const QString& format) {
    // The letters are compared case-insensitively: "dd/MM" passes, while "hh:nn" and an empty
    // format fail.
    return std::any_of(format.begin(), format.end(), [](QChar ch) {
        const QChar letter = ch.toLower();
        return letter == u'y' || letter == u'm' || letter == u'd';
    });
}

QString twoDigits(int value) {
    // For example, 3 becomes "03", while 12 stays as it is.
    return QString::number(value).rightJustified(2, u'0');
}

QDate clampedDate(int year, int month, int day) {
    // The caller must pass a valid year and month. The day is then held within that month: (2023,
    // 2, 31) gives 28 February 2023.
    const int length = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, std::clamp(day, 1, length));
}

} // namespace

TqelCalendarOptions defaultCalendarOptions() {
    // All low 19 bits are set, then the four named flags are cleared.
    TqelCalendarOptions all = TqelCalendarOptions::fromInt((1u << 19) - 1);
    return all & ~TqelCalendarOptions(coClearButtonVisible | coFlatButtons | csSelectionEnabled |
                                      csSetTodayOnStartup);
}

int gridWeekday(const QDate& date, TqelFirstDayOfWeek firstDay) {
    const int isoDay = date.dayOfWeek(); // Monday 1 ... Sunday 7
    // When Monday comes first the ISO value is used as it is. Otherwise Sunday maps to 1 (7 % 7 +
    // 1) and Monday to 2.
    return firstDay == TqelFirstDayOfWeek::fdMonday ? isoDay : isoDay % 7 + 1;
}

int MonthGrid::indexOf(const QDate& date) const {
    // Linear search over the 42 cells; gives -1 for a date that is not shown.
    const auto found = std::find(dates.begin(), dates.end(), date);
    return found == dates.end() ? -1 : static_cast<int>(found - dates.begin());
}

MonthGrid monthGrid(int year, int month, TqelFirstDayOfWeek firstDay) {
    MonthGrid grid;
    const QDate first(year, month, 1);
    // The grid starts on the first column of the row that holds the 1st. For example, with a
    // Monday-first week and the 1st on a Wednesday (column 3), the grid starts two days earlier,
    // on Monday. The 42 cells always cover the whole month, since the 1st's column and the month's
    // length together need at most 6 + 31 = 37 cells.
    const QDate gridStart = first.addDays(1 - gridWeekday(first, firstDay));
    for (int index = 0; index < MonthGrid::rows * MonthGrid::columns; ++index)
        grid.dates[index] = gridStart.addDays(index);
    for (int row = 0; row < MonthGrid::rows; ++row) {
        const QDate rowStart = grid.at(row, 0);
        // Each row's number is the ISO week of the Monday in that row: (8 - dayOfWeek) % 7 is 0
        // for a Monday and 1 for a Sunday. A Sunday-first row therefore takes its number from the
        // following day.
        const QDate monday = rowStart.addDays((8 - rowStart.dayOfWeek()) % 7);
        grid.weekNumbers[row] = monday.weekNumber();
    }
    return grid;
}

QString headerText(TqelHeaderFormat format, int year, int month, const QString& monthName) {
    switch (format) {
    case TqelHeaderFormat::hfMMMMYYYY:
        return QStringLiteral("%1, %2").arg(monthName).arg(year);
    case TqelHeaderFormat::hfYYYYMMMM:
        return QStringLiteral("%1, %2").arg(year).arg(monthName);
    case TqelHeaderFormat::hfMMYYYY:
        // Numeric formats pad the month: March 2024 as hfMMYYYY gives "03.2024".
        return QStringLiteral("%1.%2").arg(twoDigits(month)).arg(year);
    case TqelHeaderFormat::hfYYYYMM:
        return QStringLiteral("%1.%2").arg(year).arg(twoDigits(month));
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString footerText(const QDate& current, const QDate& selStart, const QDate& selEnd,
                   const QString& dateFormat) {
    const QString& format = showsDate(dateFormat) ? dateFormat : fallbackDateFormat;
    auto write = [&](const QDate& date) { return formatDateTime(format, date, QTime(0, 0)); };
    // With no selection the current date is shown. A range is written "start - end", and a single
    // selected day is written alone. Midnight is passed only because formatDateTime takes a time.
    if (!selStart.isValid())
        return write(current);
    if (selStart != selEnd)
        return write(selStart) + QStringLiteral(" - ") + write(selEnd);
    return write(selStart);
}

CalendarState::CalendarState(const QDate& today)
    : current(today) {}

void CalendarState::setYear(int year) {
    // The year is clamped first, then the day: 29 February 2024 with setYear(2023) becomes 28
    // February 2023.
    current =
        clampedDate(std::clamp(year, minimumYear, maximumYear), current.month(), current.day());
}

void CalendarState::setMonth(int month) {
    current = clampedDate(current.year(), std::clamp(month, 1, 12), current.day());
}

void CalendarState::setDay(int day) {
    current = clampedDate(current.year(), current.month(), day);
}

void CalendarState::setCalendarDate(const QDate& date) {
    // An invalid date is ignored, and a valid one is taken without the year clamp.
    if (date.isValid())
        current = date;
}

void CalendarState::addYears(int years) {
    // These are not held within minimumYear and maximumYear. QDate moves a day past the new
    // month's end to its last day, so 31 January plus one month gives the end of February.
    current = current.addYears(years);
}

void CalendarState::addMonths(int months) {
    current = current.addMonths(months);
}

void CalendarState::selectDate(const QDate& date) {
    if (!date.isValid())
        return;
    selectionStart = date;
    selectionEnd = date;
    // Moving current to the date makes the control show the selected month.
    current = date;
}

void CalendarState::setSelEnd(const QDate& date, bool rangeEnabled) {
    // Setting the same end again does nothing. With no selection yet, the date becomes a
    // single-day selection.
    if (!date.isValid() || date == selectionEnd)
        return;
    if (!hasSelection()) {
        selectDate(date);
        return;
    }
    selectionEnd = date;
    if (selectionEnd < selectionStart)
        std::swap(selectionStart, selectionEnd);
    if (!rangeEnabled && selectionStart != selectionEnd)
        selectDate(selectionEnd);
}

void CalendarState::clearSelection() {
    selectionStart = QDate();
    selectionEnd = QDate();
}

bool CalendarState::isSelected(const QDate& date) const {
    // The range is inclusive at both ends; an empty selection matches no date.
    return hasSelection() && selectionStart <= date && date <= selectionEnd;
}

DayLook CalendarState::dayLook(const QDate& date, int shownYear, int shownMonth, const QDate& today,
                               TqelCalendarOptions options) const {
    DayLook look;
    const bool marked = marks.contains(date);
    // Selection outranks everything else. A selected marked day keeps the stamp font so its mark
    // still shows.
    if (isSelected(date)) {
        look.background = CalendarColorRole::SelectedColor;
        look.font = marked ? CalendarFontRole::StampFont : CalendarFontRole::SelectedFont;
        return look;
    }
    // A marked today falls through and is drawn as marked, with isToday left false.
    if (date == today && !marked) {
        look.background = CalendarColorRole::TodayColor;
        look.font = CalendarFontRole::TodayFont;
        look.isToday = true;
        return look;
    }
    if (marked) {
        look.background = CalendarColorRole::StampColor;
        look.font = CalendarFontRole::StampFont;
    }
    const QDate shownFirst(shownYear, shownMonth, 1);
    if (date.year() == shownYear && date.month() == shownMonth) {
        // Weekend means Saturday or Sunday, whatever the first day of the week. Marked days keep
        // their stamp roles rather than the weekend ones.
        const bool weekEnd = date.dayOfWeek() >= Qt::Saturday;
        if (!marked && weekEnd && options.testFlag(csUseWeekEndFont))
            look.font = CalendarFontRole::WeekEndFont;
        if (!marked && weekEnd && options.testFlag(csUseWeekEndColor))
            look.background = CalendarColorRole::WeekEndColor;
        return look;
    }
    // Days outside the shown month take the indirect roles unless marked. Their number is hidden
    // by the previous-month or next-month option, depending on which side of the shown month they
    // lie, and this applies to marked days too.
    if (!marked) {
        look.background = CalendarColorRole::IndirectColor;
        look.font = CalendarFontRole::IndirectFont;
    }
    look.numberHidden = date < shownFirst ? !options.testFlag(coShowPreviousMonth)
                                          : !options.testFlag(coShowNextMonth);
    return look;
}
