/*
 * Tests opening the event database: each case gets a fresh temporary folder and a fake clock reset
 * to 10 December 2026 by init. Each then calls openEventDatabase or postOrEnd and checks the rows,
 * the recorded messages, the files left on disk and how often the shutdown callback ran. The
 * callback only counts its calls, so a fatal path is seen as shutDowns becoming 1 and no process
 * ends. Cases cover first start and reopen, files that must be refused untouched, failed creation
 * and posting, a write cut off by a size limit, and feasts added as the clock moves through the
 * seeded years.
 */
#include "store/built_in_feasts.h"
#include "store/event_database.h"
#include "store/event_fixtures.h"
#include "support/fake_clock.h"
#include "support/file_size_limit.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class EventDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void firstStartCreatesAndSeedsSecondStartOpensTheSameRows();
    void unreadableFileIsLeftByteForByte_data();
    void unreadableFileIsLeftByteForByte();
    void failedCreationEndsWithDatabaseSave();
    void failedPostEndsWithDatabaseSave();
    void interruptedCreationLeavesNoDatabase();
    void movableFeastsFollowTheYears();
    void olderFileCountsItsFeastsAsSeeded();

private:
    // Derived from the current temporary folder, which init replaces for each case, so the path
    // differs between cases and must not be kept across them.
    QString path() const { return databaseFilePath(folder->path()); }
    QByteArray validDatabaseBytes();

    std::unique_ptr<QTemporaryDir> folder;
    // The starting time is set again in init, so a case that moves the clock cannot leak its time
    // into the next case.
    FakeClock clock{QDateTime(QDate(2026, 12, 10), QTime(10, 0))};
    int shutDowns = 0;
    // Counts calls instead of exiting, so tests can assert the fatal path called it exactly once,
    // or never.
    ShutDownAndExit shutDown = [this]() { ++shutDowns; };
};

// Qt Test calls init before every test function; replacing the unique_ptr destroys the previous
// QTemporaryDir and, with it, that case's files.
void EventDatabaseTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    shutDowns = 0;
    clock.set(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
}

// Writes a one-record database to other.dat rather than to path(), so the real database path stays
// absent, and returns the file's raw bytes for cases to copy or corrupt.
QByteArray EventDatabaseTest::validDatabaseBytes() {
    const QString other = folder->filePath(QStringLiteral("other.dat"));
    EventTable::createFile(other, {[] {
                               EventRecord record = sampleRecord();
                               record.id = 1;
                               return record;
                           }()});
    QFile file(other);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The first open finds no file, creates it and seeds builtInFeastCount rows; the second open must
// read the same 71 rows in the same order. Neither open may record a message or shut down.
void EventDatabaseTest::firstStartCreatesAndSeedsSecondStartOpensTheSameRows() {
    MessageRecorder messages;
    std::vector<EventRecord> seeded;
    {
        EventTable table;
        openEventDatabase(table, path(), clock, shutDown);
        QVERIFY(table.isActive());
        QCOMPARE(table.totalCount(), builtInFeastCount);
        QCOMPARE(builtInFeastCount, 71);
        seeded.assign(table.allRecords().begin(), table.allRecords().end());
    }
    EventTable table;
    openEventDatabase(table, path(), clock, shutDown);
    QCOMPARE(table.totalCount(), 71);
    QVERIFY(std::equal(seeded.begin(), seeded.end(), table.allRecords().begin()));
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(shutDowns, 0);
}

// The content column is written as is unless one of two cases applies. The marker "cut" means a
// truncated valid file, and a non-empty sabotage column means SQL run on a valid file; the
// sabotage rows leave content empty because it is replaced.
void EventDatabaseTest::unreadableFileIsLeftByteForByte_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("sabotage");
    QTest::newRow("text") << QByteArray("Ez nem adatbázis.\r\n") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("binary garbage") << QByteArray(5000, '\xA5') << QString();
    QTest::newRow("truncated event database") << QByteArray("cut") << QString();
    QTest::newRow("foreign SQLite database") << QByteArray() << "PRAGMA application_id = 7";
    QTest::newRow("event database of a later version") << QByteArray() << "PRAGMA user_version = 2";
    QTest::newRow("event database with a changed table")
        << QByteArray() << "ALTER TABLE events ADD COLUMN Colour TEXT";
    QTest::newRow("event database with a bad date")
        << QByteArray() << "UPDATE events SET \"Date\" = 'tegnap'";
}

void EventDatabaseTest::unreadableFileIsLeftByteForByte() {
    QFETCH(QByteArray, content);
    QFETCH(QString, sabotage);
    // Half the valid file plus 100 bytes: a 4096-byte file would be cut to 2148 bytes.
    if (content == "cut") {
        content = validDatabaseBytes();
        content.truncate(content.size() / 2 + 100);
    } else if (!sabotage.isEmpty()) {
        // Called for the other.dat it creates; its returned bytes are replaced after the sabotage
        // statement runs through a separate read-write connection.
        content = validDatabaseBytes();
        const QString other = folder->filePath(QStringLiteral("other.dat"));
        SqliteDatabase(other, SqliteDatabase::Mode::ReadWrite).execute(sabotage.toStdString());
        QFile file(other);
        file.open(QIODevice::ReadOnly);
        content = file.readAll();
    }
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    MessageRecorder messages;
    EventTable table;
    // Every row expects the same outcome: one error message naming the path, one shutdown, an
    // inactive table, the file unchanged byte for byte, and no file named path plus ".new" left
    // beside it.
    QVERIFY_THROWS_EXCEPTION(FatalDatabaseError, openEventDatabase(table, path(), clock, shutDown));
    QCOMPARE(messages.texts(),
             QStringList{"Nem sikerült megnyitni az adatbázist! (" + path() + ")"});
    QCOMPARE(messages.messages.first().kind, MsgKind::Error);
    QCOMPARE(shutDowns, 1);
    QVERIFY(!table.isActive());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    QVERIFY(!QFile::exists(path() + ".new"));
}

void EventDatabaseTest::failedCreationEndsWithDatabaseSave() {
    MessageRecorder messages;
    EventTable table;
    // Points into a subfolder that is never created, so the database file cannot be created there.
    const QString missingFolder = databaseFilePath(folder->filePath(QStringLiteral("nincs")));
    QVERIFY_THROWS_EXCEPTION(FatalDatabaseError,
                             openEventDatabase(table, missingFolder, clock, shutDown));
    QCOMPARE(messages.texts(),
             QStringList{"Nem sikerült létrehozni az adatbázist! (" + missingFolder + ")"});
    QCOMPARE(shutDowns, 1);
}

void EventDatabaseTest::failedPostEndsWithDatabaseSave() {
    EventTable table;
    openEventDatabase(table, path(), clock, shutDown);
    // A separate connection adds a trigger that aborts every UPDATE on events, so only the post of
    // the edit below fails inside SQLite.
    SqliteDatabase(path(), SqliteDatabase::Mode::ReadWrite)
        .execute("CREATE TRIGGER refuse BEFORE UPDATE ON events "
                 "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    MessageRecorder messages;
    table.first();
    const EventRecord before = table.current();
    table.edit();
    table.buffer().title = QStringLiteral("más");
    QVERIFY_THROWS_EXCEPTION(FatalDatabaseError, postOrEnd(table, shutDown));
    // The expected text is the same one failedCreationEndsWithDatabaseSave expects.
    QCOMPARE(messages.texts(),
             QStringList{"Nem sikerült létrehozni az adatbázist! (" + path() + ")"});
    QCOMPARE(shutDowns, 1);
    // The row looked up by id must equal its state before the edit, so the changed title must not
    // survive in the table after the failed post.
    QCOMPARE(*table.findById(before.id), before);
}

void EventDatabaseTest::interruptedCreationLeavesNoDatabase() {
    // The disk fills up while the first start writes the database.
    const int outcome = runWithFileSizeLimit(8 * 1024, [this] {
        MessageRecorder quiet;
        EventTable table;
        try {
            openEventDatabase(table, path(), clock, shutDown);
        } catch (const FatalDatabaseError&) {
            return 0;
        }
        return 1;
    });
    QCOMPARE(outcome, 0);
    // Hidden files are listed too, so neither a partial database nor any side file may remain
    // after the failed write.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    EventTable table;
    // Without the limit, a normal first start must still create and fully seed the database.
    openEventDatabase(table, path(), clock, shutDown);
    QCOMPARE(table.totalCount(), builtInFeastCount);
}

namespace {

// Counts one-off records (repeat 0) of the Feast category whose date falls in the given year.
int feastsIn(const EventTable& table, int year) {
    return static_cast<int>(std::ranges::count_if(table.allRecords(), [year](const EventRecord& r) {
        return r.repeat == 0 && r.category == categoryCode(EventCategory::Feast) &&
               r.date.year() == year;
    }));
}

} // namespace

void EventDatabaseTest::movableFeastsFollowTheYears() {
    // The seeded years run from the clock's year, 2026 here, through last, movableFeastYears years
    // in all.
    const int first = clock.now().date().year();
    const int last = first + movableFeastYears - 1;
    {
        EventTable table;
        openEventDatabase(table, path(), clock, shutDown);
        QCOMPARE(feastsIn(table, last + 1), 0);
    }
    // In the last seeded year the next year's feasts come, once.
    clock.set(QDateTime(QDate(last, 6, 1), QTime(9, 0)));
    // The loop opens twice and both times expects exactly four more rows than the built-in count,
    // so the second open must add nothing.
    for (int start = 0; start < 2; ++start) {
        EventTable table;
        openEventDatabase(table, path(), clock, shutDown);
        QCOMPARE(table.totalCount(), builtInFeastCount + 4);
        QCOMPARE(feastsIn(table, last), 4);
        QCOMPARE(feastsIn(table, last + 1), 4);
    }
    // A feast the user deleted stays deleted.
    {
        EventTable table;
        openEventDatabase(table, path(), clock, shutDown);
        // The loop has no end check; it relies on the Pentecost record of last + 1 existing, which
        // the counts of four above establish.
        for (table.first(); table.current().date != pentecostSunday(last + 1); table.next()) {
        }
        table.deleteCurrent();
    }
    EventTable table;
    openEventDatabase(table, path(), clock, shutDown);
    QCOMPARE(feastsIn(table, last + 1), 3);
    // The year last + 1 still counts as seeded after one of its feasts is deleted, so its feasts
    // are not added back.
    QCOMPARE(table.feastYears()->size(), std::size_t(movableFeastYears + 1));
}

void EventDatabaseTest::olderFileCountsItsFeastsAsSeeded() {
    // A file written before the feast years were kept: the feasts of
    // 2026-2039, of which the user deleted those of 2030.
    std::vector<EventRecord> records;
    // Ids are given from the running count, so skipping 2030 leaves the ids 1 to n without gaps.
    for (EventRecord& record : builtInFeastRecords(clock.now())) {
        if (record.date.year() != 2030) {
            record.id = qint64(records.size()) + 1;
            records.push_back(record);
        }
    }
    EventTable::createFile(path(), records);
    // Dropping feast_years leaves a file without the stored list of seeded years.
    SqliteDatabase(path(), SqliteDatabase::Mode::ReadWrite).execute("DROP TABLE feast_years");

    // In 2030, whose feasts are missing, the open must add none of them, keep the row count, and
    // report movableFeastYears seeded years taken from the file.
    clock.set(QDateTime(QDate(2030, 3, 1), QTime(9, 0)));
    {
        EventTable table;
        openEventDatabase(table, path(), clock, shutDown);
        QCOMPARE(feastsIn(table, 2030), 0);
        QCOMPARE(table.totalCount(), int(records.size()));
        QCOMPARE(table.feastYears()->size(), std::size_t(movableFeastYears));
    }
    clock.set(QDateTime(QDate(2039, 3, 1), QTime(9, 0)));
    EventTable table;
    openEventDatabase(table, path(), clock, shutDown);
    // Moving into 2039 still adds the four feasts of the following year, as in
    // movableFeastsFollowTheYears.
    QCOMPARE(feastsIn(table, 2040), 4);
    QCOMPARE(table.totalCount(), int(records.size()) + 4);
}

QTEST_GUILESS_MAIN(EventDatabaseTest)
#include "tst_event_database.moc"
