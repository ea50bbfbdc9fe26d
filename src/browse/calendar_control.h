#pragma once

#include "browse/calendar_colors.h"
#include "browse/calendar_grid.h"
#include "browse/calendar_layout.h"
#include "browse/calendar_messages.h"

#include <QIcon>
#include <QWidget>

#include <array>
#include <optional>

class Clock;

// The month calendar: a header with the month and the "<<", "<", ">", ">>"
// buttons, the weekday names, the week numbers, 6 x 7 day cells and a footer
// with the chosen date and the "T" (today) and "C" (clear) buttons. One widget
// paints all of it; the rules live in CalendarState and monthGrid.
//
// Mouse: a left press on a day selects it (and shows its month), a right
// press sets the far end of the range when range selection is on; releasing
// raises clicked(). Keyboard: arrows select the neighbouring day, Page Up and
// Page Down show the previous and next month (with Ctrl: year), Home today.
class TqelCalendar : public QWidget {
    Q_OBJECT

public:
    explicit TqelCalendar(const Clock& clock, QWidget* parent = nullptr);

    // The current date; setting it shows its month.
    QDate CalendarDate() const { return state.calendarDate(); }
    void SetCalendarDate(const QDate& date);
    int Year() const { return state.year(); }
    int Month() const { return state.month(); }
    int Day() const { return state.day(); }
    void SetYear(int year);   // held within 1900-2100
    void SetMonth(int month); // held within 1-12
    void SetDay(int day);     // held within the month

    // The selected range; both invalid when nothing is selected.
    QDate SelStart() const { return state.selStart(); }
    QDate SelEnd() const { return state.selEnd(); }
    void SelectDate(const QDate& date);
    void SetSelEnd(const QDate& date);
    void ClearSelection();

    // The days drawn as marked (the days that have events).
    const QSet<QDate>& MarkedDates() const { return state.markedDates(); }
    void SetMarkedDates(const QSet<QDate>& dates);

    void EnableTodayButton(bool enabled);
    bool TodayButtonEnabled() const { return todayEnabled; }

    TqelCalendarOptions Options() const { return options; }
    void SetOptions(TqelCalendarOptions value);
    void SetOption(TqelCalendarOption option, bool on);

    const TqelMessages& Messages() const { return messages; }
    void SetMessages(const TqelMessages& value);

    // Picture of the footer date label, e.g. "yyyy.mm.dd".
    const QString& DateFormat() const { return dateFormat; }
    void SetDateFormat(const QString& format);
    TqelHeaderFormat HeaderFormat() const { return headerFormat; }
    void SetHeaderFormat(TqelHeaderFormat format);
    TqelFirstDayOfWeek FirstDayOfWeek() const { return firstDay; }
    void SetFirstDayOfWeek(TqelFirstDayOfWeek day);

    const ThemeColor& ColorOf(CalendarColorRole role) const;
    void SetColor(CalendarColorRole role, const ThemeColor& color);
    const CalendarFont& FontOf(CalendarFontRole role) const;
    void SetFont(CalendarFontRole role, const CalendarFont& font);
    // A button with a glyph shows it instead of its caption.
    void SetGlyph(CalendarButton button, const QIcon& glyph);

    // Redraws the calendar.
    void UpdateCalendar() { update(); }

    // The header text and the shown grid, as drawn.
    QString HeaderText() const;
    QString FooterText() const;
    MonthGrid ShownGrid() const;
    // The rectangle of a shown date's cell; empty when the date is not shown.
    QRect DayCellRect(const QDate& date) const;
    QRect ButtonRect(CalendarButton button) const;
    // Where each part lies at the current size.
    CalendarLayout Layout() const;
    // The resolved background and text colour a shown date is drawn with.
    QColor DayBackground(const QDate& date) const;
    QColor DayTextColor(const QDate& date) const;
    QFont DayFont(const QDate& date) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A day was pressed and released, a header, footer or free area was
    // clicked, or the year, today or clear button acted. The month buttons
    // raise none.
    void clicked();
    // A double click on a day or on the header, footer or free area.
    void doubleClicked();
    // A double click on a day cell, with that day.
    void dayDoubleClicked(const QDate& date);
    // The current date changed, by any means (the month buttons included).
    void calendarDateChanged(const QDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CalendarMetrics metrics() const;
    // The whole calendar for cells with this room around their two digits.
    QSize sizeFor(const QSize& cellPadding) const;
    QDate today() const;
    QColor resolved(CalendarColorRole role) const;
    QColor textColor(CalendarFontRole role, const QColor& background) const;
    DayLook lookOf(const QDate& date) const;
    bool buttonEnabled(CalendarButton button) const;
    QString buttonHint(CalendarButton button) const;
    bool reactsToClick(CalendarPart part) const;
    void pressAt(const QPoint& position, Qt::MouseButton button);
    void activate(CalendarButton button);
    void changed();

    void paintBar(QPainter& painter, const QRect& bar, CalendarColorRole color) const;
    void paintButton(QPainter& painter, const CalendarLayout& layout, CalendarButton button) const;
    void paintHeadings(QPainter& painter, const CalendarLayout& layout,
                       const MonthGrid& grid) const;
    void paintDay(QPainter& painter, const QRect& cell, const QDate& date) const;
    void paintCellBackground(QPainter& painter, const QRect& cell, const QColor& color,
                             bool raised) const;

    const Clock& clock;
    CalendarState state;
    TqelCalendarOptions options = defaultCalendarOptions();
    TqelMessages messages;
    QString dateFormat = QStringLiteral("yyyy.mm.dd");
    TqelHeaderFormat headerFormat = TqelHeaderFormat::hfYYYYMMMM;
    TqelFirstDayOfWeek firstDay = TqelFirstDayOfWeek::fdMonday;
    std::array<ThemeColor, 12> colors;
    std::array<CalendarFont, 12> fonts;
    std::array<QIcon, calendarButtonCount> glyphs;
    bool todayEnabled = true;
    QDate reportedDate;

    // Mouse state: the part a press fell on, and the button under the pointer.
    CalendarHit pressed;
    std::optional<CalendarButton> hovered;
};
