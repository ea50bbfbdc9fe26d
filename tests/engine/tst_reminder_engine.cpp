#include "engine/engine_state.h"
#include "engine/message_queue.h"
#include "engine/reminder_engine.h"
#include "support/fake_clock.h"

#include <QSet>
#include <QTest>

namespace {

double dayFraction(int hour, int minute) {
    return (hour * 60 + minute) / (24.0 * 60.0);
}

struct EngineFixture {
    FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 59, 0))};
    MessageQueue queue;
    EngineState state;
    DescriptorTables tables;
    QStringList calls;
    QSet<QString> runningPrograms;
    int nextDraw = 0; // what every draw gives
    ReminderEngine engine{
        clock, queue, state, tables,
        ReminderEngine::Steps{
            .runMaintenance = [this] { calls.append(QStringLiteral("maintenance")); },
            .showNextMessage = [this] { calls.append(QStringLiteral("show")); },
            .birthdayCheck = [this] { calls.append(QStringLiteral("birthday")); },
            .isProgramRunning =
                [this](const QString& name) { return runningPrograms.contains(name); },
            .drawNumber = [this](int maximum) { return std::min(nextDraw, maximum); },
        }};

    EngineFixture() { state.lastDate = clock.now(); }

    // Ticks once a second up to the given time of day; the queue is emptied
    // after each tick as the stage would, and every message taken is kept.
    QList<QTime> runUntil(const QTime& end) { return runUntil(QDateTime(clock.now().date(), end)); }
    QList<QTime> runUntil(const QDateTime& end) {
        QList<QTime> played;
        while (clock.now() < end) {
            clock.advance(1000);
            engine.tick();
            while (queue.takeOldest())
                played.append(clock.now().time());
        }
        return played;
    }
};

} // namespace

class ReminderEngineTest : public QObject {
    Q_OBJECT

private slots:
    void tickRunsItsStepsInOrder() {
        EngineFixture fixture;
        fixture.engine.tick();
        QCOMPARE(fixture.calls, QStringList({"maintenance", "show"}));

        fixture.clock.advance(24LL * 3600 * 1000);
        fixture.calls.clear();
        fixture.engine.tick();
        QCOMPARE(fixture.calls, QStringList({"maintenance", "show", "birthday"}));
        fixture.engine.tick();
        QCOMPARE(fixture.calls.count(QStringLiteral("birthday")), 1);
    }

    void chanceBounds_data() {
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("expected");

        QTest::newRow("0 percent, 0 drawn") << 0 << 0 << true;
        QTest::newRow("0 percent, 1 drawn") << 1 << 0 << false;
        QTest::newRow("40 percent, 40 drawn") << 40 << 40 << true;
        QTest::newRow("40 percent, 41 drawn") << 41 << 40 << false;
        QTest::newRow("100 percent, 100 drawn") << 100 << 100 << true;
    }

    void chanceBounds() {
        QFETCH(int, drawn);
        QFETCH(int, percent);
        QFETCH(bool, expected);
        EngineFixture fixture;
        fixture.nextDraw = drawn;
        QCOMPARE(fixture.engine.chance(percent), expected);
    }

    void timedEntryEveryHour_data() {
        QTest::addColumn<int>("firstHour");
        QTest::addColumn<int>("endHour");

        QTest::newRow("10:00 to 18:00") << 10 << 18;
        QTest::newRow("from midnight") << 0 << 6;
    }

    void timedEntryEveryHour() {
        QFETCH(int, firstHour);
        QFETCH(int, endHour);
        EngineFixture fixture;
        fixture.clock.set(QDateTime(QDate(2026, 12, 11), QTime(23, 59)));
        fixture.state.lastDate = fixture.clock.now();
        fixture.tables.timed.push_back({0, 0, dayFraction(firstHour, 0), dayFraction(endHour, 0),
                                        60, 100, 5, QStringLiteral("Nyújtózz egyet!")});
        fixture.engine.resetEntryStates();
        const QList<QTime> played =
            fixture.runUntil(QDateTime(QDate(2026, 12, 12), QTime(endHour + 1, 0)));
        QCOMPARE(played.size(), endHour - firstHour);
        for (int index = 0; index < played.size(); ++index) {
            const QTime expected(firstHour + index, 0);
            QVERIFY2(played[index] >= expected && played[index] < expected.addSecs(60),
                     qPrintable(played[index].toString()));
        }
        // Once the start has reached the end it goes back to the first start
        // of the day, so the next day begins there again.
        const QList<QTime> nextMorning =
            fixture.runUntil(QDateTime(QDate(2026, 12, 13), QTime(firstHour, 30)));
        QCOMPARE(nextMorning.size(), 1);
        QVERIFY(nextMorning.first() >= QTime(firstHour, 0) &&
                nextMorning.first() < QTime(firstHour, 1));
    }

    void timedEntryOnItsDayOnly_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("plays");

        QTest::newRow("24 December on its day") << 12 << 24 << QDate(2026, 12, 24) << 1;
        QTest::newRow("24 December on another day") << 12 << 24 << QDate(2026, 12, 23) << 0;
        QTest::newRow("first of every month") << 0 << 1 << QDate(2027, 3, 1) << 1;
        QTest::newRow("first of every month, the second") << 0 << 1 << QDate(2027, 3, 2) << 0;
    }

    void timedEntryOnItsDayOnly() {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QDate, date);
        QFETCH(int, plays);
        EngineFixture fixture;
        fixture.clock.set(QDateTime(date, QTime(9, 59)));
        fixture.state.lastDate = fixture.clock.now();
        fixture.tables.timed.push_back(
            {month, day, dayFraction(10, 0), dayFraction(11, 0), 0, 100, 5, QString()});
        fixture.engine.resetEntryStates();
        QCOMPARE(int(fixture.runUntil(QTime(10, 5)).size()), plays);
    }

    void timedEntriesNeedAnEmptyQueueAndRandomOn() {
        EngineFixture fixture;
        fixture.tables.timed.push_back(
            {0, 0, dayFraction(10, 0), dayFraction(18, 0), 60, 100, 5, QStringLiteral("első")});
        fixture.engine.resetEntryStates();
        fixture.queue.queueMessage(QStringLiteral("vár"), 70, 1, false);
        fixture.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0, 30)));
        fixture.engine.tick();
        QCOMPARE(fixture.queue.size(), std::size_t(1));

        EngineFixture switchedOff;
        switchedOff.state.randomEnabled = false;
        switchedOff.tables.timed = fixture.tables.timed;
        switchedOff.engine.resetEntryStates();
        QVERIFY(switchedOff.runUntil(QTime(10, 2)).isEmpty());
    }

    void programStartCountsOnlyAfterTheLoad() {
        EngineFixture fixture;
        fixture.tables.programStarts.push_back(
            {QStringLiteral("firefox"), 100, 6, QStringLiteral("Szörfözünk?")});
        fixture.runningPrograms.insert(QStringLiteral("firefox"));
        fixture.engine.resetEntryStates();
        fixture.engine.tick();
        QVERIFY(fixture.queue.isEmpty());

        fixture.runningPrograms.clear();
        fixture.engine.tick();
        fixture.runningPrograms.insert(QStringLiteral("firefox"));
        fixture.engine.tick();
        QCOMPARE(fixture.queue.takeOldest(),
                 (TFlashEvent{QStringLiteral("Szörfözünk?"), 6, -1, false}));
        fixture.engine.tick();
        QVERIFY(fixture.queue.isEmpty());
    }

    void halfRandom_data() {
        QTest::addColumn<bool>("half");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("minutesUntilPlayed"); // -1: never within 30 minutes

        QTest::newRow("full: interval 5") << false << 41 << 5;
        QTest::newRow("half: interval 10") << true << 0 << 10;
        QTest::newRow("program start 41 halves to 20") << true << 21 << -1;
    }

    void halfRandom() {
        QFETCH(bool, half);
        QFETCH(int, drawn);
        QFETCH(int, minutesUntilPlayed);
        EngineFixture fixture;
        fixture.state.halfRandom = half;
        fixture.nextDraw = drawn;
        fixture.tables.randomIntervalMinutes = 5;
        fixture.tables.randomProbability = 41;
        fixture.tables.random.push_back({8, QStringLiteral("Hapci!")});
        if (minutesUntilPlayed < 0) {
            // The random table would play: only the halved program chance is asked.
            fixture.tables.random.clear();
            fixture.tables.programStarts.push_back({QStringLiteral("gimp"), 41, 6, QString()});
            fixture.engine.resetEntryStates();
            fixture.runningPrograms.insert(QStringLiteral("gimp"));
        }
        const QList<QTime> played = fixture.runUntil(QTime(10, 29));
        if (minutesUntilPlayed < 0) {
            QVERIFY(played.isEmpty());
            return;
        }
        QVERIFY(!played.isEmpty());
        QCOMPARE(played.first(), QTime(9, 59).addSecs(minutesUntilPlayed * 60));
    }
};

QTEST_GUILESS_MAIN(ReminderEngineTest)
#include "tst_reminder_engine.moc"
