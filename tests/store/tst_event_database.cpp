#include "store/built_in_feasts.h"
#include "store/event_database.h"
#include "store/event_fixtures.h"
#include "support/fake_clock.h"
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

private:
    QString path() const { return databaseFilePath(folder->path()); }
    QByteArray validDatabaseBytes();

    std::unique_ptr<QTemporaryDir> folder;
    FakeClock clock{QDateTime(QDate(2026, 12, 10), QTime(10, 0))};
    int shutDowns = 0;
    ShutDownAndExit shutDown = [this]() { ++shutDowns; };
};

void EventDatabaseTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    shutDowns = 0;
}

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
    if (content == "cut") {
        content = validDatabaseBytes();
        content.truncate(content.size() / 2 + 100);
    } else if (!sabotage.isEmpty()) {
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
    SqliteDatabase(path(), SqliteDatabase::Mode::ReadWrite)
        .execute("CREATE TRIGGER refuse BEFORE UPDATE ON events "
                 "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    MessageRecorder messages;
    table.first();
    const EventRecord before = table.current();
    table.edit();
    table.buffer().title = QStringLiteral("más");
    QVERIFY_THROWS_EXCEPTION(FatalDatabaseError, postOrEnd(table, shutDown));
    QCOMPARE(messages.texts(),
             QStringList{"Nem sikerült létrehozni az adatbázist! (" + path() + ")"});
    QCOMPARE(shutDowns, 1);
    QCOMPARE(*table.findById(before.id), before);
}

QTEST_GUILESS_MAIN(EventDatabaseTest)
#include "tst_event_database.moc"
