/*
 * Tests the database export dialog: building the export file name, the folder tree that starts at
 * the home folder, writing every event as XML even when the table is filtered, reporting a folder
 * that has vanished, and the iCalendar file type offered once a calendar writer is set.
 * initTestCase points HOME at a temporary directory holding nested folders, so the home folder is
 * known. Each test gets a fresh table of two events with a filter that would show only one.
 */
#include "browse/calendar_file.h"
#include "browse/database_export.h"
#include "browse/export_dialog.h"
#include "browse/xml_export_format.h"
#include "store/event_fixtures.h"
#include "store/event_table.h"
#include "support/fake_clock.h"
#include "support/message_recorder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ExportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportFilePath_data();
    void exportFilePath();
    void opensOnTheHomeFolder();
    void exportWritesEveryEventOverAnExistingFile();
    void vanishedFolderIsReportedAndTheDialogStays();
    void calendarFileType();

private:
    void open(const QString& userName);
    QString fileNameShown() const { return child<QLineEdit>("eFileName")->text(); }
    template <typename Widget> Widget* child(const char* name) const {
        return dialog->findChild<Widget*>(QLatin1StringView(name));
    }

    // Lives for the whole test run; HOME points at it from initTestCase on.
    QTemporaryDir home;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<EventTable> table;
    std::unique_ptr<TDBExport> dialog;
};

void ExportDialogTest::initTestCase() {
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Dokumentumok/Mentés")));
    // Set before any dialog is built; opensOnTheHomeFolder expects this directory as the first top
    // folder.
    qputenv("HOME", QFile::encodeName(home.path()));
}

void ExportDialogTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->filePath(QStringLiteral("database.dat"));
    EventTable::createFile(path, {withId(sampleRecord(QStringLiteral("Fogorvos")), 1),
                                  withId(sampleRecord(QStringLiteral("Mozi")), 2)});
    table = std::make_unique<EventTable>();
    table->open(path);
    // The view the editor shows does not limit the export.
    table->setFilter(QStringLiteral("[Title] = 'Mozi'"));
    table->setFiltered(true);
}

void ExportDialogTest::cleanup() {
    dialog.reset();
    table.reset();
    folder.reset();
}

void ExportDialogTest::open(const QString& userName) {
    // The name is captured by value; the dialog uses it for the file's base name.
    dialog = std::make_unique<TDBExport>(*table, [userName] { return userName; });
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

// Folder and base name are joined with exactly one separator, and an empty user name gives the
// base name "exported".
void ExportDialogTest::exportFilePath_data() {
    QTest::addColumn<QString>("folderPath");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder") << "/home/anna"
                            << "anna"
                            << "/home/anna/anna.xml";
    QTest::newRow("root, no doubled separator") << "/"
                                                << "anna"
                                                << "/anna.xml";
    QTest::newRow("trailing separator") << "/media/usb/"
                                        << "Kis Anna"
                                        << "/media/usb/Kis Anna.xml";
    QTest::newRow("no user name") << "/tmp"
                                  << ""
                                  << "/tmp/exported.xml";
}

void ExportDialogTest::exportFilePath() {
    QFETCH(QString, folderPath);
    QFETCH(QString, userName);
    QFETCH(QString, expected);
    // The leading :: picks the free function, since this slot has the same name.
    QCOMPARE(::exportFilePath(folderPath, exportBaseName(userName)), expected);
}

void ExportDialogTest::opensOnTheHomeFolder() {
    open(QString());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Adatbázis exportálása:"));
    const QStringList tops = dialog->topFolders();
    QCOMPARE(tops.first(), home.path());
    QVERIFY(tops.contains(QStringLiteral("/")));
    QCOMPARE(dialog->selectedFolder(), home.path());
    QCOMPARE(fileNameShown(), home.filePath(QStringLiteral("exported.xml")));
    QVERIFY(child<QPushButton>("bbExport")->isEnabled());

    // A folder deeper down, reached by opening the ones above it.
    const QString deeper = home.filePath(QStringLiteral("Dokumentumok/Mentés"));
    // Reaching a deeper folder opens each folder above it; true means it was found and selected.
    QVERIFY(dialog->selectFolder(deeper));
    QCOMPARE(dialog->selectedFolder(), deeper);
    QCOMPARE(fileNameShown(), deeper + QStringLiteral("/exported.xml"));
}

// An existing file with the same name is overwritten without a question: no message appears, the
// dialog is accepted and hidden, and the file holds every record of the table.
void ExportDialogTest::exportWritesEveryEventOverAnExistingFile() {
    const QString target = folder->filePath(QStringLiteral("Anna.xml"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("régi");
    old.close();
    MessageRecorder messages;
    open(QStringLiteral("Anna"));
    QVERIFY(dialog->selectFolder(folder->path()));
    QCOMPARE(fileNameShown(), target);
    child<QPushButton>("bbExport")->click();

    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const std::vector<EventRecord> records = readEventXml(written.readAll());
    QCOMPARE(records,
             (std::vector<EventRecord>{table->allRecords().begin(), table->allRecords().end()}));
    QCOMPARE(records.size(), std::size_t(2));
}

// The folder is removed after it was selected; the export then shows an error with the path and
// the system's reason, and the dialog stays open.
void ExportDialogTest::vanishedFolderIsReportedAndTheDialogStays() {
    MessageRecorder messages;
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("pendrive")));
    const QString target = folder->filePath(QStringLiteral("pendrive"));
    open(QStringLiteral("Anna"));
    QVERIFY(dialog->selectFolder(target));
    QVERIFY(QDir(target).removeRecursively());
    child<QPushButton>("bbExport")->click();

    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Nem sikerült az adatbázis exportálása (") + target +
                         QStringLiteral("/Anna.xml: No such file or directory)")});
    QCOMPARE(messages.messages.first().kind, MsgKind::Error);
    QVERIFY(dialog->isVisible());

    // Chosen again, the missing folder offers no export and no file name.
    QVERIFY(dialog->selectFolder(folder->path()));
    QVERIFY(child<QPushButton>("bbExport")->isEnabled());
    QVERIFY(dialog->selectFolder(target));
    QVERIFY(!child<QPushButton>("bbExport")->isEnabled());
    QCOMPARE(fileNameShown(), QString());
}

// With a calendar writer the dialog offers iCalendar as the second file
// type; the name follows the type and the events go through the writer,
// without the built-in feasts, which every calendar program has of its own.
void ExportDialogTest::calendarFileType() {
    MessageRecorder messages;
    // A feast record is added to the table, making three records, yet only the two sample events
    // may reach the calendar file.
    EventRecord feast = sampleRecord(QStringLiteral("Újév"));
    feast.category = categoryCode(EventCategory::Feast);
    table->applyChanges({.added = {feast}, .changed = {}, .deleted = {}});
    open(QStringLiteral("Anna"));
    // The file type combo box stays hidden until a calendar writer is set.
    QVERIFY(!child<QComboBox>("cbFileType")->isVisible());
    // Fixed time handed to the calendar writer.
    const FakeClock clock(QDateTime(QDate(2026, 12, 7), QTime(12, 0)));
    dialog->setCalendarExport(
        [&](const QString& fileName) { exportCalendarFile(*table, fileName, clock); });
    auto* fileType = child<QComboBox>("cbFileType");
    QVERIFY(fileType->isVisible());
    QCOMPARE(fileType->count(), 2);
    QVERIFY(dialog->selectFolder(folder->path()));
    // The second type switches the extension to .ics; choosing the first again goes back to .xml.
    fileType->setCurrentIndex(1);
    const QString target = folder->filePath(QStringLiteral("Anna.ics"));
    QCOMPARE(fileNameShown(), target);
    child<QPushButton>("bbExport")->click();

    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY(text.startsWith("BEGIN:VCALENDAR"));
    QCOMPARE(text.count("BEGIN:VEVENT"), 2);
    QVERIFY(text.contains("SUMMARY:Mozi"));
    fileType->setCurrentIndex(0);
    QCOMPARE(fileNameShown(), folder->filePath(QStringLiteral("Anna.xml")));
}

QTEST_MAIN(ExportDialogTest)
#include "tst_export_dialog.moc"
