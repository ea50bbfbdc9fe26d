/*
 * Runs the event editor window: a list of the event table's records that can be filtered, with
 * buttons that add, change and delete records through the shared TEvent dialog. Filtering has two
 * parts: eventFilterExpression turns the category, the cbStraining box and the date range into the
 * table's filter expression, and a callback installed in the constructor tests each record's title
 * against TitleSearchText. Each opening runs FormShow, which applies the filter, rebuilds the
 * category list and fills the grid by walking the table from first to eof. While the event dialog
 * runs, SuspendedFilter switches the table's filtering off. Afterwards RefreshFilterLists rebuilds
 * the lists and keeps the user's filter settings, and the applyingFilter flag stops refiltering in
 * the middle of that rebuild.
 */
#include "browse/event_editor.h"

#include "browse/date_picker.h"
#include "browse/event_dialog.h"
#include "browse/event_filter.h"
#include "browse/event_form.h"
#include "browse/picture_buttons.h"
#include "platform/clock.h"
#include "settings/accessible_name.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/modal_dialog.h"
#include "settings/regional_formats.h"
#include "settings/window_placement.h"
#include "store/event_table.h"
#include "store/title_display.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

const QString section = QStringLiteral("EVENTEDITOR FORM");

// Looks the key up in the EVENTEDITOR FORM section of the language file, with the UTF-8 default as
// fallback.
QString editorText(const char* key, const char* defaultText) {
    return languageText(section, QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The list's colours: two bands and the selection.
const QColor bandColor(0xE4, 0xE4, 0xCD);
const QColor alternateBandColor(0xEE, 0xEE, 0xDF);
const QColor selectionColor(0xB6, 0xCA, 0xEA);
// The fixed row height of the grid, in pixels.
constexpr int rowHeight = 21;

// The table's filter expression and switch, put back when the scope ends.
class SuspendedFilter {
public:
    // Saves both the expression and the on/off state, then switches filtering off while keeping
    // the expression.
    explicit SuspendedFilter(EventTable& eventTable)
        : table(eventTable)
        , expression(eventTable.filter())
        , filtered(eventTable.isFiltered()) {
        table.setFiltered(false);
    }
    // setFilter may throw, and an exception must not leave a destructor, so it is caught here. The
    // on/off state is restored either way.
    ~SuspendedFilter() {
        try {
            table.setFilter(expression);
        } catch (const std::exception&) {
            // The expression was in force before, so it still parses.
        }
        table.setFiltered(filtered);
    }
    // Not copyable, so the saved filter is restored exactly once.
    SuspendedFilter(const SuspendedFilter&) = delete;
    SuspendedFilter& operator=(const SuspendedFilter&) = delete;

private:
    EventTable& table;
    QString expression;
    bool filtered;
};

} // namespace

TEventEditor::TEventEditor(EventTable& eventTable, const Clock& editorClock, TEvent& dialog,
                           TGetDate& picker, Hooks editorHooks, QWidget* parent)
    : QDialog(parent)
    , cbStraining(named(new QCheckBox(this), "cbStraining"))
    , cbCategory(named(new QComboBox(this), "cbCategory"))
    , sbDateStart(named(new QToolButton(this), "sbDateStart"))
    , meDate(named(new QLineEdit(this), "meDate"))
    , sbDateEnd(named(new QToolButton(this), "sbDateEnd"))
    , meTitle(named(new QLineEdit(this), "meTitle"))
    , asgEventsList(named(new QTableWidget(this), "asgEventsList"))
    , bbNewRecord(named(new QPushButton(this), "bbNewRecord"))
    , bbModifyRecord(named(new QPushButton(this), "bbModifyRecord"))
    , bbDeleteRecord(named(new QPushButton(this), "bbDeleteRecord"))
    , bbExport(named(new QPushButton(this), "bbExport"))
    , bbImport(named(new QPushButton(this), "bbImport"))
    , bbCancel(named(new QPushButton(this), "bbCancel"))
    , table(eventTable)
    , clock(editorClock)
    , eventDialog(dialog)
    , datePicker(picker)
    , hooks(std::move(editorHooks))
    , lStraining(named(new QLabel(this), "lStraining"))
    , lCategory(named(new QLabel(this), "lCategory"))
    , lDate(named(new QLabel(this), "lDate"))
    , lTitle(named(new QLabel(this), "lTitle")) {
    setObjectName(QStringLiteral("TEventEditor"));
    // Modal to no other window: the tray menu stays usable while it is open.
    setWindowModality(Qt::WindowModal);
    // Removes the context-help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    cbCategory->setMinimumContentsLength(14);
    cbCategory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (QToolButton* button : {sbDateStart, sbDateEnd}) {
        button->setIcon(calendarIcon());
        button->setFocusPolicy(Qt::NoFocus);
    }
    meDate->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00 - 0000.00.00")) + 16);

    // Three columns: date, time and the title on one line. Rows are selected whole, and a
    // contiguous selection allows deleting several records at once.
    asgEventsList->setColumnCount(3);
    asgEventsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    asgEventsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    asgEventsList->setSelectionMode(QAbstractItemView::ContiguousSelection);
    asgEventsList->setAlternatingRowColors(true);
    asgEventsList->setShowGrid(true);
    asgEventsList->setGridStyle(Qt::SolidLine);
    asgEventsList->setWordWrap(false);
    asgEventsList->verticalHeader()->hide();
    asgEventsList->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Rows keep rowHeight and cannot be resized by the user. The last column stretches to fill the
    // width.
    asgEventsList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = asgEventsList->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    QFont headerFont = header->font();
    headerFont.setBold(true);
    header->setFont(headerFont);
    // The date and time columns fit their texts at any font and scale.
    const QFontMetrics cellMetrics = asgEventsList->fontMetrics();
    // Each column is at least 80 or 59 pixels wide, and wider when the sample text plus 12 pixels
    // needs more room at the current font.
    asgEventsList->setColumnWidth(
        0, std::max(80, cellMetrics.horizontalAdvance(QStringLiteral("0000.00.00")) + 12));
    asgEventsList->setColumnWidth(
        1, std::max(59, cellMetrics.horizontalAdvance(QStringLiteral("00:00:00")) + 12));
    asgEventsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    asgEventsList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = asgEventsList->palette();
    // The colours are set for both the active and the inactive group, so the list keeps its bands
    // when the window loses focus. The disabled group keeps the style's colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, bandColor);
        colours.setColor(group, QPalette::AlternateBase, alternateBandColor);
        colours.setColor(group, QPalette::Highlight, selectionColor);
        colours.setColor(group, QPalette::HighlightedText, Qt::black);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    asgEventsList->setPalette(colours);
    asgEventsList->setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));

    const auto icon = [this](QStyle::StandardPixmap pixmap) {
        return style()->standardIcon(pixmap, nullptr, this);
    };
    bbNewRecord->setIcon(icon(QStyle::SP_FileIcon));
    bbModifyRecord->setIcon(icon(QStyle::SP_FileDialogDetailedView));
    bbDeleteRecord->setIcon(icon(QStyle::SP_TrashIcon));
    bbExport->setIcon(icon(QStyle::SP_DialogSaveButton));
    bbImport->setIcon(icon(QStyle::SP_DialogOpenButton));
    bbCancel->setIcon(icon(QStyle::SP_DialogCloseButton));
    // Export and import stay off until their handlers are set.
    bbExport->setEnabled(false);
    bbImport->setEnabled(false);

    auto* filters = new QGridLayout;
    filters->addWidget(lStraining, 0, 0);
    filters->addWidget(cbStraining, 1, 0, Qt::AlignHCenter);
    filters->addWidget(lCategory, 0, 1);
    filters->addWidget(cbCategory, 1, 1);
    filters->addWidget(lDate, 0, 2);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(2);
    dateRow->addWidget(sbDateStart);
    dateRow->addWidget(meDate, 1);
    dateRow->addWidget(sbDateEnd);
    filters->addLayout(dateRow, 1, 2);
    filters->addWidget(lTitle, 0, 3);
    filters->addWidget(meTitle, 1, 3);
    filters->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {bbNewRecord, bbModifyRecord, bbDeleteRecord, bbExport, bbImport, bbCancel}) {
        // With auto-default off, Enter in a filter field presses no button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(asgEventsList, 1);
    layout->addLayout(buttons);
    // The window opens at its size hint, but never smaller than 529 by 314.
    resize(sizeHint().expandedTo(QSize(529, 314)));

    // The Tab order starts at the buttons, wraps round to the filter fields and ends on the grid.
    setTabOrder(bbNewRecord, bbModifyRecord);
    setTabOrder(bbModifyRecord, bbDeleteRecord);
    setTabOrder(bbDeleteRecord, bbExport);
    setTabOrder(bbExport, bbImport);
    setTabOrder(bbImport, bbCancel);
    setTabOrder(bbCancel, cbStraining);
    setTabOrder(cbStraining, cbCategory);
    setTabOrder(cbCategory, meDate);
    setTabOrder(meDate, meTitle);
    setTabOrder(meTitle, asgEventsList);

    connect(cbStraining, &QCheckBox::toggled, this, &TEventEditor::cbStrainingClick);
    connect(cbCategory, &QComboBox::currentIndexChanged, this, &TEventEditor::ApplyFilter);
    // Each lambda passes a reference to one end of the range, and pickRangeEnd writes the picked
    // date into it.
    connect(sbDateStart, &QToolButton::clicked, this, [this] { pickRangeEnd(FilterDateStart); });
    connect(sbDateEnd, &QToolButton::clicked, this, [this] { pickRangeEnd(FilterDateEnd); });
    // textEdited fires only for user typing, so setText calls in this class never trigger a live
    // refilter.
    connect(meDate, &QLineEdit::textEdited, this, &TEventEditor::meDateKeyUp);
    connect(meDate, &QLineEdit::editingFinished, this, &TEventEditor::meDateExit);
    connect(meTitle, &QLineEdit::textEdited, this, &TEventEditor::eTitleKeyUp);
    connect(asgEventsList, &QTableWidget::itemSelectionChanged, this,
            &TEventEditor::asgEventsListSelectionChanged);
    connect(asgEventsList, &QTableWidget::cellDoubleClicked, this,
            &TEventEditor::asgEventsListDblClick);
    connect(bbNewRecord, &QPushButton::clicked, this, &TEventEditor::bbNewRecordClick);
    connect(bbModifyRecord, &QPushButton::clicked, this, &TEventEditor::bbModifyRecordClick);
    connect(bbDeleteRecord, &QPushButton::clicked, this, &TEventEditor::bbDeleteRecordClick);
    connect(bbExport, &QPushButton::clicked, this, [this] {
        if (exportHandler)
            exportHandler();
    });
    connect(bbImport, &QPushButton::clicked, this, [this] {
        if (importHandler)
            importHandler();
    });
    connect(bbCancel, &QPushButton::clicked, this, &TEventEditor::reject);

    // The range starts at defaultDateRange for today. The callback captures this, and the
    // destructor removes it, so the table never calls into a destroyed editor.
    const auto [start, end] = defaultDateRange(clock.now().date());
    FilterDateStart = start;
    FilterDateEnd = end;
    table.setFilterCallback(
        [this](const EventRecord& record) { return cdsDataBaseFilterRecord(record); });
}

TEventEditor::~TEventEditor() {
    table.setFilterCallback({});
}

// Export is enabled only with a handler, an active table and a totalCount above zero, and this is
// rechecked whenever the lists are refreshed.
void TEventEditor::setExportHandler(std::function<void()> handler) {
    exportHandler = std::move(handler);
    updateExportState();
}

void TEventEditor::setImportHandler(std::function<void()> handler) {
    importHandler = std::move(handler);
    bbImport->setEnabled(bool(importHandler));
}

void TEventEditor::updateExportState() {
    bbExport->setEnabled(exportHandler && table.isActive() && table.totalCount() > 0);
}

// This text is both a list item of cbCategory and the value that eventFilterExpression compares
// against to mean no category filter.
QString TEventEditor::allText() const {
    return editorText("AllText", "Mindegy");
}

// FormShow fills everything before the first paint. The New button takes the focus.
void TEventEditor::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
    centreOnScreen(*this);
    bbNewRecord->setFocus();
}

void TEventEditor::setTexts() {
    setWindowTitle(editorText("CaptionText", "Esemény szerkesztő"));
    lStraining->setText(editorText("StrainingText", "Szűrés:"));
    lCategory->setText(editorText("CategoryText", "Kategória:"));
    lDate->setText(editorText("DateText", "Dátum:"));
    lTitle->setText(editorText("TitleText", "Esemény leírása:"));
    bbImport->setText(editorText("ImportButton", "Import"));
    bbExport->setText(editorText("ExportButton", "Export"));
    bbNewRecord->setText(editorText("NewButton", "Hozzáad"));
    bbModifyRecord->setText(editorText("ModifyButton", "Módosít"));
    bbDeleteRecord->setText(editorText("DeleteButton", "Töröl"));
    bbCancel->setText(editorText("CancelButton", "Bezár"));
    nameAfterLabel(*cbStraining, *lStraining);
    nameAfterLabel(*cbCategory, *lCategory);
    nameAfterLabel(*meDate, *lDate);
    nameAfterLabel(*meTitle, *lTitle);
    sbDateStart->setAccessibleName(editorText("DateStartButtonName", "Kezdő dátum"));
    sbDateStart->setToolTip(sbDateStart->accessibleName());
    sbDateEnd->setAccessibleName(editorText("DateEndButtonName", "Záró dátum"));
    sbDateEnd->setToolTip(sbDateEnd->accessibleName());
    asgEventsList->setAccessibleName(editorText("EventListName", "Események"));
}

// The box is ticked with signals blocked, so cbStrainingClick does not run; it could untick again
// over an empty list. Unless the editor was opened from the event view, the title, date range and
// row buttons are reset.
void TEventEditor::FormShow() {
    setTexts();
    meDate->setInputMask(dateRangeInputMask(regionalFormats().dateSeparator));
    {
        const QSignalBlocker blocker(cbStraining);
        cbStraining->setChecked(true);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{cbCategory, sbDateStart, meDate, sbDateEnd, meTitle})
        control->setEnabled(true);
    if (!OpenedFromEventView) {
        bbModifyRecord->setEnabled(false);
        bbDeleteRecord->setEnabled(false);
        meTitle->clear();
        SetDefaultDateRange();
    }
    ApplyFilter();
    RefreshFilterLists();
    ShowDateRange();
    FillEventsList();
}

// Signals are blocked so the selection changes made while filling do not run the handler. The
// handler is called once at the end instead.
void TEventEditor::FillEventsList() {
    const QSignalBlocker blocker(asgEventsList);
    asgEventsList->clearContents();
    asgEventsList->setHorizontalHeaderLabels({editorText("GridDateText", "Napja"),
                                              editorText("GridTimeText", "Ideje"),
                                              editorText("GridTitleText", "Esemény leírása")});
    // An inactive table gives an empty grid and disabled row buttons.
    if (!table.isActive()) {
        asgEventsList->setRowCount(0);
        asgEventsListSelectionChanged();
        return;
    }
    // The row of the table's current record starts selected, as in a grid
    // that follows the cursor.
    const int currentRow = std::max(table.position(), 0);
    try {
        asgEventsList->setRowCount(table.recordCount());
        // Without a userName hook, titleOnOneLine gets an empty name.
        const QString userName = hooks.userName ? hooks.userName() : QString();
        int row = 0;
        // The loop moves the table's cursor. Row numbers equal table positions, which idOfRow
        // relies on.
        for (table.first(); !table.eof(); table.next(), ++row) {
            const EventRecord& record = table.current();
            asgEventsList->setItem(row, 0, new QTableWidgetItem(formatShortDate(record.date)));
            asgEventsList->setItem(row, 1, new QTableWidgetItem(formatLongTime(record.time)));
            asgEventsList->setItem(row, 2,
                                   new QTableWidgetItem(titleOnOneLine(record.title, record.date,
                                                                       record.time, userName)));
        }
    } catch (const std::exception&) {
        // The list shows what was filled.
    }
    // If the list shrank below the old position, no row is selected and the cursor stays wherever
    // the loop left it.
    if (currentRow < asgEventsList->rowCount()) {
        table.moveTo(currentRow);
        asgEventsList->selectRow(currentRow);
    }
    asgEventsListSelectionChanged();
}

// Returns at once while RefreshFilterLists is rebuilding. TitleSearchText is updated even when the
// box is unticked, so the callback always sees the current text.
void TEventEditor::ApplyFilter() {
    if (applyingFilter)
        return;
    const QString expression =
        eventFilterExpression(cbCategory->currentText(), allText(), categoryDisplayNames(),
                              cbStraining->isChecked(), FilterDateStart, FilterDateEnd);
    TitleSearchText = meTitle->text();
    if (cbStraining->isChecked() && table.isActive()) {
        try {
            table.setFilter(expression);
            table.setFiltered(true);
            // refresh re-runs the filter, including the title callback, over the table.
            table.refresh();
        } catch (const std::exception&) {
            resetFilterAfterFailure();
            return;
        }
    }
    FillEventsList();
}

// Signals are blocked while the category goes back to the "all" entry, so ApplyFilter does not run
// again with the bad settings. The expression is emptied, but the on/off state stays as it was.
void TEventEditor::resetFilterAfterFailure() {
    showErrorMessage(QStringLiteral("WrongFilter"), QStringLiteral("Nem jók a beállított szűrők!"));
    {
        const QSignalBlocker blocker(cbCategory);
        cbCategory->setCurrentIndex(cbCategory->findText(allText()));
    }
    SetDefaultDateRange();
    ShowDateRange();
    meTitle->clear();
    table.setFilter(QString());
    TitleSearchText.clear();
    table.refresh();
    FillEventsList();
}

// Called by the table for each record while filtering, alongside the filter expression.
bool TEventEditor::cdsDataBaseFilterRecord(const EventRecord& record) const {
    return titleSearchAccepts(TitleSearchText, record.title);
}

// Saves the filter settings, then unticks the box. With applyingFilter set, cbStrainingClick only
// disables the controls and clears the table's filter, so the categories are gathered from all
// records. Re-ticking at the end enables the controls but does not refilter. The single
// ApplyFilter after the flag is cleared does the work once.
void TEventEditor::RefreshFilterLists() {
    const bool wasTicked = cbStraining->isChecked();
    const QString category = cbCategory->currentText();
    const QString dateText = meDate->displayText();
    const QDate start = FilterDateStart;
    const QDate end = FilterDateEnd;
    const QString title = meTitle->text();
    applyingFilter = true;
    if (wasTicked)
        cbStraining->setChecked(false);

    {
        const QSignalBlocker blocker(cbCategory);
        cbCategory->clear();
        QStringList names{allText()};
        if (table.isActive()) {
            const QStringList displayNames = categoryDisplayNames();
            for (const EventRecord& record : table.allRecords()) {
                // Names are compared exactly here, and the "all" entry sorts in with the rest.
                const QString name = categoryDisplayName(record.category, displayNames);
                if (!names.contains(name))
                    names.append(name);
            }
        }
        std::sort(names.begin(), names.end(), [](const QString& left, const QString& right) {
            return QString::localeAwareCompare(left, right) < 0;
        });
        cbCategory->addItems(names);
        cbCategory->setCurrentIndex(cbCategory->findText(allText()));
    }
    // With the box unticked, these defaults stay in force: the "all" category and the default
    // range.
    SetDefaultDateRange();
    ShowDateRange();
    updateExportState();

    if (wasTicked) {
        const QSignalBlocker blocker(cbCategory);
        // If the saved category is gone, for example after its last record was deleted, the "all"
        // entry is chosen instead.
        const int kept = cbCategory->findText(category);
        cbCategory->setCurrentIndex(kept >= 0 ? kept : cbCategory->findText(allText()));
        // setText does not emit textEdited, so the restored range text triggers no parse here.
        meDate->setText(dateText);
        FilterDateStart = start;
        FilterDateEnd = end;
        meTitle->setText(title);
        cbStraining->setChecked(true);
    }
    applyingFilter = false;
    ApplyFilter();
    if (table.isActive()) {
        // Sorts the table by date, time and title, then puts the cursor on the first record.
        table.setSortFields(QStringLiteral("Date;Time;Title"));
        table.first();
    }
}

void TEventEditor::SetDefaultDateRange() {
    const auto [start, end] = defaultDateRange(clock.now().date());
    FilterDateStart = start;
    FilterDateEnd = end;
}

void TEventEditor::ShowDateRange() {
    // Keeps the start at or before the end. If the end is picked before the start, the two are
    // swapped.
    if (FilterDateEnd < FilterDateStart)
        std::swap(FilterDateStart, FilterDateEnd);
    meDate->setText(dateRangeText(FilterDateStart, FilterDateEnd));
}

void TEventEditor::cbStrainingClick() {
    const std::initializer_list<QWidget*> controls{cbCategory, sbDateStart, meDate, sbDateEnd,
                                                   meTitle};
    if (cbStraining->isChecked()) {
        // A user cannot switch the filter on over an empty list; the
        // editor's own restoring of the filter always can.
        if (!applyingFilter && selectedRows().empty()) {
            const QSignalBlocker blocker(cbStraining);
            cbStraining->setChecked(false);
            return;
        }
        for (QWidget* control : controls)
            control->setEnabled(true);
        ApplyFilter();
    } else {
        // Unticking disables the filter controls and clears both the table's filter expression and
        // its on switch.
        for (QWidget* control : controls)
            control->setEnabled(false);
        if (table.isActive()) {
            table.setFiltered(false);
            table.setFilter(QString());
        }
    }
    // During RefreshFilterLists the grid is filled once at the end, so it is not filled here.
    if (!applyingFilter)
        FillEventsList();
}

// selectedIndexes gives one index per cell, three per row. The set removes the duplicates and
// sorts the rows in ascending order.
std::vector<int> TEventEditor::selectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : asgEventsList->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    return {rows.begin(), rows.end()};
}

void TEventEditor::asgEventsListSelectionChanged() {
    const std::size_t selected = selectedRows().size();
    const bool hasRecords = table.isActive() && table.recordCount() > 0;
    // Modify needs exactly one selected row. Delete takes one or more.
    bbModifyRecord->setEnabled(hasRecords && selected == 1);
    bbDeleteRecord->setEnabled(hasRecords && selected >= 1);
}

void TEventEditor::asgEventsListDblClick() {
    if (selectedRows().size() == 1)
        bbModifyRecordClick();
}

// Moves the table's cursor to the row and returns 0 when that position cannot be reached.
qint64 TEventEditor::idOfRow(int row) {
    if (!table.moveTo(row))
        return 0;
    return table.current().id;
}

void TEventEditor::showEventDialog(qint64 target) {
    // If the dialog is already open, it is brought to the front rather than run a second time.
    if (eventDialog.isVisible()) {
        eventDialog.raise();
        eventDialog.activateWindow();
        return;
    }
    eventDialog.setEditTarget(target);
    execModalTo(eventDialog, *this);
}

void TEventEditor::bbNewRecordClick() {
    // The editingAllowed hook is consulted only when the dialog is not already open.
    if (!eventDialog.isVisible() && hooks.editingAllowed && !hooks.editingAllowed())
        return;
    {
        // The braces restore the filter when the dialog closes, before the lists are rebuilt.
        const SuspendedFilter suspended(table);
        showEventDialog(TEvent::newEventTarget);
    }
    RefreshFilterLists();
    FillEventsList();
}

void TEventEditor::bbModifyRecordClick() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    if (!eventDialog.isVisible() && hooks.editingAllowed && !hooks.editingAllowed())
        return;
    // The ID is read before the filter is suspended, because row numbers refer to the filtered
    // list.
    const qint64 id = idOfRow(rows.front());
    {
        const SuspendedFilter suspended(table);
        showEventDialog(id);
    }
    RefreshFilterLists();
    // Moves the cursor back to the edited record, so FillEventsList selects its row.
    table.locateById(id);
    FillEventsList();
}

void TEventEditor::bbDeleteRecordClick() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    if (hooks.editingAllowed && !hooks.editingAllowed())
        return;
    if (!askQuestion(editorText("DeleteQuest", "Biztos, hogy törlöd az esemény(eke)t?")))
        return;
    // All IDs are collected before any deletion, because deleting shifts positions. With rows 2
    // and 3 selected, deleting row 2 first would make the old row 3 become row 2.
    std::vector<qint64> ids;
    for (const int row : rows)
        ids.push_back(idOfRow(row));
    DeleteEvents(ids);
    asgEventsListSelectionChanged();
    RefreshFilterLists();
}

void TEventEditor::DeleteEvents(const std::vector<qint64>& ids) {
    // Every deletion is written to the file as it happens; one that fails is
    // reported with its place in the list and the others go on.
    for (std::size_t place = 0; place < ids.size(); ++place) {
        // IDs that are no longer found are skipped. This includes 0 from a row idOfRow could not
        // reach.
        if (table.locateById(ids[place]) < 0)
            continue;
        try {
            table.deleteCurrent();
        } catch (const std::exception&) {
            showErrorMessage(QStringLiteral("RecordDelete"),
                             QStringLiteral("Nem sikerült törölni a rekordot!"),
                             QString::number(place));
        }
    }
}

// The picker opens on the chosen end and writes its choice back through the reference. The range
// is then reordered if needed and the filter applied.
void TEventEditor::pickRangeEnd(QDate& end) {
    datePicker.SetPickedDate(end);
    if (table.isActive())
        datePicker.SetEventDates(eventDates(table));
    execModalTo(datePicker, *this);
    end = datePicker.PickedDate();
    ShowDateRange();
    ApplyFilter();
}

// A range that does not parse yet, as while typing, is ignored. Swapping the ends waits until the
// field is left.
void TEventEditor::meDateKeyUp() {
    const auto range = parseDateRange(meDate->displayText());
    if (!range)
        return;
    FilterDateStart = range->first;
    FilterDateEnd = range->second;
    ApplyFilter();
}

void TEventEditor::meDateExit() {
    ShowDateRange();
    ApplyFilter();
}

// Filtering is switched off first. ApplyFilter switches it on again, with the new title text, when
// the box is ticked.
void TEventEditor::eTitleKeyUp() {
    if (table.isActive())
        table.setFiltered(false);
    ApplyFilter();
}
