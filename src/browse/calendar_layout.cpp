/*
 * Works out where each part of a month calendar lies inside its frame and which part a point falls
 * on. The constructor takes the header off the top and the footer off the bottom, places the
 * buttons inward from the bars' edges, fits the date label left of the footer buttons and divides
 * the rest into equal cells. gridCell maps the full 7 x 8 grid to pixels, and the cell accessors
 * and hitTest all go through it.
 */
#include "browse/calendar_layout.h"

namespace {

constexpr int edgeGap = 3;   // between a bar's edge and its outer buttons
constexpr int buttonGap = 2; // between the two buttons of a side of the header
constexpr int buttonTop = 2;

// A button shows only when its bar and its own option are both on, so hiding the header hides the
// year and month buttons whatever their own flags say.
bool isShown(CalendarButton which, TqelCalendarOptions options) {
    switch (which) {
    case CalendarButton::PreviousYear:
    case CalendarButton::NextYear:
        return options.testFlag(coShowHeader) && options.testFlag(coYearButtonVisible);
    case CalendarButton::PreviousMonth:
    case CalendarButton::NextMonth:
        return options.testFlag(coShowHeader) && options.testFlag(coMonthButtonVisible);
    case CalendarButton::Today:
        return options.testFlag(coShowFooter) && options.testFlag(coTodayButtonVisible);
    case CalendarButton::Clear:
        return options.testFlag(coShowFooter) && options.testFlag(coClearButtonVisible);
    }
    return false;
}

} // namespace

CalendarLayout::CalendarLayout(const QRect& area, TqelCalendarOptions options,
                               const CalendarMetrics& metrics)
    : weekColumn(options.testFlag(coShowWeeks))
    , weekdayRow(options.testFlag(coShowWeekDays)) {
    QRect rest = area;
    if (options.testFlag(coShowHeader)) {
        header = QRect(area.left(), area.top(), area.width(), metrics.barHeight);
        rest.setTop(header.bottom() + 1);
    }
    if (options.testFlag(coShowFooter)) {
        footer = QRect(area.left(), area.bottom() - metrics.barHeight + 1, area.width(),
                       metrics.barHeight);
        rest.setBottom(footer.top() - 1);
    }
    days = rest;

    const QSize buttonSize(metrics.buttonWidth, metrics.barHeight - 2 * buttonTop);
    auto place = [&](CalendarButton which, const QRect& bar, int left) {
        if (isShown(which, options))
            buttons[static_cast<int>(which)] =
                QRect(QPoint(left, bar.top() + buttonTop), buttonSize);
    };
    // The left x that leaves edgeGap pixels to the right of a button: a bar from x = 0 to 299 with
    // 23-pixel buttons gives 300 - 3 - 23 = 274, so the button covers 274 to 296.
    auto rightmost = [&](const QRect& bar) {
        return bar.right() + 1 - edgeGap - buttonSize.width();
    };
    // Each button sits beside its outer neighbour, or takes its place when
    // the neighbour is hidden.
    place(CalendarButton::NextYear, header, rightmost(header));
    // Outer buttons are placed before inner ones, which read their rects; a button that is never
    // placed keeps a default QRect, which counts as empty.
    place(CalendarButton::PreviousYear, header, header.left() + edgeGap);
    // In the example above, NextMonth goes to 274 - 2 - 23 = 249.
    place(CalendarButton::NextMonth, header,
          button(CalendarButton::NextYear).isEmpty()
              ? rightmost(header)
              : button(CalendarButton::NextYear).left() - buttonGap - buttonSize.width());
    place(CalendarButton::PreviousMonth, header,
          button(CalendarButton::PreviousYear).isEmpty()
              ? header.left() + edgeGap
              : button(CalendarButton::PreviousYear).right() + 1 + buttonGap);
    place(CalendarButton::Today, footer, rightmost(footer));
    // Clear keeps edgeGap, not buttonGap, from Today: 274 - 3 - 23 = 248.
    place(CalendarButton::Clear, footer,
          button(CalendarButton::Today).isEmpty()
              ? rightmost(footer)
              : button(CalendarButton::Today).left() - edgeGap - buttonSize.width());

    // The label ends one pixel short of edgeGap before the leftmost footer button shown: 244
    // beside a Clear at 248, or 296 when the footer shows no buttons.
    if (options.testFlag(coShowFooter) && options.testFlag(coShowDateLabel)) {
        int labelRight = footer.right() - edgeGap;
        for (CalendarButton which : {CalendarButton::Today, CalendarButton::Clear}) {
            if (!button(which).isEmpty())
                labelRight = std::min(labelRight, button(which).left() - edgeGap - 1);
        }
        dateLabel = QRect(QPoint(footer.left() + edgeGap, footer.top()),
                          QPoint(labelRight, footer.bottom()));
    }

    // Cells are the floor of the division, and max() turns the negative size of a frame smaller
    // than its bars into zero. 300 pixels over 8 columns gives 37-pixel cells with 4 pixels over,
    // so the grid starts 2 pixels in.
    const int columns = weekColumn ? 8 : 7;
    const int rows = weekdayRow ? 7 : 6;
    cell = QSize(std::max(days.width() / columns, 0), std::max(days.height() / rows, 0));
    // The grid is centred across; what the division leaves over stays below.
    gridOrigin = QPoint(days.left() + (days.width() - cell.width() * columns) / 2, days.top());
}

// Row 0 is the weekday row and column 0 the week column; when one is hidden the rest shift back by
// one and asking for it gives an empty rect, so without the week column, column 1 is drawn at the
// grid's left.
QRect CalendarLayout::gridCell(int row, int column) const {
    const int shownRow = weekdayRow ? row : row - 1;
    const int shownColumn = weekColumn ? column : column - 1;
    if (shownRow < 0 || shownColumn < 0)
        return {};
    return QRect(gridOrigin + QPoint(shownColumn * cell.width(), shownRow * cell.height()), cell);
}

// Index 9 is row 2, column 3 of the full grid.
QRect CalendarLayout::dayCell(int index) const {
    return gridCell(index / MonthGrid::columns + 1, index % MonthGrid::columns + 1);
}

QRect CalendarLayout::weekdayCell(int column) const {
    return gridCell(0, column + 1);
}

QRect CalendarLayout::weekCell(int row) const {
    return gridCell(row + 1, 0);
}

QRect CalendarLayout::cornerCell() const {
    return gridCell(0, 0);
}

// Buttons and the date label are tested before the bars that hold them, so they win over Header
// and Footer; outside CalendarPart::Button the button field is only filler.
CalendarHit CalendarLayout::hitTest(const QPoint& point) const {
    for (int which = 0; which < calendarButtonCount; ++which) {
        if (buttons[which].contains(point))
            return {CalendarPart::Button, static_cast<CalendarButton>(which), -1};
    }
    if (dateLabel.contains(point))
        return {CalendarPart::DateLabel};
    if (header.contains(point))
        return {CalendarPart::Header};
    if (footer.contains(point))
        return {CalendarPart::Footer};
    if (!days.contains(point))
        return {};
    for (int index = 0; index < MonthGrid::rows * MonthGrid::columns; ++index) {
        if (dayCell(index).contains(point))
            return {CalendarPart::DayCell, CalendarButton::Today, index};
    }
    for (int column = 0; column < MonthGrid::columns; ++column) {
        if (weekdayCell(column).contains(point))
            return {CalendarPart::WeekdayName, CalendarButton::Today, column};
    }
    for (int row = 0; row < MonthGrid::rows; ++row) {
        if (weekCell(row).contains(point))
            return {CalendarPart::WeekNumber, CalendarButton::Today, row};
    }
    if (cornerCell().contains(point))
        return {CalendarPart::Corner};
    // Inside the days area but in no cell: the margin left by centring, or the pixels left over
    // below the rows.
    return {CalendarPart::DaysArea};
}
