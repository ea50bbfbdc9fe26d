/*
 * Builds and drives the read-only event view dialog: a framed calendar, three checkable mode
 * buttons, an editor button, a cancel button and a three-column list. A show that the program
 * triggers runs FormShow, which loads the texts, marks the event days, resets to day mode on today
 * and fills the list. Mode buttons and calendar clicks both end in gcCalendarClick, which sets the
 * calendar's selection for the current mode and then refills the list from eventViewRows. The
 * editor button calls the opener given by setEditorOpener with the selection, then refreshes the
 * marks and the list.
 */
#include "browse/event_view.h"

#include "browse/calendar_control.h"
#include "browse/calendar_messages.h"
#include "browse/event_editor.h"
#include "platform/clock.h"
#include "settings/language_file.h"
#include "settings/modal_dialog.h"
#include "store/event_table.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Section of the language file from which every text of this form is read.
const QString formSection = QStringLiteral("EVENTVIEW FORM");

// The key is Latin-1, but the default is decoded as UTF-8, so the accented defaults in this file
// keep their letters.
QString formText(const char* key, const char* defaultText) {
    return languageText(formSection, QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// A little calendar page with the days a view mode shows filled in: one
// day, one row, or a run of days across two rows.
QIcon viewModeGlyph(ViewMode mode, const QPalette& palette) {
    // Matches the 30×30 icon size the mode buttons set, so the glyph is shown without scaling.
    constexpr int size = 30;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The page spans pixels 1..27 across and 2..27 down, which leaves a one-pixel margin inside
    // the pixmap.
    const QRect page(1, 2, size - 3, size - 4);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRect(page);
    // A header strip five pixels tall sits just inside the border, drawn in a darker highlight.
    painter.fillRect(QRect(page.left() + 1, page.top() + 1, page.width() - 1, 5),
                     palette.color(QPalette::Highlight).darker(120));
    constexpr int cell = 3;
    constexpr int gap = 1;
    // Cells are 3 px wide with a 1 px gap, giving a pitch of 4. For example, row 1, column 3
    // starts at (1+3+12, 2+9+4) = (16, 15). The last column ends at pixel 27, on the page's right
    // edge.
    const auto cellRect = [&](int row, int column) {
        return QRect(page.left() + 3 + column * (cell + gap), page.top() + 9 + row * (cell + gap),
                     cell, cell);
    };
    // Day fills the single cell at row 1, column 3; Week fills all of row 1; DateRange fills
    // columns 4–5 of row 1 and columns 0–2 of row 2.
    const auto shown = [mode](int row, int column) {
        switch (mode) {
        case ViewMode::Day:
            return row == 1 && column == 3;
        case ViewMode::Week:
            return row == 1;
        case ViewMode::DateRange:
            return (row == 1 && column >= 4) || (row == 2 && column <= 2);
        }
        // Reached only for a value outside the three enumerators, in which case no cell is filled.
        return false;
    };
    // A 4×6 grid: the cells the mode shows take Highlight, the rest take Mid.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            painter.fillRect(cellRect(row, column), shown(row, column)
                                                        ? palette.color(QPalette::Highlight)
                                                        : palette.color(QPalette::Mid));
    return QIcon(pixmap);
}

} // namespace

// Members are built in header order, so pCalendar exists before gcCalendar is parented to it.
// Every widget has this dialog or the frame as its Qt parent, and is deleted with the dialog.
TEventView::TEventView(EventTable& eventTable, const Clock& clockSource,
                       std::function<QString()> userNameSource, QWidget* parent)
    : QDialog(parent)
    , table(eventTable)
    , clock(clockSource)
    , userName(std::move(userNameSource))
    , pCalendar(new QFrame(this))
    , gcCalendar(new TqelCalendar(clockSource, pCalendar))
    , viewButtons(new QButtonGroup(this))
    , sbDayView(new QToolButton(this))
    , sbWeekView(new QToolButton(this))
    , sbDateView(new QToolButton(this))
    , bbEventEditor(new QPushButton(this))
    , bbCancel(new QPushButton(this))
    , asgEventsList(new QTableWidget(this)) {
    setObjectName(QStringLiteral("TEventView"));
    // Modal to no other window: the tray menu stays usable while it is open.
    setWindowModality(Qt::WindowModal);
    pCalendar->setObjectName(QStringLiteral("pCalendar"));
    gcCalendar->setObjectName(QStringLiteral("gcCalendar"));
    sbDayView->setObjectName(QStringLiteral("sbDayView"));
    sbWeekView->setObjectName(QStringLiteral("sbWeekView"));
    sbDateView->setObjectName(QStringLiteral("sbDateView"));
    bbEventEditor->setObjectName(QStringLiteral("bbEventEditor"));
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    asgEventsList->setObjectName(QStringLiteral("asgEventsList"));

    // The frame fills itself with the Base colour, so the calendar sits on the same background as
    // the list.
    pCalendar->setFrameShape(QFrame::NoFrame);
    pCalendar->setAutoFillBackground(true);
    pCalendar->setBackgroundRole(QPalette::Base);
    auto* calendarLayout = new QVBoxLayout(pCalendar);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    calendarLayout->addWidget(gcCalendar);
    // Wide enough for the longest month name in the header.
    pCalendar->setMinimumSize(QSize(280, 217).expandedTo(gcCalendar->sizeHint()));

    // Each button is paired with its mode. The mode's integer value becomes the button's id in the
    // group, and setViewMode finds the button by that id.
    const std::pair<QToolButton*, ViewMode> modeButtons[] = {{sbDayView, ViewMode::Day},
                                                             {sbWeekView, ViewMode::Week},
                                                             {sbDateView, ViewMode::DateRange}};
    // Exclusive, so checking one mode unchecks the others and only one ever shows as chosen.
    viewButtons->setExclusive(true);
    for (const auto& [button, buttonMode] : modeButtons) {
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(30, 30));
        // The glyph is drawn once, with the palette in force at construction.
        button->setIcon(viewModeGlyph(buttonMode, palette()));
        button->setMinimumSize(145, 41);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Ids are 1, 2 and 3, taken from ViewMode's values.
        viewButtons->addButton(button, static_cast<int>(buttonMode));
        // Toggled rather than clicked: a screen reader's press toggles the
        // button without a click.
        connect(button, &QToolButton::toggled, this, [this, buttonMode](bool checked) {
            // The unchecked toggle of the button being left is ignored. The mode check stops
            // re-entry when setViewMode or FormShow sets mode first and then checks the button
            // itself.
            if (checked && mode != buttonMode)
                setViewMode(buttonMode);
        });
    }

    bbEventEditor->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    bbEventEditor->setMinimumSize(145, 30);
    // Stays disabled until setEditorOpener supplies a non-empty opener.
    bbEventEditor->setEnabled(false);
    bbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bbCancel->setMinimumSize(145, 30);
    // Cancel is the default button, so Enter closes the view instead of opening the editor.
    bbCancel->setDefault(true);

    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->setSpacing(7);
    buttonColumn->addWidget(sbDayView);
    buttonColumn->addWidget(sbWeekView);
    buttonColumn->addWidget(sbDateView);
    buttonColumn->addSpacing(8);
    buttonColumn->addWidget(bbEventEditor);
    buttonColumn->addWidget(bbCancel);
    buttonColumn->addStretch(1);

    asgEventsList->setColumnCount(3);
    // Read-only, whole rows, one row at a time.
    asgEventsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    asgEventsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    asgEventsList->setSelectionMode(QAbstractItemView::SingleSelection);
    asgEventsList->setAlternatingRowColors(true);
    asgEventsList->setWordWrap(false);
    asgEventsList->verticalHeader()->hide();
    // Row height is the font's line height plus 6 px, so rows follow the font size.
    asgEventsList->verticalHeader()->setDefaultSectionSize(asgEventsList->fontMetrics().height() +
                                                           6);
    QHeaderView* header = asgEventsList->horizontalHeader();
    // Date and time columns are fixed at 70 px and the title column stretches. FillViewList later
    // widens the first two to fit their contents.
    header->setDefaultSectionSize(70);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    asgEventsList->setColumnWidth(0, 70);
    asgEventsList->setColumnWidth(1, 70);
    asgEventsList->setColumnWidth(2, 256);
    // A row can be chosen to read it, but the list is no editor: the chosen
    // row is not drawn highlighted.
    QPalette listPalette = asgEventsList->palette();
    // Only the Active and Inactive groups are changed; the Disabled group keeps its own colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        listPalette.setColor(group, QPalette::Highlight, listPalette.color(group, QPalette::Base));
        listPalette.setColor(group, QPalette::HighlightedText,
                             listPalette.color(group, QPalette::Text));
    }
    asgEventsList->setPalette(listPalette);
    asgEventsList->setMinimumSize(401, 193);

    auto* topRow = new QHBoxLayout;
    topRow->setSpacing(6);
    topRow->addWidget(pCalendar, 1);
    topRow->addLayout(buttonColumn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 5);
    layout->setSpacing(7);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(topRow);
    layout->addWidget(asgEventsList);

    // Every calendar click re-applies the mode's selection and refills the list.
    connect(gcCalendar, &TqelCalendar::clicked, this, &TEventView::gcCalendarClick);
    connect(bbEventEditor, &QPushButton::clicked, this, &TEventView::bbEventEditorClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty opener disables the button again.
void TEventView::setEditorOpener(EditorOpener opener) {
    openEditor = std::move(opener);
    bbEventEditor->setEnabled(static_cast<bool>(openEditor));
}

// Spontaneous shows come from the window system, for example when a minimized window is restored.
// Only program-triggered shows reset the view, so restoring keeps the user's mode and date.
void TEventView::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Texts are re-read at every opening, so a change of language file shows the next time the view
// opens. The calendar's messages are built from its current ones.
void TEventView::readTexts() {
    setWindowTitle(formText("CaptionText", "Esemény nézet:"));
    sbDayView->setText(formText("DayViewText", "Napi nézet"));
    sbWeekView->setText(formText("WeekViewText", "Heti nézet"));
    sbDateView->setText(formText("DateViewText", "Dátum nézet"));
    bbEventEditor->setText(formText("EventEditorText", "Esemény szerkesztő"));
    bbCancel->setText(formText("CancelText", "Visszalépés"));
    asgEventsList->setAccessibleName(windowTitle());
    gcCalendar->SetMessages(calendarMessagesFromLanguage(gcCalendar->Messages()));
    gcCalendar->SetDateFormat(calendarDateFormatFromLanguage());
}

// Sets mode before checking the Day button, so the toggled handler skips setViewMode and the list
// is filled only once, at the end. SetSelEnd makes today..today the selection the editor button
// passes.
void TEventView::FormShow() {
    readTexts();
    MarkEventDays();
    mode = ViewMode::Day;
    sbDayView->setChecked(true);
    gcCalendar->EnableTodayButton(true);
    gcCalendar->SetOption(csSelectionEnabled, false);
    const QDate today = clock.now().date();
    gcCalendar->SetCalendarDate(today);
    gcCalendar->SelectDate(today);
    gcCalendar->SetSelEnd(today);
    gcCalendar->UpdateCalendar();
    FillViewList();
}

// Marks come from the whole table, not from the range that is shown.
void TEventView::MarkEventDays() {
    gcCalendar->SetMarkedDates(eventDays(table));
    gcCalendar->UpdateCalendar();
}

// Day mode reads the calendar's current date for both ends; Week and DateRange read the selection.
void TEventView::FillViewList() {
    const bool dayMode = mode == ViewMode::Day;
    const QDate first = dayMode ? gcCalendar->CalendarDate() : gcCalendar->SelStart();
    const QDate last = dayMode ? gcCalendar->CalendarDate() : gcCalendar->SelEnd();
    // clearContents deletes the old items, and setRowCount(0) drops the rows themselves.
    asgEventsList->clearContents();
    asgEventsList->setRowCount(0);
    // Headers are set on each fill, so they follow the language texts read at opening.
    asgEventsList->setHorizontalHeaderLabels({formText("GridDateText", "Napja:"),
                                              formText("GridTimeText", "Ideje:"),
                                              formText("GridTitleText", "Esemény leírása:")});
    std::vector<EventViewRow> rows;
    try {
        // With no user-name source, an empty name is passed for title expansion.
        rows = eventViewRows(table, first, last, userName ? userName() : QString());
    } catch (const std::exception&) {
        // A list that cannot be read stays empty; the view has no message of its own.
        return;
    }
    // The loop bound comes from the row count just set, so it always matches rows.size().
    asgEventsList->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < asgEventsList->rowCount(); ++row) {
        const EventViewRow& line = rows[std::size_t(row)];
        int column = 0;
        // Columns 0, 1 and 2 take the date, time and title, in that order.
        for (const QString& text : {line.date, line.time, line.title})
            asgEventsList->setItem(row, column++, new QTableWidgetItem(text));
    }
    // Dates and times stay whole in any format; the title takes the rest.
    for (int column : {0, 1}) {
        asgEventsList->resizeColumnToContents(column);
        // Never narrower than 70 px: a date that needs 58 px keeps a 70 px column, while one that
        // needs 90 px gets 90.
        asgEventsList->setColumnWidth(column, std::max(70, asgEventsList->columnWidth(column)));
    }
}

// Sets mode before checking the button, so the toggled handler does not call back into this
// method. The Today button is offered only in day mode. gcCalendarClick then applies the new
// mode's selection and refills the list.
void TEventView::setViewMode(ViewMode newMode) {
    mode = newMode;
    viewButtons->button(static_cast<int>(newMode))->setChecked(true);
    gcCalendar->EnableTodayButton(newMode == ViewMode::Day);
    gcCalendar->setFocus();
    gcCalendarClick();
}

// Turns the calendar's current date into the selection for the mode, then redraws and refills.
void TEventView::gcCalendarClick() {
    switch (mode) {
    case ViewMode::Day:
        gcCalendar->SetOption(csSelectionEnabled, false);
        gcCalendar->SelectDate(gcCalendar->CalendarDate());
        break;
    case ViewMode::Week: {
        // The range is drawn with range selection on and then stays when it
        // goes off, so a click only picks the day whose week is shown.
        const QDate day = gcCalendar->CalendarDate();
        gcCalendar->SetOption(csSelectionEnabled, true);
        // For a Wednesday, the selection runs from the Monday two days before to the Sunday four
        // days after.
        gcCalendar->SelectDate(WeekStart(day));
        gcCalendar->SetSelEnd(WeekEnd(day));
        gcCalendar->SetOption(csSelectionEnabled, false);
        break;
    }
    case ViewMode::DateRange:
        // A left click starts a new range, a right click sets its other end.
        gcCalendar->SetOption(csSelectionEnabled, true);
        break;
    }
    // Runs for every mode, so even a DateRange click refreshes the list from the selection as it
    // now stands.
    gcCalendar->UpdateCalendar();
    FillViewList();
}

// Passes the selection ends as the editor's range; afterwards the view refreshes whether or not
// the opener threw.
void TEventView::bbEventEditorClick() {
    if (!openEditor)
        return;
    // Only std::exception is caught here; anything else goes to the caller.
    try {
        openEditor(gcCalendar->SelStart(), gcCalendar->SelEnd());
    } catch (const std::exception&) {
        // The editor reports its own failures; the view goes on.
    }
    // The editor may have changed events: marks and list follow at once.
    MarkEventDays();
    FillViewList();
}

// The returned function holds references, so both editor and view must outlive it.
TEventView::EditorOpener eventEditorOpener(TEventEditor& editor, QWidget& view) {
    return [&editor, &view](const QDate& first, const QDate& last) {
        // An editor that is already visible is brought forward with its filter, category and title
        // left untouched.
        if (editor.isVisible()) {
            editor.raise();
            editor.activateWindow();
            return;
        }
        // The flag and the filter dates are set before execModalTo and the flag is cleared once it
        // returns, so the flag is true only while this call runs.
        editor.OpenedFromEventView = true;
        editor.FilterDateStart = first;
        editor.FilterDateEnd = last;
        // Index -1 leaves no category chosen.
        editor.cbCategory->setCurrentIndex(-1);
        editor.meTitle->clear();
        execModalTo(editor, view);
        editor.OpenedFromEventView = false;
    };
}
