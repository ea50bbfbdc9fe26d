/*
 * Tests the event editor window against a real event table file in a temporary folder, with a fake
 * clock fixed at 2026-05-05 10:00. Each test writes its records to the file and opens the table.
 * It then builds the date picker, the event dialog and the editor in that order, because each
 * constructor is handed the objects built before it; cleanup tears them down in reverse. The tests
 * cover the editor's opening state, category filtering, title search, deleting a block of rows and
 * an empty table. They work through the editor's public widgets, and a MessageRecorder captures
 * message box texts and supplies the answers.
 */
#include "browse/date_picker.h"
#include "browse/event_dialog.h"
#include "browse/event_editor.h"
#include "store/event_table.h"
#include "support/fake_clock.h"
#include "support/message_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Fixed "now" for every test; the editor's default date range runs from this date to the same day
// a year later, as opening checks with "2026.05.05 - 2027.05.05".
const QDateTime present(QDate(2026, 5, 5), QTime(10, 0));

// Builds a record in which only id, title, category and date vary; time 18:00, repeat, importance,
// delete time and admonish fields are the same for all, and originalDate and originalTime copy the
// date and time.
EventRecord event(qint64 id, const QString& title, const QString& category, const QDate& date) {
    EventRecord record;
    record.id = id;
    record.title = title;
    record.category = category;
    record.date = date;
    record.time = QTime(18, 0);
    record.repeatDayNr = 1;
    record.important = true;
    record.deleteTime = 15;
    record.admonishDate = present.date();
    record.admonishTime = QTime(9, 0);
    record.originalDate = date;
    record.originalTime = record.time;
    return record;
}

// Five events fall inside the default range in ascending date order; id 6 lies a year before
// present, so the date range drops it. Categories cover the code "0", a user category used twice,
// one with an apostrophe, and the code "3".
std::vector<EventRecord> sampleEvents() {
    return {
        event(1, QStringLiteral("Mozi este"), QStringLiteral("0"), QDate(2026, 5, 10)),
        event(2, QStringLiteral("Metszés"), QStringLiteral("Kert"), QDate(2026, 5, 11)),
        event(3, QStringLiteral("Locsolás"), QStringLiteral("Kert"), QDate(2026, 5, 12)),
        event(4, QStringLiteral("Anna születésnapja"), QStringLiteral("Anna's"),
              QDate(2026, 5, 13)),
        event(5, QStringLiteral("Ebéd"), QStringLiteral("3"), QDate(2026, 5, 14)),
        event(6, QStringLiteral("Tavalyi"), QStringLiteral("0"), QDate(2025, 5, 14)),
    };
}

} // namespace

class EventEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opening();
    void categoryFilter_data();
    void categoryFilter();
    void titleSearchFiltersTheList();
    void deletingABlockOfRows();
    void emptyTableOffersNothingToChange();

private:
    void makeEditor(const std::vector<EventRecord>& records);
    QStringList listedTitles() const;

    // Replaced by each init, so every test writes database.dat into a fresh directory.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<EventTable> table;
    std::unique_ptr<TGetDate> picker;
    std::unique_ptr<TEvent> dialog;
    std::unique_ptr<TEventEditor> editor;
};

void EventEditorTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    clock = std::make_unique<FakeClock>(present);
}

// The editor goes first, then the dialog and picker, then the table: each is torn down before the
// objects it was built from.
void EventEditorTest::cleanup() {
    editor.reset();
    dialog.reset();
    picker.reset();
    table.reset();
}

// Writes the records to database.dat and opens that file, so the editor reads what is on disk
// rather than an in-memory list.
void EventEditorTest::makeEditor(const std::vector<EventRecord>& records) {
    const QString path = folder->filePath(QStringLiteral("database.dat"));
    EventTable::createFile(path, records);
    table = std::make_unique<EventTable>();
    table->open(path);
    picker = std::make_unique<TGetDate>(*clock, QString());
    dialog = std::make_unique<TEvent>(*table, *clock, *picker, TEvent::Hooks{});
    editor =
        std::make_unique<TEventEditor>(*table, *clock, *dialog, *picker, TEventEditor::Hooks{});
    editor->setExportHandler([] {});
    editor->show();
}

// Column 2 holds the title; opening shows that column 0 holds the date and column 1 the time.
QStringList EventEditorTest::listedTitles() const {
    QStringList titles;
    for (int row = 0; row < editor->asgEventsList->rowCount(); ++row)
        titles.append(editor->asgEventsList->item(row, 2)->text());
    return titles;
}

void EventEditorTest::opening() {
    makeEditor(sampleEvents());
    // With cbStraining ticked the date range in meDate takes part in the filter, which is why id 6
    // from 2025 is missing from the list below.
    QVERIFY(editor->cbStraining->isChecked());
    QVERIFY(editor->cbCategory->isEnabled());
    QCOMPARE(editor->cbCategory->currentText(), QStringLiteral("Mindegy"));
    QCOMPARE(editor->meDate->text(), QStringLiteral("2026.05.05 - 2027.05.05"));
    // Last year's event lies outside the range; the rest in date order.
    QCOMPARE(listedTitles(),
             (QStringList{"Mozi este", "Metszés", "Locsolás", "Anna születésnapja", "Ebéd"}));
    // Dates are shown as yyyy.MM.dd and times with seconds; 18:00 comes from the time that event()
    // sets.
    QCOMPARE(editor->asgEventsList->item(0, 0)->text(), QStringLiteral("2026.05.10"));
    QCOMPARE(editor->asgEventsList->item(0, 1)->text(), QStringLiteral("18:00:00"));
    QVERIFY(editor->bbExport->isEnabled());
    QVERIFY(editor->bbModifyRecord->isEnabled());
}

// filterStart is only the category clause of the table filter; a built-in name such as "Család"
// becomes its code '0', a user category is quoted as typed, and its apostrophe is doubled, so
// "Anna's" becomes 'Anna''s'.
void EventEditorTest::categoryFilter_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("filterStart");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("built-in name filters with its code")
        << "Család"
        << "([Category] = '0')" << QStringList{"Mozi este"};
    QTest::newRow("user category") << "Kert"
                                   << "([Category] = 'Kert')" << QStringList{"Metszés", "Locsolás"};
    QTest::newRow("user category with a quote")
        << "Anna's"
        << "([Category] = 'Anna''s')" << QStringList{"Anna születésnapja"};
}

// For each row, the category must be offered in the combo box, choosing it must raise no message,
// and the list must narrow to the matching events inside the date range.
void EventEditorTest::categoryFilter() {
    QFETCH(QString, category);
    QFETCH(QString, filterStart);
    QFETCH(QStringList, titles);

    MessageRecorder messages;
    makeEditor(sampleEvents());
    QStringList offered;
    for (int index = 0; index < editor->cbCategory->count(); ++index)
        offered.append(editor->cbCategory->itemText(index));
    // Exactly one entry, even though "Kert" sits on two records and "Család" exists both as a
    // built-in name and through the code "0".
    QCOMPARE(offered.count(category), 1);

    editor->cbCategory->setCurrentIndex(editor->cbCategory->findText(category));
    // An empty list of messages shows that the quote in "Anna's" reaches the filter without any
    // error box.
    QCOMPARE(messages.texts(), QStringList());
    // startsWith rather than equality, because with cbStraining ticked a date clause follows the
    // category clause, as eventFilterExpression in tst_event_filter shows.
    QVERIFY2(table->filter().startsWith(filterStart), qPrintable(table->filter()));
    QCOMPARE(listedTitles(), titles);
}

// The semicolon separates two terms and case is ignored: "MOZI" matches "Mozi este" and "locs"
// matches "Locsolás"; TitleSearchText keeps the text exactly as typed.
void EventEditorTest::titleSearchFiltersTheList() {
    makeEditor(sampleEvents());
    QTest::keyClicks(editor->meTitle, QStringLiteral("MOZI;locs"));
    QCOMPARE(editor->TitleSearchText, QStringLiteral("MOZI;locs"));
    QCOMPARE(listedTitles(), (QStringList{"Mozi este", "Locsolás"}));
}

void EventEditorTest::deletingABlockOfRows() {
    MessageRecorder messages;
    messages.answers = {MsgResult::Yes};
    makeEditor(sampleEvents());
    QTableWidget* list = editor->asgEventsList;
    // The current cell at row 1 ("Metszés") is the anchor; the shift-click on row 3 extends the
    // selection to rows 1–3, which are ids 2, 3 and 4.
    list->setCurrentCell(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      list->visualRect(list->model()->index(3, 0)).center());
    QVERIFY(editor->bbDeleteRecord->isEnabled());
    // With more than one row selected, Modify is off while Delete stays on.
    QVERIFY(!editor->bbModifyRecord->isEnabled());
    editor->bbDeleteRecord->click();

    QCOMPARE(messages.texts(), QStringList{"Biztos, hogy törlöd az esemény(eke)t?"});
    QCOMPARE(listedTitles(), (QStringList{"Mozi este", "Ebéd"}));
    EventTable reopened;
    reopened.open(folder->filePath(QStringLiteral("database.dat")));
    // Six records less the three deleted gives 3; id 6 still counts although the date range hid it
    // from the list.
    QCOMPARE(reopened.totalCount(), 3);
    for (const qint64 id : {2, 3, 4})
        QVERIFY(!reopened.findById(id));
}

// With no rows, only the New button is left enabled; Export, Modify and Delete have nothing to act
// on.
void EventEditorTest::emptyTableOffersNothingToChange() {
    makeEditor({});
    QCOMPARE(editor->asgEventsList->rowCount(), 0);
    QVERIFY(!editor->bbExport->isEnabled());
    QVERIFY(!editor->bbModifyRecord->isEnabled());
    QVERIFY(!editor->bbDeleteRecord->isEnabled());
    QVERIFY(editor->bbNewRecord->isEnabled());
}

QTEST_MAIN(EventEditorTest)
#include "tst_event_editor.moc"
