#pragma once

#include <QDate>
#include <QFlags>
#include <QSet>
#include <QString>

#include <array>

// The month-calendar rules that need no window: which date sits in which
// cell, the week numbers, the header and footer texts, the current date and
// selection, and how each day cell is drawn.

// Options of the calendar, one bit each, in this order. csSetTodayOnStartup
// has nothing left to do: a calendar always starts on today.
enum TqelCalendarOption : quint32 {
    coClearButtonVisible = 1u << 0,
    coFlatButtons = 1u << 1,
    csFlatDays = 1u << 2,
    coFlatHeaders = 1u << 3,
    coMonthButtonVisible = 1u << 4,
    csSelectionEnabled = 1u << 5,
    csSetTodayOnStartup = 1u << 6,
    coShowDateLabel = 1u << 7,
    coShowFooter = 1u << 8,
    coShowNextMonth = 1u << 9,
    coShowPreviousMonth = 1u << 10,
    coShowHeader = 1u << 11,
    coShowWeekDays = 1u << 12,
    coShowWeeks = 1u << 13,
    coTransparentButtons = 1u << 14,
    coTodayButtonVisible = 1u << 15,
    csUseWeekEndColor = 1u << 16,
    csUseWeekEndFont = 1u << 17,
    coYearButtonVisible = 1u << 18,
};
Q_DECLARE_FLAGS(TqelCalendarOptions, TqelCalendarOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TqelCalendarOptions)

// Every option except the clear button, flat buttons, range selection and
// "today on start-up".
TqelCalendarOptions defaultCalendarOptions();

enum class TqelFirstDayOfWeek { fdSunday, fdMonday };
enum class TqelHeaderFormat { hfMMMMYYYY, hfYYYYMMMM, hfMMYYYY, hfYYYYMM };

// The colours and fonts a day cell can be drawn with.
enum class CalendarColorRole {
    DayColor,
    WeekEndColor,
    SelectedColor,
    DayNameColor,
    WeekColor,
    TodayColor,
    IndirectColor,
    HeaderColor,
    FooterColor,
    StampColor,
    HeaderButtonsColor,
    FooterButtonsColor,
};
enum class CalendarFontRole {
    SelectedFont,
    DayFont,
    TodayFont,
    WeeksFont,
    WeekEndFont,
    DateLabelFont,
    WeekDaysFont,
    IndirectFont,
    HeaderFont,
    StampFont,
    HeaderButtonsFont,
    FooterButtonsFont,
};

// The weekday of date numbered 1 to 7 from the first day of the week.
int gridWeekday(const QDate& date, TqelFirstDayOfWeek firstDay);

// The 6 x 7 dates shown for one month: the last days of the previous month,
// the month itself, then the first days of the next month.
struct MonthGrid {
    static constexpr int rows = 6;
    static constexpr int columns = 7;

    std::array<QDate, rows * columns> dates;
    // ISO 8601 week of each row (the week of the row's Monday, so a row that
    // starts on Sunday is numbered by the six days it shares with that week).
    std::array<int, rows> weekNumbers{};

    const QDate& at(int row, int column) const { return dates[row * columns + column]; }
    // The cell index of date, or -1 when it is not shown.
    int indexOf(const QDate& date) const;
};

MonthGrid monthGrid(int year, int month, TqelFirstDayOfWeek firstDay);

// "2006, Október" and its three other layouts.
QString headerText(TqelHeaderFormat format, int year, int month, const QString& monthName);

// The footer's date label: the current date without a selection, the one
// selected day, or "start - end". A format that shows no part of a date
// falls back to "yyyy.mm.dd".
QString footerText(const QDate& current, const QDate& selStart, const QDate& selEnd,
                   const QString& dateFormat);

// How one day cell is drawn.
struct DayLook {
    CalendarColorRole background = CalendarColorRole::DayColor;
    CalendarFontRole font = CalendarFontRole::DayFont;
    bool numberHidden = false; // a day of a neighbouring month that is not shown
    bool isToday = false;      // today drawn as today (it carries the "today" hint)
};

// The current date, the selected range and the marks of a month calendar.
class CalendarState {
public:
    static constexpr int minimumYear = 1900;
    static constexpr int maximumYear = 2100;

    explicit CalendarState(const QDate& today);

    const QDate& calendarDate() const { return current; }
    int year() const { return current.year(); }
    int month() const { return current.month(); }
    int day() const { return current.day(); }

    // The setters keep the date valid: the year within 1900-2100, the month
    // within 1-12 and the day within the month, lowered when the month or
    // year has fewer days.
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    void setCalendarDate(const QDate& date);

    // The navigation buttons: no year bounds, the day lowered when needed.
    void addYears(int years);
    void addMonths(int months);

    // An invalid start and end mean no selection.
    const QDate& selStart() const { return selectionStart; }
    const QDate& selEnd() const { return selectionEnd; }
    bool hasSelection() const { return selectionStart.isValid(); }
    // Selects the one day and makes it the current date.
    void selectDate(const QDate& date);
    // Moves the far end of the selection; the range is kept in order. With
    // range selection off the selection collapses to its later end. Without
    // a selection the day itself is selected.
    void setSelEnd(const QDate& date, bool rangeEnabled);
    void clearSelection();
    bool isSelected(const QDate& date) const;

    const QSet<QDate>& markedDates() const { return marks; }
    void setMarkedDates(const QSet<QDate>& dates) { marks = dates; }

    DayLook dayLook(const QDate& date, int shownYear, int shownMonth, const QDate& today,
                    TqelCalendarOptions options) const;

private:
    QDate current;
    QDate selectionStart;
    QDate selectionEnd;
    QSet<QDate> marks;
};
