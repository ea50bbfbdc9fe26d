/*
 * Drives a shown TqelCalendar widget with simulated mouse clicks and key presses, then checks its
 * dates, selection, signals, drawn pixels, accessible texts and palette-based colours. init builds
 * a new widget for every test function on a FakeClock set to noon on today, shows it at 320 by 280
 * and waits until it is exposed, so grabs and clicks reach a laid-out window; cleanup destroys the
 * widget again. Points and areas come from the widget itself through ButtonRect, DayCellRect and
 * Layout, so the tests follow its layout and use no fixed coordinates. Colour checks compare
 * pixels from grab() images with the widget's own colour and font queries.
 */
#include "browse/calendar_control.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Registers the enum, key and modifier types so they can be used as data columns and read back
// with QFETCH.
Q_DECLARE_METATYPE(CalendarButton)
Q_DECLARE_METATYPE(CalendarPart)
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// The fake clock's current date; the Today button, the Home key and the today colour all resolve
// to it unless a test moves the clock.
const QDate today(2007, 10, 20);

// Distinct fixed colours, so that a pixel tells which one a cell was drawn in.
const QColor selectedBackground(200, 220, 255);
const QColor todayBackground(0, 90, 200);
const QColor markedBackground(255, 240, 200);
const QColor plainBackground(255, 255, 255);
// Text colour given to the stamp font; the tests check it through DayTextColor, not by reading
// pixels.
const QColor markedText(128, 0, 0);

// Sets every role that the colour test reads to dark or light values, giving light text on a dark
// base, the opposite of the default light palette.
QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    palette.setColor(QPalette::Highlight, QColor(40, 110, 200));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    return palette;
}

} // namespace

class CalendarControlTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigationButtons_data();
    void navigationButtons();
    void rightClickSetsTheRangeEnd_data();
    void rightClickSetsTheRangeEnd();
    void partsThatRaiseClicks_data();
    void partsThatRaiseClicks();
    void markedDaysAreDrawnMarked_data();
    void markedDaysAreDrawnMarked();
    void hiddenNextMonthDayStillClickable();
    void textsAreDrawn_data();
    void textsAreDrawn();
    void keyboard_data();
    void keyboard();
    void accessibleNameFollowsTheDate();
    void colorsFollowThePalette_data();
    void colorsFollowThePalette();

private:
    void clickAt(const QPoint& point, Qt::MouseButton button = Qt::LeftButton);
    QColor pixelBeside(const QDate& date);

    // init sets this back to noon on today before each test, which undoes any move made by an
    // earlier test.
    FakeClock clock{QDateTime(today, QTime(12, 0))};
    // Held here and rebuilt in init, so every test starts from a newly constructed widget.
    std::unique_ptr<TqelCalendar> calendar;
};

void CalendarControlTest::init() {
    // The clock is reset before the widget is built, so the new widget sees today at noon from its
    // first query.
    clock.set(QDateTime(today, QTime(12, 0)));
    calendar = std::make_unique<TqelCalendar>(clock);
    calendar->resize(320, 280);
    calendar->show();
    // The test fails here if the window never appears, instead of clicking or grabbing an
    // unexposed widget.
    QVERIFY(QTest::qWaitForWindowExposed(calendar.get()));
}

void CalendarControlTest::cleanup() {
    calendar.reset();
}

// Left button with no modifiers by default; the point is in widget coordinates.
void CalendarControlTest::clickAt(const QPoint& point, Qt::MouseButton button) {
    QTest::mouseClick(calendar.get(), button, Qt::NoModifier, point);
}

// A pixel of the cell's background, clear of its centred number.
QColor CalendarControlTest::pixelBeside(const QDate& date) {
    // The cell comes from the widget itself, and the grab is taken now, so it shows every colour
    // set before the call.
    const QRect cell = calendar->DayCellRect(date);
    const QImage image = calendar->grab().toImage();
    // Samples four pixels in from the cell's left edge at mid-height, which lands on the
    // background and not on the centred digits.
    return image.pixelColor(cell.left() + 4, cell.center().y());
}

// The clicks column records that the year and Today buttons emit clicked once, while the month
// buttons emit nothing.
void CalendarControlTest::navigationButtons_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<CalendarButton>("button");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<int>("clicks");

    using B = CalendarButton;
    // A year step from 29 February lands on 28 February of a non-leap year; month steps keep the
    // day when it exists and clamp it otherwise, as 31 March 2008 going back to 29 February 2008
    // shows.
    QTest::newRow("<< from 29 Feb 2008")
        << QDate(2008, 2, 29) << B::PreviousYear << QDate(2007, 2, 28) << 1;
    QTest::newRow(">> from 29 Feb 2008")
        << QDate(2008, 2, 29) << B::NextYear << QDate(2009, 2, 28) << 1;
    QTest::newRow("< from January")
        << QDate(2007, 1, 15) << B::PreviousMonth << QDate(2006, 12, 15) << 0;
    QTest::newRow("> from December")
        << QDate(2006, 12, 15) << B::NextMonth << QDate(2007, 1, 15) << 0;
    QTest::newRow("< from 31 March")
        << QDate(2008, 3, 31) << B::PreviousMonth << QDate(2008, 2, 29) << 0;
    QTest::newRow("T") << QDate(2006, 12, 15) << B::Today << today << 1;
    // The navigation buttons go beyond the bounds of the Year property.
    QTest::newRow(">> from 2100") << QDate(2100, 6, 1) << B::NextYear << QDate(2101, 6, 1) << 1;
}

void CalendarControlTest::navigationButtons() {
    QFETCH(QDate, start);
    QFETCH(CalendarButton, button);
    QFETCH(QDate, expected);
    QFETCH(int, clicks);

    // SelectDate sets the shown date and a one-day selection on start; the final checks expect
    // that selection to be unchanged after any button.
    calendar->SelectDate(start);
    QSignalSpy clicked(calendar.get(), &TqelCalendar::clicked);
    clickAt(calendar->ButtonRect(button).center());
    QCOMPARE(calendar->CalendarDate(), expected);
    QCOMPARE(clicked.size(), clicks);
    // Only clicks on days change the selection.
    QCOMPARE(calendar->SelStart(), start);
    QCOMPARE(calendar->SelEnd(), start);
}

// With range selection on, a right click on 25 October pairs with the anchor 30 October and the
// two are put in order, giving 25 to 30 October; with it off, the range from the first right click
// stays as it was.
void CalendarControlTest::rightClickSetsTheRangeEnd_data() {
    QTest::addColumn<bool>("rangeEnabled");
    QTest::addColumn<QDate>("expectedStart");
    QTest::addColumn<QDate>("expectedEnd");
    QTest::addColumn<QString>("footer");

    QTest::newRow("range selection on") << true << QDate(2006, 10, 25) << QDate(2006, 10, 30)
                                        << QStringLiteral("2006.10.25 - 2006.10.30");
    QTest::newRow("range selection off") << false << QDate(2006, 10, 30) << QDate(2006, 11, 5)
                                         << QStringLiteral("2006.10.30 - 2006.11.05");
}

void CalendarControlTest::rightClickSetsTheRangeEnd() {
    QFETCH(bool, rangeEnabled);
    QFETCH(QDate, expectedStart);
    QFETCH(QDate, expectedEnd);
    QFETCH(QString, footer);

    // Range selection has to be on here for the first right click to extend the one-day selection
    // of 30 October to 5 November; the footer shows both ends as year.month.day joined by a dash.
    calendar->SetOption(csSelectionEnabled, true);
    calendar->SelectDate(QDate(2006, 10, 30));
    clickAt(calendar->DayCellRect(QDate(2006, 11, 5)).center(), Qt::RightButton);
    QCOMPARE(calendar->FooterText(), QStringLiteral("2006.10.30 - 2006.11.05"));

    calendar->SetOption(csSelectionEnabled, rangeEnabled);
    QSignalSpy clicked(calendar.get(), &TqelCalendar::clicked);
    clickAt(calendar->DayCellRect(QDate(2006, 10, 25)).center(), Qt::RightButton);
    QCOMPARE(calendar->SelStart(), expectedStart);
    QCOMPARE(calendar->SelEnd(), expectedEnd);
    QCOMPARE(calendar->FooterText(), footer);
    QCOMPARE(clicked.size(), 1); // releasing the button clicks either way
}

// Header, footer, date label and day cells each emit clicked and doubleClicked once; weekday
// names, week numbers and the corner emit neither.
void CalendarControlTest::partsThatRaiseClicks_data() {
    QTest::addColumn<CalendarPart>("part");
    QTest::addColumn<int>("clicks");

    QTest::newRow("header") << CalendarPart::Header << 1;
    QTest::newRow("footer") << CalendarPart::Footer << 1;
    QTest::newRow("date label") << CalendarPart::DateLabel << 1;
    QTest::newRow("day") << CalendarPart::DayCell << 1;
    QTest::newRow("weekday name") << CalendarPart::WeekdayName << 0;
    QTest::newRow("week number") << CalendarPart::WeekNumber << 0;
    QTest::newRow("corner") << CalendarPart::Corner << 0;
}

void CalendarControlTest::partsThatRaiseClicks() {
    QFETCH(CalendarPart, part);
    QFETCH(int, clicks);

    const CalendarLayout layout = calendar->Layout();
    QPoint point;
    switch (part) {
    case CalendarPart::Header:
        point = layout.header.center();
        break;
    case CalendarPart::Footer:
        // Two pixels right of the date label at the footer's mid-height, a point that hit-tests as
        // footer and not as date label, as the check below confirms.
        point = QPoint(layout.dateLabel.right() + 2, layout.footer.center().y());
        break;
    case CalendarPart::DateLabel:
        point = layout.dateLabel.center();
        break;
    case CalendarPart::DayCell:
        point = layout.dayCell(10).center();
        break;
    case CalendarPart::WeekdayName:
        point = layout.weekdayCell(3).center();
        break;
    case CalendarPart::WeekNumber:
        point = layout.weekCell(2).center();
        break;
    default:
        point = layout.cornerCell().center();
    }
    // Checks the chosen point first; if it hit-tested as another part, the click counts would be
    // compared with the wrong row.
    QCOMPARE(layout.hitTest(point).part, part);
    QSignalSpy clicked(calendar.get(), &TqelCalendar::clicked);
    QSignalSpy doubleClicked(calendar.get(), &TqelCalendar::doubleClicked);
    clickAt(point);
    QCOMPARE(clicked.size(), clicks);
    // The double click goes to the same point after the single click, and its count must match the
    // same expected value.
    QTest::mouseDClick(calendar.get(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(doubleClicked.size(), clicks);
}

// Selection colour takes precedence over the marked colour, the marked colour over today's colour,
// and today's colour over the plain one; the stamp font applies to marked days even inside the
// selection.
void CalendarControlTest::markedDaysAreDrawnMarked_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("stampFont");

    QTest::newRow("marked inside the selection")
        << QDate(2007, 10, 11) << selectedBackground << true;
    QTest::newRow("selected, not marked") << QDate(2007, 10, 10) << selectedBackground << false;
    QTest::newRow("marked today") << today << markedBackground << true;
    QTest::newRow("today") << today.addDays(1) << todayBackground << false;
    QTest::newRow("plain") << QDate(2007, 10, 3) << plainBackground << false;
}

void CalendarControlTest::markedDaysAreDrawnMarked() {
    QFETCH(QDate, date);
    QFETCH(QColor, background);
    QFETCH(bool, stampFont);

    calendar->SetColor(CalendarColorRole::SelectedColor, selectedBackground);
    calendar->SetColor(CalendarColorRole::TodayColor, todayBackground);
    calendar->SetColor(CalendarColorRole::StampColor, markedBackground);
    // Day and weekend colours are the same, so the plain row passes whatever weekday it falls on.
    calendar->SetColor(CalendarColorRole::DayColor, plainBackground);
    calendar->SetColor(CalendarColorRole::WeekEndColor, plainBackground);
    // The stamp font is bold and uses markedText; its last field is left empty.
    calendar->SetFont(CalendarFontRole::StampFont, CalendarFont{markedText, true, std::nullopt});
    // "Today" moves with the row, so only one of today or tomorrow is marked.
    if (date == today.addDays(1))
        clock.set(QDateTime(date, QTime(12, 0)));
    calendar->SetOption(csSelectionEnabled, true);
    calendar->SelectDate(QDate(2007, 10, 10));
    calendar->SetSelEnd(QDate(2007, 10, 12));
    // The selection covers 10 to 12 October, and the marked dates are 11 October and the original
    // today, so in the tomorrow row the cell is today but not marked.
    calendar->SetMarkedDates({QDate(2007, 10, 11), today});

    // The background is read from drawn pixels, while the text colour and boldness come from the
    // widget's queries.
    QCOMPARE(pixelBeside(date), background);
    QCOMPARE(calendar->DayTextColor(date) == markedText, stampFont);
    QCOMPARE(calendar->DayFont(date).bold(), stampFont);
}

// With coShowNextMonth off, the trailing 2 November cell is drawn as bare background, yet clicking
// it still moves the shown date there and to month 11.
void CalendarControlTest::hiddenNextMonthDayStillClickable() {
    calendar->SetOption(coShowNextMonth, false);
    calendar->SetCalendarDate(QDate(2007, 10, 15));
    const QDate nextMonthDay(2007, 11, 2);
    const QRect cell = calendar->DayCellRect(nextMonthDay);
    // The grab is shrunk by two pixels on each side, and every remaining pixel must equal the
    // cell's background, so no digit is drawn.
    const QImage image = calendar->grab(cell.adjusted(2, 2, -2, -2)).toImage();
    const QColor background = calendar->DayBackground(nextMonthDay);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y), background);
    }

    clickAt(cell.center());
    QCOMPARE(calendar->CalendarDate(), nextMonthDay);
    QCOMPARE(calendar->Month(), 11);
}

// Checks only that some text is drawn in each part, not which text.
void CalendarControlTest::textsAreDrawn_data() {
    QTest::addColumn<CalendarPart>("part");

    QTest::newRow("header") << CalendarPart::Header;
    QTest::newRow("date label") << CalendarPart::DateLabel;
    QTest::newRow("weekday name") << CalendarPart::WeekdayName;
    QTest::newRow("week number") << CalendarPart::WeekNumber;
    QTest::newRow("day") << CalendarPart::DayCell;
}

void CalendarControlTest::textsAreDrawn() {
    QFETCH(CalendarPart, part);

    const CalendarLayout layout = calendar->Layout();
    QRect area;
    switch (part) {
    case CalendarPart::Header:
        // The header is trimmed by a third of its width on each side, leaving only its middle
        // third.
        area = layout.header.adjusted(layout.header.width() / 3, 0, -layout.header.width() / 3, 0);
        break;
    case CalendarPart::DateLabel:
        area = layout.dateLabel;
        break;
    case CalendarPart::WeekdayName:
        area = layout.weekdayCell(0);
        break;
    case CalendarPart::WeekNumber:
        area = layout.weekCell(0);
        break;
    default:
        area = layout.dayCell(10);
    }
    const QImage image = calendar->grab(area).toImage();
    // The pixel at (1, 1) is taken as the background; more than ten pixels that differ from it
    // count as drawn text, and the count is printed on failure.
    const QColor background = image.pixelColor(1, 1);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixelColor(x, y) != background ? 1 : 0;
    }
    QVERIFY2(inked > 10, qPrintable(QString::number(inked)));
}

// From 31 October, Right and Up move the shown date by a day and a week, select it and raise
// clicked; PageDown moves a month, clamping to 30 November, without selecting or clicking;
// Ctrl+PageUp moves a year and Home jumps to today, both raising clicked without selecting.
void CalendarControlTest::keyboard_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QDate>("expectedDate");
    QTest::addColumn<QDate>("expectedSelection");
    QTest::addColumn<int>("clicks");

    const QDate start(2007, 10, 31);
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("right") << Qt::Key_Right << none << QDate(2007, 11, 1) << QDate(2007, 11, 1)
                           << 1;
    QTest::newRow("up") << Qt::Key_Up << none << QDate(2007, 10, 24) << QDate(2007, 10, 24) << 1;
    QTest::newRow("page down") << Qt::Key_PageDown << none << QDate(2007, 11, 30) << start << 0;
    QTest::newRow("ctrl page up") << Qt::Key_PageUp << Qt::KeyboardModifiers(Qt::ControlModifier)
                                  << QDate(2006, 10, 31) << start << 1;
    QTest::newRow("home") << Qt::Key_Home << none << today << start << 1;
}

void CalendarControlTest::keyboard() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QDate, expectedDate);
    QFETCH(QDate, expectedSelection);
    QFETCH(int, clicks);

    calendar->SelectDate(QDate(2007, 10, 31));
    QSignalSpy clicked(calendar.get(), &TqelCalendar::clicked);
    QTest::keyClick(calendar.get(), key, modifiers);
    QCOMPARE(calendar->CalendarDate(), expectedDate);
    QCOMPARE(calendar->SelStart(), expectedSelection);
    QCOMPARE(clicked.size(), clicks);
}

// After Right from 20 October, the accessible name gives the long form of 21 October with its
// weekday, and the description gives the dotted numeric form.
void CalendarControlTest::accessibleNameFollowsTheDate() {
    calendar->SelectDate(QDate(2007, 10, 20));
    QTest::keyClick(calendar.get(), Qt::Key_Right);
    QCOMPARE(calendar->accessibleName(), QStringLiteral("2007 Október 21., Vasárnap"));
    QCOMPARE(calendar->accessibleDescription(), QStringLiteral("2007.10.21"));
}

// The light row builds a palette from one button colour; the dark row uses darkPalette.
void CalendarControlTest::colorsFollowThePalette_data() {
    QTest::addColumn<QPalette>("palette");

    QTest::newRow("light") << QPalette(QColor(239, 239, 239));
    QTest::newRow("dark") << darkPalette();
}

void CalendarControlTest::colorsFollowThePalette() {
    QFETCH(QPalette, palette);

    calendar->setPalette(palette);
    palette = calendar->palette(); // with the roles inherited from the application
    calendar->SelectDate(QDate(2007, 10, 5));
    calendar->SetMarkedDates({QDate(2007, 10, 9)});

    // An unselected, unmarked day is drawn on Base, and both the query and the pixels must agree;
    // today is drawn as Highlight with HighlightedText.
    QCOMPARE(calendar->DayBackground(QDate(2007, 10, 3)), palette.color(QPalette::Base));
    QCOMPARE(pixelBeside(QDate(2007, 10, 3)), palette.color(QPalette::Base));
    QCOMPARE(calendar->DayBackground(today), palette.color(QPalette::Highlight));
    QCOMPARE(calendar->DayTextColor(today), palette.color(QPalette::HighlightedText));
    QCOMPARE(calendar->DayTextColor(QDate(2007, 10, 3)), palette.color(QPalette::ButtonText));
    // The dark red of marked days stays readable on either base.
    const QColor marked = calendar->DayTextColor(QDate(2007, 10, 9));
    const QColor base = palette.color(QPalette::Base);
    // With either palette, the marked text colour must differ from Base by more than 0.4 in
    // lightness on a 0 to 1 scale and must stay more red than green.
    QVERIFY2(qAbs(marked.lightnessF() - base.lightnessF()) > 0.4f,
             qPrintable(marked.name() + QStringLiteral(" on ") + base.name()));
    QVERIFY(marked.red() > marked.green());
}

QTEST_MAIN(CalendarControlTest)
#include "tst_calendar_control.moc"
