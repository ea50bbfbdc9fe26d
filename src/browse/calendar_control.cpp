#include "browse/calendar_control.h"

#include "platform/clock.h"
#include "settings/regional_formats.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <qdrawutil.h>

#include <utility>

namespace {

constexpr int frameWidth = 1;
constexpr qreal cornerRadius = 3.0;
const QColor maroon(128, 0, 0);

// Uses a role's enum value as an array index. The colour and font arrays hold 12 entries, so a
// role's value must stay below 12.
template <typename Role> int slot(Role role) {
    return static_cast<int>(role);
}

std::array<ThemeColor, 12> defaultColors() {
    // A default-made ThemeColor is the window colour, so every role not set below uses the window
    // colour.
    std::array<ThemeColor, 12> colors; // the window colour unless set here
    colors[slot(CalendarColorRole::SelectedColor)] = SystemColor::GradientActiveCaption;
    colors[slot(CalendarColorRole::TodayColor)] = SystemColor::ActiveCaption;
    colors[slot(CalendarColorRole::HeaderColor)] = SystemColor::ActiveCaption;
    colors[slot(CalendarColorRole::HeaderButtonsColor)] = SystemColor::BtnFace;
    colors[slot(CalendarColorRole::FooterButtonsColor)] = SystemColor::BtnFace;
    return colors;
}

// Text on a highlighted background (today, the header) uses the colour
// the style pairs with its highlight, and the selected days the window text
// on their lighter highlight, so both stay readable in light and dark themes.
std::array<CalendarFont, 12> defaultFonts() {
    std::array<CalendarFont, 12> fonts;
    auto set = [&](CalendarFontRole role, ThemeColor color, bool bold) {
        fonts[slot(role)] = CalendarFont{color, bold, std::nullopt};
    };
    set(CalendarFontRole::SelectedFont, SystemColor::WindowText, false);
    set(CalendarFontRole::DayFont, SystemColor::BtnText, false);
    set(CalendarFontRole::TodayFont, SystemColor::CaptionText, false);
    set(CalendarFontRole::WeeksFont, SystemColor::ActiveCaption, true);
    set(CalendarFontRole::WeekEndFont, SystemColor::BtnText, false);
    set(CalendarFontRole::DateLabelFont, SystemColor::WindowText, true);
    set(CalendarFontRole::WeekDaysFont, SystemColor::ActiveCaption, true);
    set(CalendarFontRole::IndirectFont, SystemColor::InactiveCaptionText, false);
    set(CalendarFontRole::HeaderFont, SystemColor::CaptionText, true);
    set(CalendarFontRole::StampFont, maroon, true);
    set(CalendarFontRole::HeaderButtonsFont, SystemColor::BtnText, false);
    set(CalendarFontRole::FooterButtonsFont, SystemColor::BtnText, false);
    return fonts;
}

QString buttonCaption(CalendarButton button) {
    switch (button) {
    case CalendarButton::PreviousYear:
        return QStringLiteral("<<");
    case CalendarButton::PreviousMonth:
        return QStringLiteral("<");
    case CalendarButton::NextMonth:
        return QStringLiteral(">");
    case CalendarButton::NextYear:
        return QStringLiteral(">>");
    case CalendarButton::Today:
        return QStringLiteral("T");
    case CalendarButton::Clear:
        return QStringLiteral("C");
    }
    return {};
}

bool isHeaderButton(CalendarButton button) {
    return button != CalendarButton::Today && button != CalendarButton::Clear;
}

} // namespace

TqelCalendar::TqelCalendar(const Clock& clockSource, QWidget* parent)
    : QWidget(parent)
    , clock(clockSource)
    , state(clockSource.now().date())
    , messages(TqelMessages::fromRegionalFormats(regionalFormats()))
    , colors(defaultColors())
    , fonts(defaultFonts()) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Runs once, so the accessible name and description exist before the first setter is called.
    changed();
}

void TqelCalendar::SetCalendarDate(const QDate& date) {
    state.setCalendarDate(date);
    changed();
}

void TqelCalendar::SetYear(int year) {
    state.setYear(year);
    changed();
}

void TqelCalendar::SetMonth(int month) {
    state.setMonth(month);
    changed();
}

void TqelCalendar::SetDay(int day) {
    state.setDay(day);
    changed();
}

void TqelCalendar::SelectDate(const QDate& date) {
    state.selectDate(date);
    changed();
}

void TqelCalendar::SetSelEnd(const QDate& date) {
    // The selection end is passed together with whether csSelectionEnabled is set, and the state
    // decides what it does with that.
    state.setSelEnd(date, options.testFlag(csSelectionEnabled));
    changed();
}

void TqelCalendar::ClearSelection() {
    state.clearSelection();
    changed();
}

void TqelCalendar::SetMarkedDates(const QSet<QDate>& dates) {
    state.setMarkedDates(dates);
    // Marked dates change neither the date nor the selection, so only a repaint is needed, not
    // changed().
    update();
}

void TqelCalendar::EnableTodayButton(bool enabled) {
    todayEnabled = enabled;
    update();
}

void TqelCalendar::SetOptions(TqelCalendarOptions value) {
    options = value;
    // The hover is cleared because new options can add, remove or move buttons. updateGeometry is
    // needed because the options change the column, row and bar counts in sizeFor.
    hovered.reset();
    updateGeometry();
    changed();
}

void TqelCalendar::SetOption(TqelCalendarOption option, bool on) {
    // setFlag already changes options in place; SetOptions then stores the same value and does the
    // refresh.
    SetOptions(options.setFlag(option, on));
}

void TqelCalendar::SetMessages(const TqelMessages& value) {
    messages = value;
    changed();
}

void TqelCalendar::SetDateFormat(const QString& format) {
    dateFormat = format;
    changed();
}

void TqelCalendar::SetHeaderFormat(TqelHeaderFormat format) {
    headerFormat = format;
    changed();
}

void TqelCalendar::SetFirstDayOfWeek(TqelFirstDayOfWeek day) {
    firstDay = day;
    changed();
}

const ThemeColor& TqelCalendar::ColorOf(CalendarColorRole role) const {
    return colors[slot(role)];
}

void TqelCalendar::SetColor(CalendarColorRole role, const ThemeColor& color) {
    colors[slot(role)] = color;
    update();
}

const CalendarFont& TqelCalendar::FontOf(CalendarFontRole role) const {
    return fonts[slot(role)];
}

void TqelCalendar::SetFont(CalendarFontRole role, const CalendarFont& font) {
    fonts[slot(role)] = font;
    // A role's font sets the cell and bar sizes, so the size hints are recomputed.
    updateGeometry();
    update();
}

void TqelCalendar::SetGlyph(CalendarButton button, const QIcon& glyph) {
    glyphs[slot(button)] = glyph;
    update();
}

QString TqelCalendar::HeaderText() const {
    // Month() runs from 1 to 12, hence the index Month() - 1 into the twelve month names.
    return headerText(headerFormat, Year(), Month(), messages.monthNames[Month() - 1]);
}

QString TqelCalendar::FooterText() const {
    return footerText(CalendarDate(), SelStart(), SelEnd(), dateFormat);
}

MonthGrid TqelCalendar::ShownGrid() const {
    return monthGrid(Year(), Month(), firstDay);
}

QRect TqelCalendar::DayCellRect(const QDate& date) const {
    const int index = ShownGrid().indexOf(date);
    // A date outside the shown grid gets an empty rectangle.
    return index < 0 ? QRect() : Layout().dayCell(index);
}

QRect TqelCalendar::ButtonRect(CalendarButton button) const {
    return Layout().button(button);
}

QColor TqelCalendar::DayBackground(const QDate& date) const {
    return resolved(lookOf(date).background);
}

QColor TqelCalendar::DayTextColor(const QDate& date) const {
    const DayLook look = lookOf(date);
    // The font's colour is adjusted until it is readable on the day's resolved background.
    return textColor(look.font, resolved(look.background));
}

QFont TqelCalendar::DayFont(const QDate& date) const {
    return FontOf(lookOf(date).font).resolve(font());
}

CalendarMetrics TqelCalendar::metrics() const {
    const QFontMetrics header(FontOf(CalendarFontRole::HeaderFont).resolve(font()));
    const QFontMetrics buttons(FontOf(CalendarFontRole::HeaderButtonsFont).resolve(font()));
    CalendarMetrics sizes;
    // The bars and buttons never shrink below the CalendarMetrics defaults, and they grow with the
    // fonts. For example, a header font height of 16 makes the bar at least 26 pixels high.
    sizes.barHeight = std::max(sizes.barHeight, header.height() + 10);
    sizes.buttonWidth =
        std::max(sizes.buttonWidth, buttons.horizontalAdvance(QStringLiteral("<<")) + 12);
    return sizes;
}

CalendarLayout TqelCalendar::Layout() const {
    return CalendarLayout(rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth),
                          options, metrics());
}

QSize TqelCalendar::sizeFor(const QSize& cellPadding) const {
    // A cell is sized from the width of "88" in the stamp font plus padding. Example: for "88" at
    // 14 x 15 with padding 16 x 8, the cell is 30 x 23. With week numbers and weekday names that
    // gives 8 x 30 = 240 by 7 x 23 = 161, before the bars and frame.
    const QFontMetrics digits(FontOf(CalendarFontRole::StampFont).resolve(font()));
    const QSize cell(digits.horizontalAdvance(QStringLiteral("88")) + cellPadding.width(),
                     digits.height() + cellPadding.height());
    const int columns = options.testFlag(coShowWeeks) ? 8 : 7;
    const int rows = options.testFlag(coShowWeekDays) ? 7 : 6;
    const int bars =
        (options.testFlag(coShowHeader) ? 1 : 0) + (options.testFlag(coShowFooter) ? 1 : 0);
    // The header needs room for its four buttons and some of the month.
    return QSize(std::max(cell.width() * columns, 6 * metrics().buttonWidth) + 2 * frameWidth,
                 cell.height() * rows + bars * metrics().barHeight + 2 * frameWidth);
}

QSize TqelCalendar::sizeHint() const {
    // The preferred size uses roomy padding and is never below 250 x 230.
    return sizeFor(QSize(16, 8)).expandedTo(QSize(250, 230));
}

QSize TqelCalendar::minimumSizeHint() const {
    // The minimum uses tight padding and no lower bound.
    return sizeFor(QSize(4, 2));
}

QDate TqelCalendar::today() const {
    return clock.now().date();
}

QColor TqelCalendar::resolved(CalendarColorRole role) const {
    return ColorOf(role).resolve(palette());
}

QColor TqelCalendar::textColor(CalendarFontRole role, const QColor& background) const {
    return readableTextColor(FontOf(role).color.resolve(palette()), background);
}

DayLook TqelCalendar::lookOf(const QDate& date) const {
    // A day's look depends on the shown year and month, on today's date from the clock and on the
    // options.
    return state.dayLook(date, Year(), Month(), today(), options);
}

bool TqelCalendar::buttonEnabled(CalendarButton button) const {
    // A disabled widget disables every button; the Today button also needs todayEnabled.
    return isEnabled() && (button != CalendarButton::Today || todayEnabled);
}

QString TqelCalendar::buttonHint(CalendarButton button) const {
    switch (button) {
    case CalendarButton::PreviousYear:
        return messages.hints.previousYear;
    case CalendarButton::PreviousMonth:
        return messages.hints.previousMonth;
    case CalendarButton::NextMonth:
        return messages.hints.nextMonth;
    case CalendarButton::NextYear:
        return messages.hints.nextYear;
    case CalendarButton::Today:
        return messages.hints.todayButton;
    case CalendarButton::Clear:
        return messages.hints.clearButton;
    }
    return {};
}

// The parts whose clicks raise clicked or doubleClicked. Buttons fall under default and are
// handled through activate instead.
bool TqelCalendar::reactsToClick(CalendarPart part) const {
    switch (part) {
    case CalendarPart::DayCell:
    case CalendarPart::Header:
    case CalendarPart::Footer:
    case CalendarPart::DateLabel:
    case CalendarPart::DaysArea:
        return true;
    default:
        return false;
    }
}

void TqelCalendar::activate(CalendarButton button) {
    switch (button) {
    case CalendarButton::PreviousYear:
        state.addYears(-1);
        break;
    case CalendarButton::NextYear:
        state.addYears(1);
        break;
    case CalendarButton::PreviousMonth:
        state.addMonths(-1);
        break;
    case CalendarButton::NextMonth:
        state.addMonths(1);
        break;
    case CalendarButton::Today:
        // Today moves the calendar date to the clock's date, which can change the shown month;
        // Clear only empties the selection.
        state.setCalendarDate(today());
        break;
    case CalendarButton::Clear:
        state.clearSelection();
        break;
    }
    changed();
    // Paging months only changes what is shown; the other buttons change the
    // date or the selection, which the owner hears about.
    if (button != CalendarButton::PreviousMonth && button != CalendarButton::NextMonth)
        emit clicked();
}

void TqelCalendar::changed() {
    // A copy of the regional formats with the calendar's own month names, so the accessible name
    // uses the same names as the header.
    RegionalFormats names = regionalFormats();
    for (int month = 0; month < 12; ++month)
        names.longMonthNames[month] = messages.monthNames[month];
    const QString longDate =
        formatDateTime(names.longDateFormat, CalendarDate(), QTime(0, 0), names);
    // dayOfWeek gives Monday 1 to Sunday 7, and % 7 turns Sunday into 0, matching a Sunday-first
    // list. For example, Wednesday 3 gives 3 and Sunday 7 gives 0.
    const QString weekday = names.longDayNames.value(CalendarDate().dayOfWeek() % 7);
    setAccessibleName(longDate + QStringLiteral(", ") + weekday);
    setAccessibleDescription(FooterText());
    update();
    // The signal fires only when the date really differs from the last one reported, so repeated
    // setters with the same date stay silent.
    if (CalendarDate() != reportedDate) {
        reportedDate = CalendarDate();
        emit calendarDateChanged(reportedDate);
    }
}

void TqelCalendar::pressAt(const QPoint& position, Qt::MouseButton button) {
    // Every press is stored so the release can compare with it. A button press only marks the
    // button as down, or clears the mark if the button is disabled, and the action waits for the
    // release.
    pressed = Layout().hitTest(position);
    if (pressed.part == CalendarPart::Button) {
        if (!buttonEnabled(pressed.button))
            pressed = {};
        update();
        return;
    }
    if (pressed.part != CalendarPart::DayCell)
        return;
    const QDate date = ShownGrid().dates[pressed.index];
    // A left press selects the day. A right press moves the selection end, and only when selection
    // is enabled.
    if (button == Qt::LeftButton)
        SelectDate(date);
    else if (button == Qt::RightButton && options.testFlag(csSelectionEnabled))
        SetSelEnd(date);
}

void TqelCalendar::mousePressEvent(QMouseEvent* event) {
    pressAt(event->position().toPoint(), event->button());
}

void TqelCalendar::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const CalendarHit hit = Layout().hitTest(position);
    // The day is taken before pressAt, which may select a date and so change what ShownGrid
    // returns.
    const QDate day = hit.part == CalendarPart::DayCell ? ShownGrid().dates[hit.index] : QDate();
    // The second press of a double click acts like any press, so that a quick
    // double click on "<" pages two months.
    pressAt(position, event->button());
    // Buttons and parts that ignore clicks raise no double-click signals.
    if (!reactsToClick(hit.part))
        return;
    emit doubleClicked();
    if (hit.part == CalendarPart::DayCell && event->button() == Qt::LeftButton)
        emit dayDoubleClicked(day);
}

void TqelCalendar::mouseReleaseEvent(QMouseEvent* event) {
    // The stored press is cleared on every release, so a release without a matching press does
    // nothing.
    const CalendarHit press = std::exchange(pressed, CalendarHit{});
    if (press.part == CalendarPart::Button) {
        update();
        const CalendarHit release = Layout().hitTest(event->position().toPoint());
        // A button acts only when it is released over itself; moving off it before releasing
        // cancels the press.
        if (release.part == CalendarPart::Button && release.button == press.button)
            activate(press.button);
        return;
    }
    // A press on a day raises the click wherever the button is released; the
    // bars and the free area need press and release on the same part.
    if (press.part == CalendarPart::DayCell ||
        (reactsToClick(press.part) &&
         Layout().hitTest(event->position().toPoint()).part == press.part))
        emit clicked();
}

void TqelCalendar::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking, turned on in the constructor, delivers moves without a pressed button. Only
    // the hovered button is tracked, and a repaint happens only when it changes.
    const CalendarHit hit = Layout().hitTest(event->position().toPoint());
    std::optional<CalendarButton> over;
    if (hit.part == CalendarPart::Button)
        over = hit.button;
    if (over != hovered) {
        hovered = over;
        update();
    }
}

void TqelCalendar::leaveEvent(QEvent* event) {
    // Clears the hover when the pointer leaves, so no button stays lit.
    hovered.reset();
    update();
    QWidget::leaveEvent(event);
}

void TqelCalendar::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    // Arrow keys move the calendar date by a day or a week and raise clicked, as a day click does.
    // For example, Up from 10 March selects 3 March.
    auto selectBy = [&](int days) {
        SelectDate(CalendarDate().addDays(days));
        emit clicked();
    };
    switch (event->key()) {
    case Qt::Key_Left:
        selectBy(-1);
        break;
    case Qt::Key_Right:
        selectBy(1);
        break;
    case Qt::Key_Up:
        selectBy(-7);
        break;
    case Qt::Key_Down:
        selectBy(7);
        break;
    case Qt::Key_PageUp:
        // Ctrl+PageUp and Ctrl+PageDown page by years, the plain keys by months, through the same
        // path as the buttons.
        activate(control ? CalendarButton::PreviousYear : CalendarButton::PreviousMonth);
        break;
    case Qt::Key_PageDown:
        activate(control ? CalendarButton::NextYear : CalendarButton::NextMonth);
        break;
    case Qt::Key_Home:
        // Home checks only todayEnabled; activate itself checks no enabled state.
        if (todayEnabled)
            activate(CalendarButton::Today);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool TqelCalendar::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Shows a button's hint over a button, the "today" hint over today's cell, and hides any tip
    // elsewhere. Returning true keeps QWidget from handling the tooltip too.
    auto* help = static_cast<QHelpEvent*>(event);
    const CalendarHit hit = Layout().hitTest(help->pos());
    QString hint;
    if (hit.part == CalendarPart::Button)
        hint = buttonHint(hit.button);
    else if (hit.part == CalendarPart::DayCell && lookOf(ShownGrid().dates[hit.index]).isToday)
        hint = messages.hints.today;
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), hint, this);
    return true;
}

void TqelCalendar::changeEvent(QEvent* event) {
    // The widget font is the base for every role without its own face, so a font change can change
    // the size hints.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void TqelCalendar::paintEvent(QPaintEvent*) {
    // Painting runs in layers: background and frame, the header and footer bars, the buttons, the
    // headings, the days, and last the focus mark.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CalendarLayout parts = Layout();
    const MonthGrid grid = ShownGrid();

    painter.fillRect(rect(), resolved(CalendarColorRole::DayColor));
    painter.setPen(palette().color(QPalette::Mid));
    // The half-pixel inset puts the one-pixel frame line on whole pixels.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    if (!parts.header.isEmpty()) {
        paintBar(painter, parts.header, CalendarColorRole::HeaderColor);
        QRect textArea = parts.header;
        // The header text starts 4 pixels after the innermost left button that is shown: the month
        // button, or the year button when the month button is absent. The same rule on the right
        // sets its end.
        for (CalendarButton inner : {CalendarButton::PreviousMonth, CalendarButton::PreviousYear}) {
            if (!parts.button(inner).isEmpty()) {
                textArea.setLeft(parts.button(inner).right() + 4);
                break;
            }
        }
        for (CalendarButton inner : {CalendarButton::NextMonth, CalendarButton::NextYear}) {
            if (!parts.button(inner).isEmpty()) {
                textArea.setRight(parts.button(inner).left() - 4);
                break;
            }
        }
        const QFont headerFont = FontOf(CalendarFontRole::HeaderFont).resolve(font());
        painter.setFont(headerFont);
        painter.setPen(
            textColor(CalendarFontRole::HeaderFont, resolved(CalendarColorRole::HeaderColor)));
        // Long header text is cut with an ellipsis to fit between the buttons.
        const QString text =
            QFontMetrics(headerFont).elidedText(HeaderText(), Qt::ElideRight, textArea.width());
        painter.drawText(textArea, Qt::AlignCenter, text);
    }
    if (!parts.footer.isEmpty()) {
        paintBar(painter, parts.footer, CalendarColorRole::FooterColor);
        if (!parts.dateLabel.isEmpty()) {
            const QFont labelFont = FontOf(CalendarFontRole::DateLabelFont).resolve(font());
            painter.setFont(labelFont);
            painter.setPen(textColor(CalendarFontRole::DateLabelFont,
                                     resolved(CalendarColorRole::FooterColor)));
            painter.drawText(parts.dateLabel, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(labelFont).elidedText(FooterText(), Qt::ElideRight,
                                                                parts.dateLabel.width()));
        }
    }
    for (int button = 0; button < calendarButtonCount; ++button) {
        if (!parts.buttons[button].isEmpty())
            paintButton(painter, parts, static_cast<CalendarButton>(button));
    }

    paintHeadings(painter, parts, grid);
    // Every grid cell is painted, including days outside the shown month; the day's look decides
    // how each one appears.
    for (int index = 0; index < MonthGrid::rows * MonthGrid::columns; ++index)
        paintDay(painter, parts.dayCell(index), grid.dates[index]);

    if (hasFocus()) {
        const int index = grid.indexOf(CalendarDate());
        // A dotted rounded outline marks the calendar date's cell while the widget has focus.
        QPen focusPen(palette().color(QPalette::Text), 1.0, Qt::DotLine);
        painter.setPen(focusPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(parts.dayCell(index)).adjusted(1.5, 1.5, -1.5, -1.5),
                                cornerRadius, cornerRadius);
    }
}

void TqelCalendar::paintBar(QPainter& painter, const QRect& bar, CalendarColorRole color) const {
    painter.fillRect(bar, resolved(color));
}

void TqelCalendar::paintButton(QPainter& painter, const CalendarLayout& parts,
                               CalendarButton button) const {
    const QRect area = parts.button(button);
    // The four paging buttons use the header's colours and fonts, while Today and Clear use the
    // footer's.
    const bool header = isHeaderButton(button);
    const QColor barColor =
        resolved(header ? CalendarColorRole::HeaderColor : CalendarColorRole::FooterColor);
    const QColor face = resolved(header ? CalendarColorRole::HeaderButtonsColor
                                        : CalendarColorRole::FooterButtonsColor);
    const CalendarFontRole fontRole =
        header ? CalendarFontRole::HeaderButtonsFont : CalendarFontRole::FooterButtonsFont;
    const bool enabled = buttonEnabled(button);
    const bool isHovered = enabled && hovered == button;
    const bool isDown = pressed.part == CalendarPart::Button && pressed.button == button;
    const bool transparent = header && options.testFlag(coTransparentButtons);
    // Clear is never drawn flat, even with coFlatButtons.
    const bool flat = options.testFlag(coFlatButtons) && button != CalendarButton::Clear;

    QColor background = barColor;
    const QRectF shape = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    // A shape is drawn when the button is down, hovered, or neither transparent nor flat.
    // Otherwise nothing is drawn and the caption's contrast is measured against the bar colour. A
    // transparent button that is hovered gets the bar colour lightened by 15%.
    if (isDown || isHovered || !(transparent || flat)) {
        background = transparent ? barColor : face;
        if (isDown)
            background = background.darker(120);
        else if (isHovered)
            background = background.lighter(115);
        // The outline is the bar colour darkened: by 125 for transparent buttons and by 140
        // otherwise.
        painter.setPen(QPen(barColor.darker(transparent ? 125 : 140), 1.0));
        painter.setBrush(background);
        painter.drawRoundedRect(shape, cornerRadius, cornerRadius);
    }

    const QIcon& glyph = glyphs[slot(button)];
    if (!glyph.isNull()) {
        // A glyph replaces the caption, drawn as a centred square 4 pixels smaller than the
        // shorter side. For example, a 24 x 20 button gets a 16 x 16 glyph.
        const int side = std::min(area.width(), area.height()) - 4;
        const QRect target(area.center() - QPoint(side / 2, side / 2), QSize(side, side));
        glyph.paint(&painter, target, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        return;
    }
    QColor caption = textColor(fontRole, background);
    if (!enabled)
        caption.setAlphaF(0.4f);
    painter.setFont(FontOf(fontRole).resolve(font()));
    painter.setPen(caption);
    painter.drawText(area, Qt::AlignCenter, buttonCaption(button));
}

void TqelCalendar::paintHeadings(QPainter& painter, const CalendarLayout& parts,
                                 const MonthGrid& grid) const {
    const bool raised = !options.testFlag(coFlatHeaders);
    if (options.testFlag(coShowWeekDays)) {
        const QColor background = resolved(CalendarColorRole::DayNameColor);
        painter.setFont(FontOf(CalendarFontRole::WeekDaysFont).resolve(font()));
        for (int column = 0; column < MonthGrid::columns; ++column) {
            const QRect cell = parts.weekdayCell(column);
            paintCellBackground(painter, cell, background, raised);
            painter.setPen(textColor(CalendarFontRole::WeekDaysFont, background));
            // The weekday name follows the first row's date in each column, so it matches the
            // first-day setting. For example, with Monday first, column 0 has a Monday, giving 1 %
            // 7 = 1 and dayNames[1].
            const int sundayFirstIndex = grid.at(0, column).dayOfWeek() % 7;
            painter.drawText(cell, Qt::AlignCenter, messages.dayNames[sundayFirstIndex]);
        }
    }
    if (options.testFlag(coShowWeeks)) {
        const QColor background = resolved(CalendarColorRole::WeekColor);
        const QColor text = textColor(CalendarFontRole::WeeksFont, background);
        painter.setFont(FontOf(CalendarFontRole::WeeksFont).resolve(font()));
        auto paintWeekCell = [&](const QRect& cell, const QString& caption) {
            paintCellBackground(painter, cell, background, raised);
            painter.setPen(text);
            painter.drawText(cell, Qt::AlignCenter, caption);
        };
        // The corner cell exists only when both the weekday row and the week column are shown.
        if (options.testFlag(coShowWeekDays))
            paintWeekCell(parts.cornerCell(), messages.week);
        for (int row = 0; row < MonthGrid::rows; ++row)
            paintWeekCell(parts.weekCell(row), QString::number(grid.weekNumbers[row]));
    }
}

void TqelCalendar::paintDay(QPainter& painter, const QRect& cell, const QDate& date) const {
    const DayLook look = lookOf(date);
    const QColor background = resolved(look.background);
    paintCellBackground(painter, cell, background, !options.testFlag(csFlatDays));
    // A hidden number still leaves the day's background painted.
    if (look.numberHidden)
        return;
    painter.setFont(FontOf(look.font).resolve(font()));
    painter.setPen(textColor(look.font, background));
    painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
}

void TqelCalendar::paintCellBackground(QPainter& painter, const QRect& cell, const QColor& color,
                                       bool raised) const {
    // Raised cells get a full fill and a one-pixel raised panel edge. Flat cells are filled as a
    // rounded shape inset by one pixel, with no outline pen.
    if (raised) {
        painter.fillRect(cell, color);
        qDrawShadePanel(&painter, cell, palette(), false, 1);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
}
