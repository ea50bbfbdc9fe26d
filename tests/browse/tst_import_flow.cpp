/*
 * Tests importing into the event table from the editor and from the command line. A full XML
 * import replaces the table and asks before overwriting events, cancelled and refused imports
 * leave it as it was, and errors name the line at fault. An iCalendar file adds its events
 * instead. ImportSteps supplies callbacks that record into fixture members, so a test can see
 * which steps ran and whether the simulated timer was paused during maintenance and restored. The
 * settings file keeps the last imported file name under IMPORT/FileName, and the file dialog is
 * offered it as its start.
 */
#include "browse/database_export.h"
#include "browse/database_import.h"
#include "browse/xml_export_format.h"
#include "settings/settings_file.h"
#include "store/event_fixtures.h"
#include "store/event_table.h"
#include "support/fake_clock.h"
#include "support/message_recorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Message texts are compared exactly, so these must match the program's wording.
const QString overwriteQuestion =
    QStringLiteral("Az adatbázis felül lesz írva! Biztos, hogy folytatod?");
const QString importFailed = QStringLiteral("Nem sikerült beimportálni az adatbázist!");

// Copies all records, not only those the filter shows.
std::vector<EventRecord> recordsOf(const EventTable& table) {
    return {table.allRecords().begin(), table.allRecords().end()};
}

std::vector<EventRecord> previousEvents() {
    return {withId(sampleRecord(QStringLiteral("Régi egy")), 1),
            withId(sampleRecord(QStringLiteral("Régi kettő"), QDate(2026, 6, 1)), 2)};
}

// Every kind of field value an export must carry back unchanged.
std::vector<EventRecord> fileEvents() {
    // The title carries markup, $USERNAME, CR LF, both quote kinds, an ampersand and accented
    // letters. The weekly record has non-default show time, importance, last, source and delete
    // time. Ids 7, 12 and 40 are not consecutive, so any renumbering would show.
    EventRecord birthday = repeating(RepeatKind::Years, QDate(2027, 3, 15), QTime(8, 30));
    birthday.title = QStringLiteral("<B>Boldog születésnapot, $USERNAME!</B><BR>\r\n\"ő\" & 'ű'");
    birthday.category = QStringLiteral("7");
    EventRecord weekly =
        repeating(RepeatKind::Weeks, QDate(2026, 12, 15), QTime(19, 0), 2, QStringLiteral("35"));
    weekly.category = QStringLiteral("Kert 'n' ház");
    weekly.showTimeDay = 2;
    weekly.showTimeHour = 3;
    weekly.showTimeMinute = 45;
    weekly.important = false;
    weekly.last = true;
    weekly.source = 1;
    weekly.deleteTime = 30;
    return {withId(birthday, 7), withId(weekly, 12),
            withId(sampleRecord(QStringLiteral("Egyszeri")), 40)};
}

} // namespace

class ImportFlowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportThenImportKeepsEveryField();
    void editorImport_data();
    void editorImport();
    void refusedPasswordAsksNothing();
    void refusedImportSaysWhy_data();
    void refusedImportSaysWhy();
    void calendarImportAdds_data();
    void calendarImportAdds();

private:
    QString pathOf(const char* name) const { return folder->filePath(QLatin1StringView(name)); }
    void writeFile(const QString& path, const QByteArray& content) const;
    void openTable(const std::vector<EventRecord>& records);
    ImportSteps steps();

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<EventTable> table;
    std::unique_ptr<SettingsFile> settings;
    QString chosenFile;
    QString offeredStart;
    // Simulated scheduler timer; init sets it running again before each test.
    bool timerRunning = true;
    bool timerRanInMaintenance = false;
    int maintenanceRuns = 0;
    int refreshes = 0;
};

// Settings live in the temporary folder, so each test starts with a fresh settings.ini.
void ImportFlowTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    settings = std::make_unique<SettingsFile>(pathOf("settings.ini"));
    offeredStart.clear();
    timerRunning = true;
    timerRanInMaintenance = false;
    maintenanceRuns = refreshes = 0;
}

void ImportFlowTest::cleanup() {
    table.reset();
    settings.reset();
    folder.reset();
}

void ImportFlowTest::writeFile(const QString& path, const QByteArray& content) const {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The filter matches no title, yet an import must replace every record.
void ImportFlowTest::openTable(const std::vector<EventRecord>& records) {
    const QString path = pathOf("database.dat");
    EventTable::createFile(path, records);
    table = std::make_unique<EventTable>();
    table->open(path);
    // The editor's filter shows no row; the import replaces all the same.
    table->setFilter(QStringLiteral("[Title] = 'nincs ilyen'"));
    table->setFiltered(true);
}

// The callbacks stand for the editor's side of an import: permission, the file dialog, the timer
// and the window refresh.
ImportSteps ImportFlowTest::steps() {
    return {
        .mayEdit = [] { return true; },
        .chooseFile =
            [this](const QString& start) {
                offeredStart = start;
                return chosenFile;
            },
        .pauseTimer = [this] { return std::exchange(timerRunning, false); },
        .resumeTimer = [this](bool wasRunning) { timerRunning = timerRunning || wasRunning; },
        .runMaintenance =
            [this] {
                // Records the timer state at maintenance time; the tests expect false, i.e.
                // paused.
                timerRanInMaintenance = timerRunning;
                ++maintenanceRuns;
            },
        .refreshWindows = [this] { ++refreshes; },
    };
}

// Exports the varied events, puts two other events in the table, then imports the file back; the
// table must equal what was exported.
void ImportFlowTest::exportThenImportKeepsEveryField() {
    openTable(fileEvents());
    chosenFile = pathOf("Anna.xml");
    exportEvents(*table, chosenFile);
    const std::vector<EventRecord> exported = recordsOf(*table);
    table->replaceAll(previousEvents());

    MessageRecorder messages;
    messages.answers = {MsgResult::Yes};
    QCOMPARE(::importFromEditor(*table, *settings, steps()), ImportResult::Imported);
    QCOMPARE(messages.texts(), QStringList{overwriteQuestion});
    QCOMPARE(recordsOf(*table), exported);
    // The file holds them too, not only the table in memory.
    EventTable reopened;
    // Read-only reopening checks that the import reached the file on disk.
    reopened.open(pathOf("database.dat"), EventTable::Access::ReadOnly);
    QCOMPARE(recordsOf(reopened), exported);
}

// answer 0 is used where no question is expected. An empty file name stands for a cancelled file
// dialog.
void ImportFlowTest::editorImport_data() {
    QTest::addColumn<bool>("eventsBefore");
    QTest::addColumn<QString>("file"); // good, bad, or empty for a cancelled dialog
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("timerBefore");
    QTest::addColumn<ImportResult>("result");
    QTest::addColumn<bool>("asked");

    QTest::newRow("into an empty database, nothing asked")
        << false << "good" << 0 << true << ImportResult::Imported << false;
    QTest::newRow("over events, Yes")
        << true << "good" << int(MsgResult::Yes) << true << ImportResult::Imported << true;
    QTest::newRow("timer off stays off")
        << true << "good" << int(MsgResult::Yes) << false << ImportResult::Imported << true;
    QTest::newRow("over events, No")
        << true << "good" << int(MsgResult::No) << true << ImportResult::Cancelled << true;
    QTest::newRow("file dialog cancelled")
        << true << "" << 0 << false << ImportResult::Cancelled << false;
    QTest::newRow("not an event table")
        << true << "bad" << int(MsgResult::Yes) << true << ImportResult::Refused << true;
}

void ImportFlowTest::editorImport() {
    QFETCH(bool, eventsBefore);
    QFETCH(QString, file);
    QFETCH(int, answer);
    QFETCH(bool, timerBefore);
    QFETCH(ImportResult, result);
    QFETCH(bool, asked);

    const std::vector<EventRecord> before =
        eventsBefore ? previousEvents() : std::vector<EventRecord>{};
    openTable(before);
    settings->writeText(QStringLiteral("IMPORT"), QStringLiteral("FileName"),
                        QStringLiteral("/media/usb/régi.xml"));
    writeFile(pathOf("good.xml"), writeEventXml(fileEvents()));
    writeFile(pathOf("bad.xml"), "<html><body>Fogorvos</body></html>");
    // An empty name makes chooseFile return nothing, as a cancelled dialog would.
    chosenFile = file.isEmpty() ? QString() : folder->filePath(file + QStringLiteral(".xml"));
    timerRunning = timerBefore;

    MessageRecorder messages;
    messages.answers = {answer};
    QCOMPARE(::importFromEditor(*table, *settings, steps()), result);

    // The stored name is offered in every row, even when the import is later cancelled.
    QCOMPARE(offeredStart, QStringLiteral("/media/usb/régi.xml"));
    // In the "bad" row the question still comes first, since it is asked before the file is read;
    // into an empty database it is never asked.
    QCOMPARE(!messages.messages.isEmpty() && messages.texts().first() == overwriteQuestion, asked);
    QCOMPARE(recordsOf(*table), result == ImportResult::Imported ? fileEvents() : before);
    // Whatever the outcome, the timer ends as it was before the import.
    QCOMPARE(timerRunning, timerBefore);
    // Maintenance and the refresh each run once when the import went ahead, even if refused, and
    // not at all when cancelled, whether by No or by the file dialog.
    const bool started = result != ImportResult::Cancelled;
    QCOMPARE(maintenanceRuns, started ? 1 : 0);
    QCOMPARE(refreshes, started ? 1 : 0);
    QVERIFY(!timerRanInMaintenance);
    QCOMPARE(messages.texts().filter(importFailed).size(), result == ImportResult::Refused ? 1 : 0);
    // The file last imported is offered next time.
    QCOMPARE(settings->readText(QStringLiteral("IMPORT"), QStringLiteral("FileName")),
             result == ImportResult::Imported ? chosenFile : QStringLiteral("/media/usb/régi.xml"));
}

// A refused permission ends the import before the file dialog, with no message, and leaves the
// timer and the table alone.
void ImportFlowTest::refusedPasswordAsksNothing() {
    openTable(previousEvents());
    ImportSteps refused = steps();
    refused.mayEdit = [] { return false; };
    bool dialogShown = false;
    refused.chooseFile = [&dialogShown](const QString&) {
        dialogShown = true;
        return QString();
    };
    MessageRecorder messages;
    QCOMPARE(::importFromEditor(*table, *settings, refused), ImportResult::Cancelled);
    QVERIFY(!dialogShown);
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(timerRunning);
    QCOMPARE(recordsOf(*table), previousEvents());
}

// Each bad document is the good one-record export with one piece of text replaced. The expected
// line numbers follow the layout writeEventXml produces, so a change in that layout moves them.
void ImportFlowTest::refusedImportSaysWhy_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");
    const QByteArray good = writeEventXml(std::vector{withId(sampleRecord(), 1)});
    const auto changed = [&good](const char* from, const char* to) {
        // Copied first, because QByteArray::replace changes the array it is called on.
        return QByteArray(good).replace(from, to);
    };
    QTest::newRow("not XML") << QByteArray("ID;Title\n1;Fogorvos\n") << "line 1: ";
    QTest::newRow("impossible date") << changed("Date=\"2026-05-04\"", "Date=\"2026-02-30\"")
                                     << "line 25: Date cannot hold \"2026-02-30\"";
    QTest::newRow("field missing") << changed("<Field name=\"Source\" type=\"integer\"/>", "")
                                   << "line 17: field Source expected as integer";
    QTest::newRow("another element")
        << changed("<Events>", "<Events><Note/>") << "line 24: unexpected element <Note>";
}

void ImportFlowTest::refusedImportSaysWhy() {
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    writeFile(pathOf("bad.xml"), document);
    openTable(previousEvents());
    chosenFile = pathOf("bad.xml");
    MessageRecorder messages;
    messages.answers = {MsgResult::Yes};
    QCOMPARE(::importFromEditor(*table, *settings, steps()), ImportResult::Refused);
    // Two messages: the overwrite question, then the error.
    QCOMPARE(messages.texts().size(), 2);
    const QString shown = messages.texts().last();
    QVERIFY2(shown.startsWith(importFailed + QStringLiteral(" (") + reason), qPrintable(shown));
    QCOMPARE(messages.messages.last().kind, MsgKind::Error);
    QCOMPARE(recordsOf(*table), previousEvents());

    // The command line says the same.
    table.reset();
    // The command returns 1 on a refused import and shows the same reason as the editor.
    QCOMPARE(importDatabaseCommand(pathOf("database.dat"), chosenFile, false), 1);
    QCOMPARE(messages.texts().last(), shown);
}

// A calendar file is recognised either by the .ics name or by its first line, BEGIN:VCALENDAR. The
// summary message gives the counts, and a file that does not begin that way is refused with the
// reason.
void ImportFlowTest::calendarImportAdds_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ImportResult>("result");
    QTest::addColumn<QString>("message");
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n"
                                "UID:u1\r\nDTSTART:20261220T100000\r\nSUMMARY:Új\r\n"
                                "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const QString added = u"Naptárfájl beimportálva: 1 új esemény, 0 módosított, ebből 0 "
                          u"egyszeri eseményként felvéve, 0 elutasítva."_qs;
    QTest::newRow("named .ics") << u"naptar.ics"_qs << calendar << ImportResult::Imported << added;
    QTest::newRow("known by its first line")
        << u"naptar.txt"_qs << calendar << ImportResult::Imported << added;
    QTest::newRow("broken") << u"rossz.ics"_qs << QByteArray("BEGIN:VCARD\r\nEND:VCARD\r\n")
                            << ImportResult::Refused
                            << u"Nem sikerült beimportálni a naptárfájlt! (the text does not "
                               u"begin with BEGIN:VCALENDAR)"_qs;
}

// An iCalendar file adds its events without the overwrite question and says
// how many; a broken one changes nothing.
void ImportFlowTest::calendarImportAdds() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(ImportResult, result);
    QFETCH(QString, message);
    openTable(previousEvents());
    chosenFile = folder->filePath(file);
    writeFile(chosenFile, content);
    const FakeClock clock(QDateTime(QDate(2026, 12, 7), QTime(12, 0)));
    ImportSteps importSteps = steps();
    // The calendar import is given a fixed clock.
    importSteps.clock = &clock;

    MessageRecorder messages;
    QCOMPARE(::importFromEditor(*table, *settings, importSteps), result);
    // The summary or the error is the only message: no overwrite question, although the table has
    // events.
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.messages.first().kind,
             result == ImportResult::Imported ? MsgKind::Information : MsgKind::Error);
    // Two earlier events plus the one added, or the two untouched when refused.
    QCOMPARE(table->totalCount(), result == ImportResult::Imported ? 3 : 2);
    QCOMPARE(*table->findById(1), previousEvents().front());
    // Maintenance runs once whether the calendar file is added or refused, and the timer ends
    // running.
    QCOMPARE(maintenanceRuns, 1);
    QVERIFY(timerRunning);
}

QTEST_MAIN(ImportFlowTest)
#include "tst_import_flow.moc"
