/*
 * Runs syncEvents between an EventTable file and FakeServer and checks that both sides end with
 * the same sorted titles. init builds a fresh table with two events, "Fogorvos" and "Úszás", and
 * syncs them up, so every test starts with both sides in step. A test then changes one side, both,
 * or makes the server fail, syncs, and compares. Many tests also check that a further sync moves
 * nothing. eventsChangedMeanwhileAreNotOverwritten runs the three steps of a sync (snapshot,
 * exchange, apply) one at a time.
 */
#include "caldav/calendar_sync.h"
#include "caldav/fake_calendar_server.h"
#include "caldav/sync_error.h"
#include "ical/ical_mapping.h"
#include "store/event_fixtures.h"
#include "store/event_uids.h"
#include "store/title_display.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QTimeZone zone("Europe/Budapest");
const QDateTime now(QDate(2026, 5, 1), QTime(9, 0), zone);
// Passed to exchangeWithServer and expected in conflict results after a space, on the title of the
// locally changed copy: "Úszás 18:00" becomes "Úszás 18:00 " plus this mark.
const QString mark = QStringLiteral("(ütközés)");

// Sorted in the same way as FakeServer::titles, so the two lists compare directly.
std::vector<QString> localTitles(const EventTable& table) {
    std::vector<QString> result;
    for (const EventRecord& record : table.allRecords())
        result.push_back(titleForEditing(record.title));
    std::sort(result.begin(), result.end());
    return result;
}

using Titles = std::vector<QString>;

} // namespace

class CalendarSyncTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    EventTable table;
    FakeServer server{zone, now};

    SyncCounts sync() { return syncEvents(table, server, now, zone); }
    // Returns the id of the first record whose editable title matches, and 0 when none does.
    qint64 idOf(const QString& title) {
        for (const EventRecord& record : table.allRecords())
            if (titleForEditing(record.title) == title)
                return record.id;
        return 0;
    }
    void changeTitle(const QString& from, const QString& to) {
        EventRecord record = *table.findById(idOf(from));
        record.title = storedTitle(to);
        table.update(record);
    }
    void deleteLocal(const QString& title) { table.applyChanges({{}, {}, {idOf(title)}}); }
    // The server's copy of a local event under another title.
    void changeRemote(const QString& title, const QString& to) {
        const qint64 id = idOf(title);
        // Uses the UID the table gives this record, so putEvent overwrites the very href the
        // earlier sync wrote; the server copy gets a new ETag that no longer matches the one sync
        // recorded.
        CalendarEvent event{eventUid(table, id), *table.findById(id)};
        event.record.title = storedTitle(to);
        server.putEvent(event);
    }

private slots:
    void init() {
        // The fixture members live across test functions, so the server is replaced here;
        // otherwise objects and ETags from the previous test would leak in.
        server = FakeServer(zone, now);
        // Each data row gets its own file. Tests without rows all share the empty tag, hence the
        // remove before createFile.
        const QString path = folder.filePath(QTest::currentDataTag() + QStringLiteral(".dat"));
        QFile::remove(path);
        EventTable::createFile(
            path, {withId(sampleRecord("Fogorvos"), 1), withId(sampleRecord("Úszás"), 2)});
        table.open(path);
        // The table starts with two events and nothing on the server, so the first sync must send
        // exactly two.
        const SyncCounts first = sync();
        QCOMPARE(first.sent, 2);
        QCOMPARE(server.titles(), Titles({"Fogorvos", "Úszás"}));
    }
    void cleanup() { table.close(); }

    void secondSyncChangesNothing() {
        const SyncCounts counts = sync();
        // A sum of zero means the sync moved nothing in either direction.
        QCOMPARE(counts.sent + counts.broughtIn + counts.deletedHere + counts.deletedThere, 0);
    }

    // One change on one side reaches the other.
    void changeReachesTheOtherSide_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<Titles>("after");
        QTest::newRow("added here") << "add here" << Titles({"Fogorvos", "Mozi", "Úszás"});
        QTest::newRow("changed here") << "change here" << Titles({"Fogorvos", "Futás"});
        QTest::newRow("deleted here") << "delete here" << Titles({"Fogorvos"});
        QTest::newRow("added there") << "add there" << Titles({"Fogorvos", "Mozi", "Úszás"});
        QTest::newRow("changed there") << "change there" << Titles({"Fogorvos", "Futás"});
        QTest::newRow("deleted there") << "delete there" << Titles({"Fogorvos"});
    }
    void changeReachesTheOtherSide() {
        QFETCH(QString, step);
        QFETCH(Titles, after);
        if (step == "add here")
            table.applyChanges({{sampleRecord("Mozi")}, {}, {}});
        else if (step == "change here")
            changeTitle("Úszás", "Futás");
        else if (step == "delete here")
            deleteLocal("Úszás");
        else if (step == "add there")
            server.putEvent({"other-client-1", sampleRecord("Mozi")});
        else if (step == "change there")
            changeRemote("Úszás", "Futás");
        else
            server.objects.erase(server.hrefForUid(eventUid(table, idOf("Úszás"))));
        // The first sync carries the change across; after it both sides must match, and a second
        // sync must find nothing left to do.
        sync();
        QCOMPARE(localTitles(table), after);
        QCOMPARE(server.titles(), after);
        const SyncCounts again = sync();
        QCOMPARE(again.sent + again.broughtIn + again.deletedHere + again.deletedThere, 0);
    }

    // Both sides changed the same event since the last sync. The remote version keeps its title,
    // the local one is kept as a second event with the mark, and both copies reach both sides. A
    // following sync must not count the pair as a new conflict.
    void conflictKeepsBothCopies() {
        changeRemote("Úszás", "Úszás 19:00");
        changeTitle("Úszás", "Úszás 18:00");
        const SyncCounts counts = sync();
        QCOMPARE(counts.conflicts, 1);
        const Titles both{"Fogorvos", "Úszás 18:00 " + mark, "Úszás 19:00"};
        QCOMPARE(localTitles(table), both);
        QCOMPARE(server.titles(), both);
        QCOMPARE(sync().conflicts, 0);
        QCOMPARE(localTitles(table), both);
    }

    // Deleted on one side, changed on the other: the change is kept.
    void changeWinsOverDeletion_data() {
        QTest::addColumn<bool>("deletedHere");
        QTest::newRow("deleted here") << true;
        QTest::newRow("deleted there") << false;
    }
    // Either the server copy was changed while the local one was deleted, or the reverse; both
    // rows expect the changed "Futás" on both sides.
    void changeWinsOverDeletion() {
        QFETCH(bool, deletedHere);
        const QString uid = eventUid(table, idOf("Úszás"));
        if (deletedHere) {
            changeRemote("Úszás", "Futás");
            deleteLocal("Úszás");
        } else {
            changeTitle("Úszás", "Futás");
            server.objects.erase(server.hrefForUid(uid));
        }
        sync();
        QCOMPARE(localTitles(table), Titles({"Fogorvos", "Futás"}));
        QCOMPARE(server.titles(), Titles({"Fogorvos", "Futás"}));
    }

    // A server that fails in the middle of the writes: nothing changes here,
    // and the next sync ends the work without doubling anything.
    void failedSyncChangesNothingHere_data() {
        QTest::addColumn<int>("failAfter");
        QTest::newRow("before any write") << 0;
        QTest::newRow("after two writes") << 2;
    }
    // Sets up edits on both sides, including a conflict on "Úszás", so the sync has several
    // writes. With failAfter 0 the listing fails; with 2, two writes land on the server before the
    // throw. Either way the local records and the stored sync state must be exactly as before. The
    // next sync must reach the same end as an undisturbed one, with nothing doubled.
    void failedSyncChangesNothingHere() {
        QFETCH(int, failAfter);
        changeTitle("Fogorvos", "Fogorvos 2");
        changeRemote("Úszás", "Úszás 19:00");
        changeTitle("Úszás", "Úszás 18:00");
        table.applyChanges({{sampleRecord("Mozi")}, {}, {}});
        server.putEvent({"other-client-1", sampleRecord("Színház")});
        const std::vector<EventRecord> before(table.allRecords().begin(), table.allRecords().end());
        const SyncState stateBefore = readSyncState(table.connection());
        server.failAfter = failAfter;
        // init's sync already made two writes; without this reset a failAfter of 2 would throw on
        // the first write.
        server.writesSeen = 0;
        QVERIFY_THROWS_EXCEPTION(SyncError, sync());
        QCOMPARE(std::vector<EventRecord>(table.allRecords().begin(), table.allRecords().end()),
                 before);
        QCOMPARE(readSyncState(table.connection()), stateBefore);

        server.failAfter = -1;
        sync();
        const Titles expected{"Fogorvos 2", "Mozi", "Színház", "Úszás 18:00 " + mark,
                              "Úszás 19:00"};
        QCOMPARE(localTitles(table), expected);
        QCOMPARE(server.titles(), expected);
    }

    // The server change is fetched into the outcome, but the table changes after the snapshot, so
    // applySyncOutcome must refuse and return false rather than overwrite "Fogorvos 2". The next
    // full sync then brings in both changes.
    void eventsChangedMeanwhileAreNotOverwritten() {
        changeRemote("Úszás", "Futás");
        const SyncSnapshot snapshot = takeSyncSnapshot(table);
        const SyncOutcome outcome = exchangeWithServer(snapshot, server, now, zone, mark);
        changeTitle("Fogorvos", "Fogorvos 2");
        QVERIFY(!applySyncOutcome(table, outcome));
        sync();
        QCOMPARE(localTitles(table), Titles({"Fogorvos 2", "Futás"}));
        QCOMPARE(server.titles(), Titles({"Fogorvos 2", "Futás"}));
    }

    // Events in the Feast category stay local: sync sends nothing and the server keeps only the
    // two starting titles.
    void builtInFeastsStayHere() {
        EventRecord feast = sampleRecord("Karácsony");
        feast.category = categoryCode(EventCategory::Feast);
        table.applyChanges({{feast}, {}, {}});
        QCOMPARE(sync().sent, 0);
        QCOMPARE(server.titles(), Titles({"Fogorvos", "Úszás"}));
    }
};

QTEST_GUILESS_MAIN(CalendarSyncTest)
#include "tst_calendar_sync.moc"
