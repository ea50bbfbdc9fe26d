#include "store/event_fixtures.h"
#include "store/event_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Each private slot is one Qt Test function, and a slot ending in _data supplies the rows for the
// slot of the same name.
class EventTableTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void postedRecordsReopenWithEveryValue_data();
    void postedRecordsReopenWithEveryValue();
    void appendAssignsIdsInOrder();
    void editedRecordKeepsItsIdAndReopens();
    void sortOrder_data();
    void sortOrder();
    void cursorStaysOnThePostedRecord();
    void filterWithCallback();
    void badFilterKeepsThePreviousOne();
    void locateById();
    void deleteMakesTheNextRecordCurrent();
    void updateKeepsTheCursor();
    void savesAreSyncedAgainAfterADeferredBatch_data();
    void savesAreSyncedAgainAfterADeferredBatch();
    void replaceAllFailingHalfwayKeepsThePreviousRecords();
    void readOnlyTableRefusesWrites();
    void createFileRefusesAnExistingPath();
    void postsThatReturnedSurviveAKill();
    void readerLeavesNoFilesBehind_data();
    void readerLeavesNoFilesBehind();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void newFileIgnoresAStaleWriteAheadLog();

private:
    // Every test uses the same file name, so only the per-test folder from init keeps one test's
    // database apart from the next.
    QString path() const { return folder->filePath(QStringLiteral("database.dat")); }
    // createFile refuses an existing path, so this can only be called once for a path unless the
    // file is removed first.
    void openWith(EventTable& table, const std::vector<EventRecord>& records);

    // Replaced in init; destroying the previous QTemporaryDir removes its folder along with every
    // file the last test left.
    std::unique_ptr<QTemporaryDir> folder;
};

namespace {

// Walks from first to eof, so it reflects the current sort order and filter and leaves the cursor
// past the last record.
QStringList titlesInView(EventTable& table) {
    QStringList titles;
    for (table.first(); !table.eof(); table.next())
        titles << table.current().title;
    return titles;
}

} // namespace

// Qt Test calls init before every test function, so each starts with an empty folder.
void EventTableTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void EventTableTest::openWith(EventTable& table, const std::vector<EventRecord>& records) {
    EventTable::createFile(path(), records);
    table.open(path());
}

void EventTableTest::postedRecordsReopenWithEveryValue_data() {
    QTest::addColumn<EventRecord>("record");
    EventRecord empty;
    // The smallest date QDate accepts here and a midnight time make the lower bound of every date
    // and time field.
    empty.date = empty.admonishDate = empty.originalDate = QDate(1, 1, 1);
    empty.time = empty.admonishTime = empty.originalTime = QTime(0, 0);
    QTest::newRow("empty and smallest values") << empty;

    EventRecord full;
    // Markup, quotes, CR LF, a tab and accented letters check that the title is stored verbatim;
    // the 1024 extra characters push it past the length that the test below expects to be kept.
    full.title = QStringLiteral("<B>Kedves $USERNAME!</B>\r\n'idéző' \"jel\" & <BR>\tőű ") +
                 QString(1024, u'Ő');
    full.category = QString(40, u'ű');
    full.repeat = std::numeric_limits<int>::max();
    full.date = full.admonishDate = full.originalDate = QDate(9999, 12, 31);
    full.time = full.admonishTime = full.originalTime = QTime(23, 59, 59, 999);
    full.selectedDays = QStringLiteral("1234567");
    full.repeatDayNr = std::numeric_limits<int>::min();
    full.showTimeDay = 364;
    full.showTimeHour = 23;
    full.showTimeMinute = 59;
    full.important = full.last = true;
    full.source = std::numeric_limits<int>::max();
    // A negative deleteTime checks that signed values are kept.
    full.deleteTime = -1;
    QTest::newRow("largest values, cut to the field sizes") << full;
}

void EventTableTest::postedRecordsReopenWithEveryValue() {
    QFETCH(EventRecord, record);
    EventRecord expected = record;
    // The stored record is compared with what normalizeForStorage makes of the input, not with the
    // input itself.
    normalizeForStorage(expected);
    {
        EventTable table;
        openWith(table, {});
        table.append();
        table.buffer() = record;
        table.post();
        // post assigns the ID, so it is copied into expected before the whole record is compared.
        expected.id = table.current().id;
        QCOMPARE(table.current(), expected);
    }
    // The first table has been destroyed at the end of the block, so this reads only what reached
    // the file.
    EventTable reopened;
    reopened.open(path());
    QCOMPARE(reopened.recordCount(), 1);
    QCOMPARE(reopened.current(), expected);
    // The full row's title is cut to 1024 characters, and the empty row's title stays at length 0.
    QCOMPARE(reopened.current().title.size(), qMin(record.title.size(), 1024));
}

void EventTableTest::appendAssignsIdsInOrder() {
    EventTable table;
    // With the only stored ID at 7, the two appended records must get 8 and 9.
    openWith(table, {withId(sampleRecord("egy"), 7)});
    for (const char* title : {"kettő", "három"}) {
        table.append();
        // A field can be set by its name, while the dates and times here go straight into the
        // buffer.
        table.setValue(u"Title", QString::fromUtf8(title));
        table.buffer().date = table.buffer().originalDate = table.buffer().admonishDate =
            QDate(2026, 1, 1);
        table.buffer().time = table.buffer().originalTime = table.buffer().admonishTime =
            QTime(8, 0);
        table.post();
    }
    QList<qint64> ids;
    for (const EventRecord& record : table.allRecords())
        ids << record.id;
    QCOMPARE(ids, (QList<qint64>{7, 8, 9}));
    // After each post the cursor is on the record just posted, so it ends on the second append.
    QCOMPARE(table.current().title, QStringLiteral("három"));
}

void EventTableTest::editedRecordKeepsItsIdAndReopens() {
    {
        EventTable table;
        openWith(table, {withId(sampleRecord("egy"), 1), withId(sampleRecord("kettő"), 2)});
        // locateById returns the record's position in the view: ID 2 is the second record, at
        // position 1.
        QCOMPARE(table.locateById(2), 1);
        table.edit();
        table.setValue(FieldTitle, QStringLiteral("kettő, javítva"));
        // The lowercase name "date" and a year.month.day string are accepted, and value(u"Date")
        // reads the field back as a QDate.
        table.setValue(u"date", QStringLiteral("2027.01.02"));
        table.post();
        QCOMPARE(table.current().id, qint64(2));
        QCOMPARE(table.value(u"Date").toDate(), QDate(2027, 1, 2));
    }
    EventTable reopened;
    reopened.open(path());
    QCOMPARE(titlesInView(reopened), (QStringList{"egy", "kettő, javítva"}));
    QCOMPARE(reopened.findById(2)->date, QDate(2027, 1, 2));
}

void EventTableTest::sortOrder_data() {
    QTest::addColumn<QList<EventRecord>>("records");
    QTest::addColumn<QStringList>("order");
    const QDate day(2026, 6, 1);
    // A later date wins even against an earlier time: b at 01:00 on the next day sorts after a at
    // 23:00.
    QTest::newRow("date first") << QList<EventRecord>{sampleRecord("b", day.addDays(1),
                                                                   QTime(1, 0)),
                                                      sampleRecord("a", day, QTime(23, 0))}
                                << QStringList{"a", "b"};
    // Seconds count: c at 09:00:01 falls between b at 09:00 and a at 12:00.
    QTest::newRow("equal dates by time")
        << QList<EventRecord>{sampleRecord("a", day, QTime(12, 0)),
                              sampleRecord("b", day, QTime(9, 0)),
                              sampleRecord("c", day, QTime(9, 0, 1))}
        << QStringList{"b", "c", "a"};
    // Alma and alma compare equal, so their IDs 2 and 3 keep them in list order, and Cékla comes
    // after bor because case is ignored.
    QTest::newRow("equal dates and times by title, without regard to case")
        << QList<EventRecord>{sampleRecord("bor", day, QTime(9, 0)),
                              sampleRecord("Alma", day, QTime(9, 0)),
                              sampleRecord("alma", day, QTime(9, 0)),
                              sampleRecord("Cékla", day, QTime(9, 0))}
        << QStringList{"Alma", "alma", "bor", "Cékla"};
    QTest::newRow("equal in every sort field by ID")
        << QList<EventRecord>{sampleRecord("első", day, QTime(9, 0)),
                              sampleRecord("első", day, QTime(9, 0))}
        << QStringList{"első", "első"};
}

void EventTableTest::sortOrder() {
    QFETCH(QList<EventRecord>, records);
    QFETCH(QStringList, order);
    std::vector<EventRecord> stored;
    // IDs run 1..n in list order, so the ID tie-break follows the order of the list.
    for (qsizetype index = 0; index < records.size(); ++index)
        stored.push_back(withId(records[index], index + 1));
    EventTable table;
    openWith(table, stored);
    // The sort keys are field names separated by semicolons, applied left to right.
    table.setSortFields(QStringLiteral("Date;Time;Title"));
    QCOMPARE(titlesInView(table), order);

    // A record posted later takes its place in the order.
    table.append();
    // The new record ties on date and time with rows of 09:00, so its title decides its place: in
    // the second row it falls between b and c.
    table.buffer() = sampleRecord("közbe", QDate(2026, 6, 1), QTime(9, 0));
    table.post();
    const QStringList withNew = titlesInView(table);
    QCOMPARE(withNew.size(), order.size() + 1);
    // The highest stored ID is records.size(), so the appended record gets the next one, and
    // locateById must agree with where its title shows up in the view.
    QCOMPARE(table.locateById(qint64(records.size() + 1)), int(withNew.indexOf("közbe")));
}

void EventTableTest::cursorStaysOnThePostedRecord() {
    EventTable table;
    openWith(table, {withId(sampleRecord("a", QDate(2026, 1, 1)), 1),
                     withId(sampleRecord("b", QDate(2026, 2, 1)), 2),
                     withId(sampleRecord("c", QDate(2026, 3, 1)), 3)});
    table.setSortFields(QStringLiteral("Date;Time;Title"));
    // first() is a, the January record; moving it to December makes it last in the date order.
    table.first();
    table.edit();
    table.buffer().date = QDate(2026, 12, 1);
    table.post();
    // post re-sorts the view and the cursor follows the edited record to its new position.
    QCOMPARE(table.position(), 2);
    QCOMPARE(table.current().title, QStringLiteral("a"));
    QCOMPARE(titlesInView(table), (QStringList{"b", "c", "a"}));

    // A posted record the filter no longer shows leaves the cursor where it was.
    table.setFilter(QStringLiteral("[Date] < '2026.06.01'"));
    table.setFiltered(true);
    // With the filter on, the first record is b; moving it to July takes it out of the view, and c
    // then holds the position b had.
    table.first();
    table.edit();
    table.buffer().date = QDate(2026, 7, 1);
    table.post();
    QCOMPARE(table.recordCount(), 1);
    QCOMPARE(table.current().title, QStringLiteral("c"));
}

void EventTableTest::filterWithCallback() {
    EventTable table;
    openWith(table, {withId(sampleRecord("Mozi este"), 1), withId(sampleRecord("Fogorvos"), 2),
                     withId(sampleRecord("mozi megint", QDate(2027, 1, 1)), 3)});
    QString search;
    // The callback captures search by reference, so a change to search takes effect only after
    // refresh.
    table.setFilterCallback([&search](const EventRecord& record) {
        return search.isEmpty() || record.title.contains(search, Qt::CaseInsensitive);
    });
    // This filter leaves out the 2027 record, and the callback narrows the view further once
    // search is set.
    table.setFilter(QStringLiteral("[Date] <= '2026.12.31'"));
    QCOMPARE(table.recordCount(), 3); // filtering is off
    table.setFiltered(true);
    // With an empty search the callback passes everything, so only the filter text removes a
    // record.
    QCOMPARE(titlesInView(table), (QStringList{"Mozi este", "Fogorvos"}));
    search = QStringLiteral("MOZI");
    table.refresh();
    QCOMPARE(titlesInView(table), (QStringList{"Mozi este"}));
    table.setFiltered(false);
    QCOMPARE(table.recordCount(), 3);
    // Turning filtering off restores every record but keeps the filter text for a later
    // setFiltered(true).
    QCOMPARE(table.filter(), QStringLiteral("[Date] <= '2026.12.31'"));
}

void EventTableTest::badFilterKeepsThePreviousOne() {
    EventTable table;
    openWith(table, {withId(sampleRecord(), 1), withId(sampleRecord(), 2)});
    table.setFilter(QStringLiteral("ID = 2"));
    table.setFiltered(true);
    // The quote inside the string literal makes the expression unparsable; the table keeps the old
    // filter and its view.
    QVERIFY_THROWS_EXCEPTION(FilterSyntaxError, table.setFilter("([Category] = 'Kert's')"));
    QCOMPARE(table.filter(), QStringLiteral("ID = 2"));
    QCOMPARE(table.recordCount(), 1);
    QCOMPARE(table.current().id, qint64(2));
}

void EventTableTest::locateById() {
    EventTable table;
    openWith(table, {withId(sampleRecord("a"), 3), withId(sampleRecord("b"), 5),
                     withId(sampleRecord("c"), 9)});
    QCOMPARE(table.locateById(9), 2);
    QCOMPARE(table.current().title, QStringLiteral("c"));
    // An ID that is not in the view returns -1 and leaves the cursor on the record it was on.
    QCOMPARE(table.locateById(4), -1);
    QCOMPARE(table.current().title, QStringLiteral("c"));

    table.locateById(5);
    table.deleteCurrent();
    // A deleted ID can no longer be located.
    QCOMPARE(table.locateById(5), -1);

    table.setFilter(QStringLiteral("ID = 3"));
    table.setFiltered(true);
    // A record hidden by the filter is not found either, even though it is still stored.
    QCOMPARE(table.locateById(9), -1);
    QCOMPARE(table.locateById(3), 0);
}

void EventTableTest::deleteMakesTheNextRecordCurrent() {
    {
        EventTable table;
        openWith(table, {withId(sampleRecord("a"), 1), withId(sampleRecord("b"), 2),
                         withId(sampleRecord("c"), 3)});
        table.locateById(2);
        table.deleteCurrent();
        QCOMPARE(table.current().title, QStringLiteral("c"));
        // c was the last record, so with no next record the one before it becomes current.
        table.deleteCurrent();
        QCOMPARE(table.current().title, QStringLiteral("a"));
    }
    // Both deletions must already be in the file when it is reopened.
    EventTable reopened;
    reopened.open(path());
    QCOMPARE(titlesInView(reopened), QStringList{"a"});
}

void EventTableTest::updateKeepsTheCursor() {
    EventTable table;
    openWith(table, {withId(sampleRecord("a", QDate(2026, 1, 1)), 1),
                     withId(sampleRecord("b", QDate(2026, 2, 1)), 2)});
    table.setSortFields(QStringLiteral("Date;Time;Title"));
    table.locateById(2);
    EventRecord moved = *table.findById(1);
    moved.date = QDate(2026, 3, 1);
    // update writes a record by its ID without moving the cursor: b stays current and, once a
    // sorts after it, b is at position 0.
    table.update(moved);
    QCOMPARE(table.current().title, QStringLiteral("b"));
    QCOMPARE(table.position(), 0);
    QCOMPARE(titlesInView(table), (QStringList{"b", "a"}));
}

// The scan's batches skip the sync at commit; whatever way such a batch
// ends, the user's next save is synced again.
void EventTableTest::savesAreSyncedAgainAfterADeferredBatch_data() {
    QTest::addColumn<bool>("committed");
    QTest::newRow("committed") << true;
    QTest::newRow("rolled back") << false;
}

void EventTableTest::savesAreSyncedAgainAfterADeferredBatch() {
    QFETCH(bool, committed);
    EventTable table;
    openWith(table, {withId(sampleRecord("a", QDate(2026, 1, 1)), 1)});
    // SQLite reports synchronous NORMAL as 1 and FULL as 2; the table normally runs at FULL.
    constexpr qint64 normal = 1;
    constexpr qint64 full = 2;
    QCOMPARE(table.connection().queryInteger("PRAGMA synchronous"), full);
    {
        // While a Deferred batch is alive, commits run at NORMAL.
        EventTable::UpdateBatch batch(table, EventTable::Sync::Deferred);
        QCOMPARE(table.connection().queryInteger("PRAGMA synchronous"), normal);
        EventRecord moved = *table.findById(1);
        moved.date = QDate(2026, 3, 1);
        table.update(moved);
        // Without commit, destroying the batch rolls the update back, as the date check below
        // confirms.
        if (committed)
            batch.commit();
    }
    // Committed or rolled back, the next save is at FULL again.
    QCOMPARE(table.connection().queryInteger("PRAGMA synchronous"), full);
    QCOMPARE(table.findById(1)->date, committed ? QDate(2026, 3, 1) : QDate(2026, 1, 1));
}

void EventTableTest::replaceAllFailingHalfwayKeepsThePreviousRecords() {
    EventTable table;
    openWith(table, {withId(sampleRecord("régi"), 1)});
    {
        // A trigger in the file makes the third insert fail, after the old
        // rows have been deleted within the transaction.
        SqliteDatabase saboteur(path(), SqliteDatabase::Mode::ReadWrite);
        saboteur.execute("CREATE TRIGGER fail_third BEFORE INSERT ON events WHEN NEW.ID = 3 "
                         "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    }
    const std::vector<EventRecord> replacement = {withId(sampleRecord("új 1"), 1),
                                                  withId(sampleRecord("új 2"), 2),
                                                  withId(sampleRecord("új 3"), 3)};
    // The throw must leave the old row in place, so the delete and the inserts share one
    // transaction.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.replaceAll(replacement));
    QCOMPARE(titlesInView(table), QStringList{"régi"});

    // Two records with the same ID make replaceAll throw as well.
    std::vector<EventRecord> duplicate = {withId(sampleRecord("x"), 4),
                                          withId(sampleRecord("y"), 4)};
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.replaceAll(duplicate));

    // Closing and reopening shows that the file itself still holds only the old row.
    table.close();
    table.open(path());
    QCOMPARE(titlesInView(table), QStringList{"régi"});
}

void EventTableTest::readOnlyTableRefusesWrites() {
    EventTable writer;
    openWith(writer, {withId(sampleRecord("a"), 1)});
    EventTable reader;
    // A read-only table can open the file while a writer already holds it open.
    reader.open(path(), EventTable::Access::ReadOnly);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, reader.append());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, reader.deleteCurrent());
    // Even an empty replaceAll is refused, so the check comes before any rows are looked at.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, reader.replaceAll({}));
    // The reader sees what the writer has posted when it opens.
    writer.append();
    writer.buffer() = sampleRecord("b");
    writer.post();
    reader.open(path(), EventTable::Access::ReadOnly);
    QCOMPARE(reader.recordCount(), 2);
}

void EventTableTest::createFileRefusesAnExistingPath() {
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("valami");
    file.close();
    // createFile with no records still refuses the path, and the file's bytes are unchanged
    // afterwards.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, EventTable::createFile(path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("valami"));
}

void EventTableTest::postsThatReturnedSurviveAKill() {
    EventTable::createFile(path(), {withId(sampleRecord("módosítgatott"), 1)});
    // The pipe carries two qint64 values per round from the child to the parent.
    int channel[2];
    QCOMPARE(::pipe(channel), 0);
    // The child inherits the pipe and runs its own EventTable on the file; its loop never ends on
    // its own, so only the kill or a failed write stops it.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Appends a record and changes record 1, over and over, and reports
        // each post once it has returned: the appended ID, then -(round).
        ::close(channel[0]);
        EventTable table;
        table.open(path());
        for (qint64 round = 1;; ++round) {
            table.append();
            table.buffer() = sampleRecord(QStringLiteral("post %1").arg(round));
            table.post();
            const qint64 id = table.current().id;
            table.locateById(1);
            table.edit();
            table.buffer().source = static_cast<int>(round);
            table.post();
            const qint64 report[2] = {id, -round};
            if (::write(channel[1], report, sizeof report) != sizeof report)
                ::_exit(1);
        }
    }
    ::close(channel[1]);
    QList<qint64> appended;
    qint64 lastChange = 0;
    // Returns false at the end of the pipe or on a short read, so only whole reports are counted.
    const auto readReport = [&]() {
        qint64 report[2];
        if (::read(channel[0], report, sizeof report) != sizeof report)
            return false;
        appended << report[0];
        // The second value is sent negated, so negating it again gives the round number.
        lastChange = -report[1];
        return true;
    };
    // The parent waits for at least 60 reports, then kills the child somewhere inside a later
    // round.
    while (appended.size() < 60 && readReport()) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFSIGNALED(status));
    // Reports written before the kill are still in the pipe; each one stands for a post that had
    // returned, so it must be found in the file too.
    while (readReport()) {
    }
    ::close(channel[0]);
    QVERIFY(appended.size() >= 60);

    EventTable reopened;
    reopened.open(path());
    // The appended IDs arrive in round order, so the record at index i must carry the title of
    // round i + 1.
    for (qsizetype index = 0; index < appended.size(); ++index) {
        const EventRecord* record = reopened.findById(appended[index]);
        QVERIFY2(record != nullptr, qPrintable(QString::number(appended[index])));
        QCOMPARE(record->title, QStringLiteral("post %1").arg(index + 1));
    }
    // The child may have posted another edit of record 1 before the kill without reporting it, so
    // source may be higher than lastChange but never lower.
    QVERIFY(reopened.findById(1)->source >= lastChange);
}

void EventTableTest::readerLeavesNoFilesBehind_data() {
    QTest::addColumn<bool>("writerOpen");
    QTest::newRow("no writer") << false;
    QTest::newRow("the program holds it open") << true;
}

void EventTableTest::readerLeavesNoFilesBehind() {
    QFETCH(bool, writerOpen);
    EventTable::createFile(path(), {withId(sampleRecord("a"), 1)});
    EventTable writer;
    if (writerOpen)
        writer.open(path());
    // With the writer open, its own files are already in this list, so the check covers only what
    // the reader adds or removes.
    const QStringList before = QDir(folder->path()).entryList(QDir::Files);
    {
        EventTable reader;
        reader.open(path(), EventTable::Access::ReadOnly);
        QCOMPARE(reader.recordCount(), 1);
    }
    // Opening and closing a read-only reader must neither leave nor delete any file in the folder.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), before);
}

void EventTableTest::onlyRegularFilesAreOpened_data() {
    QTest::addColumn<bool>("pipe");
    QTest::newRow("named pipe") << true;
    QTest::newRow("folder") << false;
}

void EventTableTest::onlyRegularFilesAreOpened() {
    QFETCH(bool, pipe);
    // A named pipe or a folder takes the database's path, so open meets something that is not a
    // regular file.
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(path()));
    // A pipe without a writer would hold the open for ever.
    EventTable table;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.open(path(), EventTable::Access::ReadOnly));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.open(path()));
    // Both failed opens leave the table inactive.
    QVERIFY(!table.isActive());
}

void EventTableTest::newFileIgnoresAStaleWriteAheadLog() {
    // A database whose last posts are still in its write-ahead log...
    QByteArray staleLog;
    {
        EventTable old;
        openWith(old, {withId(sampleRecord("régi"), 1)});
        // Twenty posts give the write-ahead log some content to carry over.
        for (int round = 0; round < 20; ++round) {
            old.append();
            old.buffer() = sampleRecord(QStringLiteral("régi %1").arg(round));
            old.post();
        }
        // SQLite keeps the write-ahead log next to the database, under its name with "-wal" added.
        QFile log(path() + "-wal");
        QVERIFY(log.open(QIODevice::ReadOnly));
        staleLog = log.readAll();
        QVERIFY(!staleLog.isEmpty());
    }
    // ...is deleted, but its log is left behind.
    QVERIFY(QFile::remove(path()));
    QFile log(path() + "-wal");
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(staleLog);
    log.close();

    EventTable table;
    // createFile is called on the freed path while the old log sits beside it.
    openWith(table, {withId(sampleRecord("új"), 1)});
    // One record means none of the old log's posts were applied to the new file.
    QCOMPARE(table.totalCount(), 1);
    QCOMPARE(table.findById(1)->title, QStringLiteral("új"));
    table.append();
    table.buffer() = sampleRecord("második");
    table.post();
    // The next ID follows the new file's single record, not the twenty-one records of the old
    // database.
    QCOMPARE(table.current().id, 2);
}

// Runs the tests without a GUI application object; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(EventTableTest)
#include "tst_event_table.moc"
