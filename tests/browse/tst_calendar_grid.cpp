/*
 * Data-driven tests for the calendar's date arithmetic and display rules, none of which needs a
 * window. The helpers covered are monthGrid's six-row layout and its ISO week numbers,
 * headerText's layouts and footerText's label. CalendarState is covered too: its clamping setters,
 * the selection rules of setSelEnd and dayLook's choice of colour and font roles. Each *_data
 * method builds named rows of inputs and expected results, and the slot of the same name fetches
 * one row at a time with QFETCH and compares.
 */
#include "browse/calendar_grid.h"

#include <QTest>

// Registering these enum and flag types with the meta-type system lets them be QTest columns and
// QFETCH types; without it addColumn does not compile for them.
Q_DECLARE_METATYPE(TqelFirstDayOfWeek)
Q_DECLARE_METATYPE(TqelHeaderFormat)
Q_DECLARE_METATYPE(CalendarColorRole)
Q_DECLARE_METATYPE(CalendarFontRole)
Q_DECLARE_METATYPE(TqelCalendarOptions)

class CalendarGridTest : public QObject {
    Q_OBJECT

private slots:
    void rowsOfTheMonth_data();
    void rowsOfTheMonth();
    void isoWeekNumbers_data();
    void isoWeekNumbers();
    void headerLayouts_data();
    void headerLayouts();
    void footerLabel_data();
    void footerLabel();
    void settersKeepTheDateValid_data();
    void settersKeepTheDateValid();
    void rangeEnd_data();
    void rangeEnd();
    void dayLook_data();
    void dayLook();
};

void CalendarGridTest::rowsOfTheMonth_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<TqelFirstDayOfWeek>("firstDay");
    QTest::addColumn<int>("row");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    const auto monday = TqelFirstDayOfWeek::fdMonday;
    const auto sunday = TqelFirstDayOfWeek::fdSunday;
    // October 2007 begins on a Monday.
    QTest::newRow("Oct 2007 row 1")
        << 2007 << 10 << monday << 0 << QDate(2007, 10, 1) << QDate(2007, 10, 7);
    // Row 0 starts on 1 October, so row 4 starts 4 × 7 = 28 days later, on 29 October, and runs
    // into November.
    QTest::newRow("Oct 2007 row 5")
        << 2007 << 10 << monday << 4 << QDate(2007, 10, 29) << QDate(2007, 11, 4);
    // The sixth row is kept even when it holds no October day; here it covers 5 to 11 November.
    QTest::newRow("Oct 2007 row 6")
        << 2007 << 10 << monday << 5 << QDate(2007, 11, 5) << QDate(2007, 11, 11);
    // With Sunday first, row 0 starts on the Sunday before 1 October, which belongs to September.
    QTest::newRow("Oct 2007 Sunday first")
        << 2007 << 10 << sunday << 0 << QDate(2007, 9, 30) << QDate(2007, 10, 6);
    // January reaches back into December of the year before.
    QTest::newRow("Jan 2000") << 2000 << 1 << monday << 0 << QDate(1999, 12, 27)
                              << QDate(2000, 1, 2);
    // 1 February 2008 is a Friday, so row 0 starts on Monday 28 January; 28 days later row 4
    // starts on 25 February and, with 29 days in that February, ends on 2 March.
    QTest::newRow("Feb 2008 leap")
        << 2008 << 2 << monday << 4 << QDate(2008, 2, 25) << QDate(2008, 3, 2);
    // 1 December 2024 is a Sunday, so row 0 starts on it and row 5 starts 35 days later, on 5
    // January 2025.
    QTest::newRow("Dec 2024 into next year")
        << 2024 << 12 << sunday << 5 << QDate(2025, 1, 5) << QDate(2025, 1, 11);
}

void CalendarGridTest::rowsOfTheMonth() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(TqelFirstDayOfWeek, firstDay);
    QFETCH(int, row);
    QFETCH(QDate, first);
    QFETCH(QDate, last);

    // Only the first and the last cell of the row are checked; the cells between them follow one
    // day apart.
    const MonthGrid grid = monthGrid(year, month, firstDay);
    QCOMPARE(grid.at(row, 0), first);
    QCOMPARE(grid.at(row, MonthGrid::columns - 1), last);
}

// Each expected list has one ISO week number for each of the grid's six rows.
void CalendarGridTest::isoWeekNumbers_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<TqelFirstDayOfWeek>("firstDay");
    QTest::addColumn<QList<int>>("weeks");

    const auto monday = TqelFirstDayOfWeek::fdMonday;
    // 1 January 2000 is a Saturday of week 52 of 1999.
    QTest::newRow("Jan 2000") << 2000 << 1 << monday << QList<int>{52, 1, 2, 3, 4, 5};
    // 1 October 2000 is the Sunday that ends week 39.
    QTest::newRow("Oct 2000") << 2000 << 10 << monday << QList<int>{39, 40, 41, 42, 43, 44};
    // 2020 has 53 weeks; 1 January 2021 falls in the last of them.
    QTest::newRow("Jan 2021") << 2021 << 1 << monday << QList<int>{53, 1, 2, 3, 4, 5};
    // 30 December 2024 starts week 1 of 2025.
    QTest::newRow("Dec 2024") << 2024 << 12 << monday << QList<int>{48, 49, 50, 51, 52, 1};
    // A row that starts on Sunday is numbered by the week of its Monday.
    QTest::newRow("Oct 2000 Sunday first")
        << 2000 << 10 << TqelFirstDayOfWeek::fdSunday << QList<int>{40, 41, 42, 43, 44, 45};
}

void CalendarGridTest::isoWeekNumbers() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(TqelFirstDayOfWeek, firstDay);
    QFETCH(QList<int>, weeks);

    const MonthGrid grid = monthGrid(year, month, firstDay);
    // weekNumbers is copied into a QList so that QCOMPARE can match it against the expected list
    // whatever container the grid uses.
    QCOMPARE(QList<int>(grid.weekNumbers.begin(), grid.weekNumbers.end()), weeks);
}

// The month name is passed in rather than looked up, so these rows check only the order and the
// separators: the name and the year are joined by ", ", and the numeric forms by "." with a
// two-digit month.
void CalendarGridTest::headerLayouts_data() {
    QTest::addColumn<TqelHeaderFormat>("format");
    QTest::addColumn<QString>("text");

    QTest::newRow("MMMMYYYY") << TqelHeaderFormat::hfMMMMYYYY << QStringLiteral("október, 2006");
    QTest::newRow("YYYYMMMM") << TqelHeaderFormat::hfYYYYMMMM << QStringLiteral("2006, október");
    QTest::newRow("MMYYYY") << TqelHeaderFormat::hfMMYYYY << QStringLiteral("10.2006");
    QTest::newRow("YYYYMM") << TqelHeaderFormat::hfYYYYMM << QStringLiteral("2006.10");
}

void CalendarGridTest::headerLayouts() {
    QFETCH(TqelHeaderFormat, format);
    QFETCH(QString, text);

    QCOMPARE(headerText(format, 2006, 10, QStringLiteral("október")), text);
}

void CalendarGridTest::footerLabel_data() {
    QTest::addColumn<QDate>("selStart");
    QTest::addColumn<QDate>("selEnd");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");

    // A default-constructed QDate is invalid, and an invalid pair stands for "nothing selected".
    const QDate none;
    QTest::newRow("no selection: current date")
        << none << none << QStringLiteral("yyyy.mm.dd") << QStringLiteral("2006.10.15");
    QTest::newRow("one day") << QDate(2006, 10, 30) << QDate(2006, 10, 30)
                             << QStringLiteral("yyyy.mm.dd") << QStringLiteral("2006.10.30");
    // The expected text uses dots although the format has slashes, so footerText does not copy the
    // format's separators; the two ends of a range are joined by " - ".
    QTest::newRow("range") << QDate(2006, 10, 30) << QDate(2006, 11, 5)
                           << QStringLiteral("dd/mm/yyyy")
                           << QStringLiteral("30.10.2006 - 05.11.2006");
    // A format with no date field, and an empty one, both fall back to the same yyyy.mm.dd text as
    // the first row.
    QTest::newRow("format without a date")
        << none << none << QStringLiteral("--") << QStringLiteral("2006.10.15");
    QTest::newRow("empty format") << none << none << QString() << QStringLiteral("2006.10.15");
}

void CalendarGridTest::footerLabel() {
    QFETCH(QDate, selStart);
    QFETCH(QDate, selEnd);
    QFETCH(QString, format);
    QFETCH(QString, text);

    // The current date is fixed at 15 October 2006 for every row, so only the selection and the
    // format vary.
    QCOMPARE(footerText(QDate(2006, 10, 15), selStart, selEnd, format), text);
}

// Years are clamped to 1900 to 2100, months to 1 to 12 and days to the length of the month; 29
// February in a common year becomes 28 February.
void CalendarGridTest::settersKeepTheDateValid_data() {
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("value");
    QTest::addColumn<QDate>("expected");

    // All start from 29 February 2008.
    QTest::newRow("year 2150") << "year" << 2150 << QDate(2100, 2, 28);
    QTest::newRow("year 1850") << "year" << 1850 << QDate(1900, 2, 28);
    QTest::newRow("year without 29 Feb") << "year" << 2007 << QDate(2007, 2, 28);
    // The month is clamped to 12 and the day 29 is kept, since December has it.
    QTest::newRow("month 13") << "month" << 13 << QDate(2008, 12, 29);
    QTest::newRow("month 0") << "month" << 0 << QDate(2008, 1, 29);
    QTest::newRow("day 31 in February") << "day" << 31 << QDate(2008, 2, 29);
    // Day 0 is raised to 1 rather than moving the date into the previous month.
    QTest::newRow("day 0") << "day" << 0 << QDate(2008, 2, 1);
}

void CalendarGridTest::settersKeepTheDateValid() {
    QFETCH(QString, setter);
    QFETCH(int, value);
    QFETCH(QDate, expected);

    // 29 February 2008 is a day that a change of year, month or day can make invalid, so each
    // setter has to repair it.
    CalendarState state(QDate(2008, 2, 29));
    // Any setter name other than "year" or "month" goes to setDay.
    if (setter == u"year")
        state.setYear(value);
    else if (setter == u"month")
        state.setMonth(value);
    else
        state.setDay(value);
    QCOMPARE(state.calendarDate(), expected);
}

void CalendarGridTest::rangeEnd_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDate>("newEnd");
    QTest::addColumn<bool>("rangeEnabled");
    QTest::addColumn<QDate>("expectedStart");
    QTest::addColumn<QDate>("expectedEnd");
    QTest::addColumn<QDate>("expectedCurrent");

    const QDate oct30(2006, 10, 30);
    const QDate nov5(2006, 11, 5);
    // The new end, 25 October, lies before the start, 30 October, so the two swap to keep start ≤
    // end; the current date stays on the old start.
    QTest::newRow("end before the start swaps")
        << oct30 << nov5 << QDate(2006, 10, 25) << true << QDate(2006, 10, 25) << oct30 << oct30;
    QTest::newRow("end after the start")
        << oct30 << oct30 << nov5 << true << oct30 << nov5 << oct30;
    // With ranges off, a later end collapses the selection onto that single day and moves the
    // current date there.
    QTest::newRow("ranges off: collapses to the later end")
        << oct30 << oct30 << nov5 << false << nov5 << nov5 << nov5;
    // With ranges off, an end before the start is ignored and the one-day selection stays on 30
    // October.
    QTest::newRow("ranges off: earlier end keeps the day")
        << oct30 << oct30 << QDate(2006, 10, 25) << false << oct30 << oct30 << oct30;
    // With no selection, setSelEnd selects the single day and moves the current date to it.
    QTest::newRow("without a selection the day is selected")
        << QDate() << QDate() << nov5 << true << nov5 << nov5 << nov5;
}

void CalendarGridTest::rangeEnd() {
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QDate, newEnd);
    QFETCH(bool, rangeEnabled);
    QFETCH(QDate, expectedStart);
    QFETCH(QDate, expectedEnd);
    QFETCH(QDate, expectedCurrent);

    // The state starts on 1 January 2006, away from every date used in the rows, so
    // expectedCurrent shows where the calls moved it.
    CalendarState state(QDate(2006, 1, 1));
    // An invalid start in a row means that no selection is built before the call under test.
    if (start.isValid()) {
        state.selectDate(start);
        // Ranges are enabled here so that the starting selection can span several days.
        state.setSelEnd(end, true);
    }
    state.setSelEnd(newEnd, rangeEnabled);
    QCOMPARE(state.selStart(), expectedStart);
    QCOMPARE(state.selEnd(), expectedEnd);
    QCOMPARE(state.calendarDate(), expectedCurrent);
}

void CalendarGridTest::dayLook_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<TqelCalendarOptions>("options");
    QTest::addColumn<CalendarColorRole>("background");
    QTest::addColumn<CalendarFontRole>("font");
    QTest::addColumn<bool>("hidden");

    // October 2007 is shown; 10-12 October are selected; the marked days are
    // 11 October, 20 October (today), 27 October (a Saturday) and 1 November.
    using C = CalendarColorRole;
    using F = CalendarFontRole;
    const TqelCalendarOptions defaults = defaultCalendarOptions();
    // Clearing both neighbour flags hides the days of September and November that fill the first
    // and last rows.
    const TqelCalendarOptions noNeighbours =
        defaults & ~TqelCalendarOptions(coShowNextMonth | coShowPreviousMonth);
    QTest::newRow("plain day") << QDate(2007, 10, 3) << defaults << C::DayColor << F::DayFont
                               << false;
    QTest::newRow("selected") << QDate(2007, 10, 10) << defaults << C::SelectedColor
                              << F::SelectedFont << false;
    // Inside the selection the selection colour is used, but a marked day keeps the stamp font.
    QTest::newRow("marked inside the selection")
        << QDate(2007, 10, 11) << defaults << C::SelectedColor << F::StampFont << false;
    // Being today gives 20 October no look of its own here; its mark decides both roles.
    QTest::newRow("marked today is marked")
        << QDate(2007, 10, 20) << defaults << C::StampColor << F::StampFont << false;
    // 6 October 2007 is a Saturday.
    QTest::newRow("weekend") << QDate(2007, 10, 6) << defaults << C::WeekEndColor << F::WeekEndFont
                             << false;
    // With both weekend options cleared, a Saturday is drawn as a plain day.
    QTest::newRow("weekend without weekend options")
        << QDate(2007, 10, 6)
        << (defaults & ~TqelCalendarOptions(csUseWeekEndColor | csUseWeekEndFont)) << C::DayColor
        << F::DayFont << false;
    QTest::newRow("marked weekend")
        << QDate(2007, 10, 27) << defaults << C::StampColor << F::StampFont << false;
    QTest::newRow("next month") << QDate(2007, 11, 2) << defaults << C::IndirectColor
                                << F::IndirectFont << false;
    QTest::newRow("marked next month")
        << QDate(2007, 11, 1) << defaults << C::StampColor << F::StampFont << false;
    // Hiding neighbour days leaves the roles as they are and only sets numberHidden.
    QTest::newRow("next month hidden")
        << QDate(2007, 11, 2) << noNeighbours << C::IndirectColor << F::IndirectFont << true;
    // A mark does not keep a neighbour-month day visible.
    QTest::newRow("marked next month hidden")
        << QDate(2007, 11, 1) << noNeighbours << C::StampColor << F::StampFont << true;
    QTest::newRow("previous month hidden")
        << QDate(2007, 9, 30) << noNeighbours << C::IndirectColor << F::IndirectFont << true;
}

void CalendarGridTest::dayLook() {
    QFETCH(QDate, date);
    QFETCH(TqelCalendarOptions, options);
    QFETCH(CalendarColorRole, background);
    QFETCH(CalendarFontRole, font);
    QFETCH(bool, hidden);

    CalendarState state(QDate(2007, 10, 10));
    state.selectDate(QDate(2007, 10, 10));
    state.setSelEnd(QDate(2007, 10, 12), true);
    state.setMarkedDates(
        {QDate(2007, 10, 11), QDate(2007, 10, 20), QDate(2007, 10, 27), QDate(2007, 11, 1)});
    // The shown year and month tell dayLook which days belong to neighbouring months, and today is
    // passed separately as 20 October.
    const DayLook look = state.dayLook(date, 2007, 10, QDate(2007, 10, 20), options);
    QCOMPARE(look.background, background);
    QCOMPARE(look.font, font);
    QCOMPARE(look.numberHidden, hidden);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(CalendarGridTest)
#include "tst_calendar_grid.moc"
