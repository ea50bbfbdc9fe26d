#pragma once

#include "browse/calendar_grid.h"

#include <QPoint>
#include <QRect>

#include <array>

enum class CalendarButton { PreviousYear, PreviousMonth, NextMonth, NextYear, Today, Clear };
constexpr int calendarButtonCount = 6;

// The parts of the calendar that a point can fall on.
enum class CalendarPart {
    None,
    Header,
    Footer,
    DateLabel,
    Button,
    DayCell,
    WeekdayName,
    WeekNumber,
    Corner,
    DaysArea, // the free area of the day grid around the cells
};

struct CalendarHit {
    CalendarPart part = CalendarPart::None;
    CalendarButton button = CalendarButton::Today; // with CalendarPart::Button
    int index = -1; // day cell 0-41, weekday column 0-6, week row 0-5
};

// Sizes that follow from the calendar's fonts.
struct CalendarMetrics {
    int barHeight = 26; // header and footer
    int buttonWidth = 23;
};

// Where each part of the calendar lies within its frame: the header on top,
// the footer at the bottom, and between them the grid of the weekday row,
// the week column and the 6 x 7 day cells. Hidden parts have empty rects.
class CalendarLayout {
public:
    CalendarLayout(const QRect& area, TqelCalendarOptions options, const CalendarMetrics& metrics);

    QRect header;
    QRect footer;
    QRect days;
    QRect dateLabel;
    std::array<QRect, calendarButtonCount> buttons;

    const QRect& button(CalendarButton which) const { return buttons[static_cast<int>(which)]; }
    QRect dayCell(int index) const; // index = row * 7 + column
    QRect weekdayCell(int column) const;
    QRect weekCell(int row) const;
    QRect cornerCell() const;

    CalendarHit hitTest(const QPoint& point) const;

private:
    QRect gridCell(int row, int column) const; // row and column of the full 7 x 8 grid
    bool weekColumn = true;
    bool weekdayRow = true;
    QPoint gridOrigin;
    QSize cell;
};
