/*
 * Tests calendar-file export and import around an EventTable database file, using a new temporary
 * folder for each test. init writes a database holding the two repeating events from ownEvents.
 * The tests then run the command functions exportCalendarCommand and importCalendarCommand, which
 * return 0 on success and 1 on refusal, or run importCalendarFile on a table they opened. A
 * MessageRecorder captures the messages the commands report, so the tests can check the exact
 * failure text and that a refused run leaves the database bytes unchanged. The same FakeClock is
 * passed to every call, so all of them see one fixed time.
 */
#include "browse/calendar_file.h"

#include "store/event_fixtures.h"
#include "store/event_table.h"
#include "store/event_uids.h"
#include "support/fake_clock.h"
#include "support/message_recorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Beginnings of the two failure messages; the tests match the reason that follows in parentheses.
const QString importFailed = u"Nem sikerült beimportálni a naptárfájlt!"_qs;
const QString exportFailed = u"Nem sikerült a naptárfájl exportálása"_qs;

// Builds a weekly event on 14 December and a yearly one on 15 March, with ids 1 and 2; the titles
// end in CR LF, and showTimeDay, showTimeHour and category are set so the round trip can check
// that they survive.
std::vector<EventRecord> ownEvents() {
    EventRecord weekly =
        repeating(RepeatKind::Weeks, QDate(2026, 12, 14), QTime(18, 0), 1, u"26"_qs);
    weekly.title = u"Edzés\r\n"_qs;
    weekly.showTimeHour = 1;
    EventRecord birthday = repeating(RepeatKind::Years, QDate(2027, 3, 15), QTime(8, 0));
    birthday.title = u"Anna\r\n"_qs;
    birthday.category = u"7"_qs;
    birthday.showTimeDay = 2;
    return {withId(weekly, 1), withId(birthday, 2)};
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class CalendarFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void exportThenImportIntoAnotherDatabase();
    void importingTwiceChangesInsteadOfAdding();
    void refusedImportChangesNothing_data();
    void refusedImportChangesNothing();
    void refusedExportSaysWhy();

private:
    QString pathOf(const QString& name) const { return folder->filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const;

    // Replaced in init, so each test gets an empty folder; the previous folder is removed when the
    // old QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> folder;
    FakeClock clock{QDateTime(QDate(2026, 12, 7), QTime(12, 0))};
};

void CalendarFileTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    EventTable::createFile(pathOf(u"database.dat"_qs), ownEvents());
}

void CalendarFileTest::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(pathOf(name));
    // On failure QVERIFY returns from this helper only, and the calling test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The events and their UIDs reach another computer's database, whose
// built-in feasts are made first.
void CalendarFileTest::exportThenImportIntoAnotherDatabase() {
    MessageRecorder messages;
    // uids.at below throws if any own event has no UID in the source database after the export.
    QCOMPARE(exportCalendarCommand(pathOf(u"database.dat"_qs), pathOf(u"all.ics"_qs), false, clock),
             0);
    EventTable source;
    source.open(pathOf(u"database.dat"_qs));
    const std::map<qint64, QString> uids = allEventUids(source);

    const QString other = pathOf(u"other.dat"_qs);
    // other.dat does not exist yet, so the import has to create it; the count check only shows
    // that it holds more than the two imported events.
    QCOMPARE(importCalendarCommand(other, pathOf(u"all.ics"_qs), false, clock), 0);
    QVERIFY(messages.messages.isEmpty());
    EventTable target;
    target.open(other);
    QVERIFY(target.totalCount() > 2);
    for (const EventRecord& record : ownEvents()) {
        // Events are matched by UID, because ids in the new database need not equal the source
        // ids.
        const std::optional<qint64> id = eventIdByUid(target, uids.at(record.id));
        QVERIFY(id);
        const EventRecord& imported = *target.findById(*id);
        QCOMPARE(imported.title, record.title);
        QCOMPARE(imported.category, record.category);
        QCOMPARE(imported.repeat, record.repeat);
        QCOMPARE(imported.date, record.date);
        QCOMPARE(imported.time, record.time);
        QCOMPARE(imported.showTimeDay, record.showTimeDay);
        QCOMPARE(imported.showTimeHour, record.showTimeHour);
    }
}

// A second import of the same UID updates the existing event: 0 added, 1 changed, and the table
// holds the two own events plus that one.
void CalendarFileTest::importingTwiceChangesInsteadOfAdding() {
    writeFile(u"one.ics"_qs, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n"
                             "UID:one@example.org\r\nDTSTART:20261220T100000\r\nSUMMARY:Egy\r\n"
                             "END:VEVENT\r\nEND:VCALENDAR\r\n");
    EventTable table;
    table.open(pathOf(u"database.dat"_qs));
    const CalendarImportReport first = importCalendarFile(table, pathOf(u"one.ics"_qs), clock);
    QCOMPARE(first.added, 1);
    const CalendarImportReport second = importCalendarFile(table, pathOf(u"one.ics"_qs), clock);
    QCOMPARE(second.added, 0);
    QCOMPARE(second.changed, 1);
    QCOMPARE(table.totalCount(), 3);
    QCOMPARE(calendarImportSummary(second),
             u"Naptárfájl beimportálva: 0 új esemény, 1 módosított, ebből 0 egyszeri "
             u"eseményként felvéve, 0 elutasítva."_qs);
}

void CalendarFileTest::refusedImportChangesNothing_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("programRunning");
    QTest::addColumn<QString>("reason");
    // The reason column is the text expected right after the opening parenthesis of the
    // import-failure message.
    QTest::newRow("XML export") << u"events.xml"_qs << QByteArray("<?xml version=\"1.0\"?>\n")
                                << false << u"the text does not begin with BEGIN:VCALENDAR"_qs;
    // An empty reason stands for the file's path, which the system's reason follows.
    QTest::newRow("missing file") << u"none.ics"_qs << QByteArray() << false << QString();
    QTest::newRow("program running")
        << u"good.ics"_qs << QByteArray("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n") << true
        << u"a program fut, előbb lépj ki belőle"_qs;
}

void CalendarFileTest::refusedImportChangesNothing() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, programRunning);
    QFETCH(QString, reason);
    if (!bytes.isEmpty())
        writeFile(file, bytes);
    if (reason.isEmpty())
        reason = pathOf(file) + u": "_qs;
    const QByteArray before = contents(pathOf(u"database.dat"_qs));
    MessageRecorder messages;
    QCOMPARE(importCalendarCommand(pathOf(u"database.dat"_qs), pathOf(file), programRunning, clock),
             1);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().front().startsWith(importFailed + u" ("_qs + reason),
             qPrintable(messages.texts().front()));
    // The database file must be byte for byte as it was before the refused import.
    QCOMPARE(contents(pathOf(u"database.dat"_qs)), before);
    // A missing database is not made for a refused file.
    QCOMPARE(importCalendarCommand(pathOf(u"new.dat"_qs), pathOf(file), programRunning, clock), 1);
    QVERIFY(!QFile::exists(pathOf(u"new.dat"_qs)));
}

void CalendarFileTest::refusedExportSaysWhy() {
    MessageRecorder messages;
    const QString database = pathOf(u"database.dat"_qs);
    // Exporting onto the database's own path is refused with a message naming that path; exporting
    // into a missing folder fails with the path and a colon ahead of the system's reason.
    QCOMPARE(exportCalendarCommand(database, database, false, clock), 1);
    QCOMPARE(messages.texts().last(),
             u"Az exportált file nem lehet maga az eseményadatbázis! ("_qs + database + u")"_qs);
    QCOMPARE(exportCalendarCommand(database, pathOf(u"no/such/folder.ics"_qs), false, clock), 1);
    QVERIFY2(messages.texts().last().startsWith(exportFailed + u" ("_qs +
                                                pathOf(u"no/such/folder.ics"_qs) + u": "_qs),
             qPrintable(messages.texts().last()));
    // With the program running, export is refused and no file is written.
    QCOMPARE(exportCalendarCommand(database, pathOf(u"x.ics"_qs), true, clock), 1);
    QVERIFY(!QFile::exists(pathOf(u"x.ics"_qs)));
}

QTEST_GUILESS_MAIN(CalendarFileTest)
#include "tst_calendar_file.moc"
