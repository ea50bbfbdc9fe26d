#pragma once

#include <QDate>
#include <QDialog>

#include <functional>
#include <vector>

class Clock;
class EventTable;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TEvent;
class TGetDate;
struct EventRecord;

// The event editor: lists the events of the event table, filters them by
// category, date range and words of the title, and adds, changes and
// deletes them through the event dialog. It works on the table's own filter,
// sort order and cursor; its title search is the table's record filter.
class TEventEditor : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // The user's name for "$USERNAME" in the list.
        std::function<QString()> userName{};
        // Asks for the password when editing events is protected; true when
        // the action may go on.
        std::function<bool()> editingAllowed{};
    };

    TEventEditor(EventTable& table, const Clock& clock, TEvent& eventDialog, TGetDate& datePicker,
                 Hooks hooks, QWidget* parent = nullptr);
    ~TEventEditor() override;

    // The filter values other windows set before opening the editor.
    QDate FilterDateStart;
    QDate FilterDateEnd;
    bool OpenedFromEventView = false;
    QString TitleSearchText;

    // Export and Import join the editor through these; until a handler is
    // given, their buttons stay disabled.
    void setExportHandler(std::function<void()> handler);
    void setImportHandler(std::function<void()> handler);

    void FillEventsList();
    void ApplyFilter();
    void RefreshFilterLists();
    void SetDefaultDateRange();
    void ShowDateRange();
    // The table's per-record filter: the title search.
    bool cdsDataBaseFilterRecord(const EventRecord& record) const;

    void bbNewRecordClick();
    void bbModifyRecordClick();
    void bbDeleteRecordClick();

    QCheckBox* cbStraining;
    QComboBox* cbCategory;
    QToolButton* sbDateStart;
    QLineEdit* meDate;
    QToolButton* sbDateEnd;
    QLineEdit* meTitle;
    QTableWidget* asgEventsList;
    QPushButton* bbNewRecord;
    QPushButton* bbModifyRecord;
    QPushButton* bbDeleteRecord;
    QPushButton* bbExport;
    QPushButton* bbImport;
    QPushButton* bbCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void setTexts();
    void cbStrainingClick();
    void asgEventsListSelectionChanged();
    void asgEventsListDblClick();
    void meDateKeyUp();
    void meDateExit();
    void eTitleKeyUp();
    void pickRangeEnd(QDate& end);
    void DeleteEvents(const std::vector<qint64>& ids);
    void showEventDialog(qint64 target);
    void resetFilterAfterFailure();
    std::vector<int> selectedRows() const;
    qint64 idOfRow(int row);
    QString allText() const;
    void updateExportState();

    EventTable& table;
    const Clock& clock;
    TEvent& eventDialog;
    TGetDate& datePicker;
    Hooks hooks;
    std::function<void()> exportHandler;
    std::function<void()> importHandler;
    bool applyingFilter = false;

    QLabel* lStraining;
    QLabel* lCategory;
    QLabel* lDate;
    QLabel* lTitle;
};
