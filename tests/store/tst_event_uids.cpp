/*
 * Tests the UID store kept beside EventTable: UIDs made on first request, UIDs written inside a
 * change set, the rule that a UID belongs to one event, and removal of UIDs when events go. Before
 * each test, init builds a fresh two-event database file, with IDs 1 and 2, in a new temporary
 * folder and opens the shared table on it, so no test sees another's writes. Several tests close
 * the table and read the file through a second EventTable. This proves that what they check
 * reached the file.
 */
#include "store/event_uids.h"

#include "store/event_fixtures.h"
#include "store/event_table.h"

#include <QTemporaryDir>
#include <QTest>

class EventUidsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void uidIsMadeOnceAndKept();
    void importedUidIsKeptAndFound();
    void uidHeldByAnotherEventIsRefused();
    void deletingAnEventDeletesItsUid();
    void replacingEveryEventDropsEveryUid();
    void failedChangeSetStoresNothing();

private:
    // Every test uses the same file name; only the folder changes, because init replaces it.
    QString path() const { return folder->filePath(QStringLiteral("database.dat")); }

    // Held through a pointer so init can destroy the previous QTemporaryDir, which removes its
    // files, and make a new one.
    std::unique_ptr<QTemporaryDir> folder;
    EventTable table;
};

void EventUidsTest::init() {
    // Closes the previous test's file before its folder is destroyed by the reassignment below.
    table.close();
    folder = std::make_unique<QTemporaryDir>();
    // Records "a" and "b" get the fixed IDs 1 and 2, which the tests refer to directly.
    EventTable::createFile(path(),
                           {withId(sampleRecord(u"a"_qs), 1), withId(sampleRecord(u"b"_qs), 2)});
    table.open(path());
}

void EventUidsTest::uidIsMadeOnceAndKept() {
    const QString uid = eventUid(table, 1);
    QVERIFY(!uid.isEmpty());
    // A second call must return the UID already stored, not make a new one.
    QCOMPARE(eventUid(table, 1), uid);
    QVERIFY(eventUid(table, 2) != uid);
    EventTable reopened;
    table.close();
    reopened.open(path());
    QCOMPARE(eventUid(reopened, 1), uid);
    QCOMPARE(eventIdByUid(reopened, uid), std::optional<qint64>(1));
}

void EventUidsTest::importedUidIsKeptAndFound() {
    QCOMPARE(eventIdByUid(table, u"x@example.org"_qs), std::nullopt);
    // The change set lists added, changed and deleted records in that order. The callback gets the
    // IDs of the added records and writes the UID through the same database as the change set.
    const std::vector<qint64> ids =
        table.applyChanges({{sampleRecord(u"c"_qs)}, {}, {}},
                           [](SqliteDatabase& database, const std::vector<qint64>& added) {
                               writeEventUid(database, added.front(), u"x@example.org"_qs);
                           });
    // The added record takes the next ID after 1 and 2, and applyChanges returns it.
    QCOMPARE(ids, std::vector<qint64>{3});
    QCOMPARE(table.totalCount(), 3);
    QCOMPARE(eventUid(table, 3), u"x@example.org"_qs);
    QCOMPARE(eventIdByUid(table, u"x@example.org"_qs), std::optional<qint64>(3));
}

void EventUidsTest::uidHeldByAnotherEventIsRefused() {
    setEventUid(table, 1, u"same"_qs);
    // Giving event 2 the UID that event 1 holds throws DatabaseError. So does setting a UID for ID
    // 99, which no event has.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, setEventUid(table, 2, u"same"_qs));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, setEventUid(table, 99, u"other"_qs));
    // The refused calls leave the UID with its first owner.
    QCOMPARE(eventIdByUid(table, u"same"_qs), std::optional<qint64>(1));
}

void EventUidsTest::deletingAnEventDeletesItsUid() {
    const QString first = eventUid(table, 1);
    const QString second = eventUid(table, 2);
    // Event 1 must be found before deleteCurrent removes the located record. Event 2 is then
    // removed through a change set, so both ways of deleting are covered.
    QVERIFY(table.locateById(1) >= 0);
    table.deleteCurrent();
    table.applyChanges({{}, {}, {2}});
    QCOMPARE(eventIdByUid(table, first), std::nullopt);
    QCOMPARE(eventIdByUid(table, second), std::nullopt);
}

void EventUidsTest::replacingEveryEventDropsEveryUid() {
    const QString uid = eventUid(table, 1);
    // ID 1 survives the replacement, yet its UID is dropped, and the next request makes a
    // different one.
    table.replaceAll({withId(sampleRecord(u"other"_qs), 1)});
    QCOMPARE(eventIdByUid(table, uid), std::nullopt);
    QVERIFY(eventUid(table, 1) != uid);
}

void EventUidsTest::failedChangeSetStoresNothing() {
    // Event 1 claims "taken" first, so the callback's write for the new record clashes.
    setEventUid(table, 1, u"taken"_qs);
    const EventRecord changed = withId(sampleRecord(u"changed"_qs), 2);
    const auto clash = [](SqliteDatabase& database, const std::vector<qint64>& added) {
        writeEventUid(database, added.front(), u"taken"_qs);
    };
    // The failing change set both adds a record and changes event 2's title; the clash must undo
    // both.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             table.applyChanges({{sampleRecord(u"new"_qs)}, {changed}, {}}, clash));
    EventTable reopened;
    table.close();
    reopened.open(path());
    // The count of 2 shows the addition was not stored, the title "b" shows the change was not
    // stored, and "taken" still points at event 1.
    QCOMPARE(reopened.totalCount(), 2);
    QCOMPARE(reopened.findById(2)->title, u"b"_qs);
    QCOMPARE(eventIdByUid(reopened, u"taken"_qs), std::optional<qint64>(1));
}

QTEST_GUILESS_MAIN(EventUidsTest)
#include "tst_event_uids.moc"
