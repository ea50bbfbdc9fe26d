/*
 * Tests the reminder engine's tick against a fake clock, a real message queue and state,
 * descriptor tables filled per case, and step callbacks that only record their names or answer
 * from fixture fields. Cases with timed or program-start entries call resetEntryStates after
 * filling the tables, then tick directly or through runUntil and check what was queued and when.
 * Draws come from nextDraw, or from a seeded generator when randomDraws is set, so every result is
 * repeatable. The last case compares an engine ticked every second with one that ticks only when
 * the engine's quietSpan allows that the tick could act.
 */
#include "engine/engine_state.h"
#include "engine/message_queue.h"
#include "engine/reminder_engine.h"
#include "store/occurrences.h"
#include "support/fake_clock.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <optional>

namespace {

// Converts a time of day to the fraction of a day the timed tables use for start and end; 10:00
// gives 600 / 1440, about 0.4167.
double dayFraction(int hour, int minute) {
    return (hour * 60 + minute) / (24.0 * 60.0);
}

// The engine member is declared last, so the clock, queue, state, tables and every field its step
// lambdas read are constructed before it.
struct EngineFixture {
    // Starts one minute before 10:00, so entries that begin at 10:00 are reached after about sixty
    // one-second ticks.
    FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 59, 0))};
    MessageQueue queue;
    EngineState state;
    DescriptorTables tables;
    // Names of the steps in the order the engine invoked them.
    QStringList calls;
    // What the isProgramRunning step reports as running; cases insert and remove names to make
    // programs start and end.
    QSet<QString> runningPrograms;
    int nextDraw = 0; // what every draw gives, unless draws are random
    // When set, draws come from this seeded generator instead of nextDraw, so two fixtures seeded
    // alike stay in step only while they draw equally often.
    std::optional<QRandomGenerator> randomDraws;
    ReminderEngine engine{
        clock, queue, state, tables,
        ReminderEngine::Steps{
            .runMaintenance = [this] { calls.append(QStringLiteral("maintenance")); },
            .showNextMessage = [this] { calls.append(QStringLiteral("show")); },
            .birthdayCheck = [this] { calls.append(QStringLiteral("birthday")); },
            .isProgramRunning =
                [this](const QString& name) { return runningPrograms.contains(name); },
            .drawNumber =
                [this](int maximum) {
                    // bounded(maximum + 1) yields 0 to maximum inclusive; the fixed draw is capped
                    // at maximum the same way.
                    return randomDraws ? int(randomDraws->bounded(maximum + 1))
                                       : std::min(nextDraw, maximum);
                },
        }};

    // The fixture's start becomes the engine's last date, so the first tick is not a new day and
    // runs no birthday check.
    EngineFixture() { state.lastDate = clock.now(); }

    // One tick; the messages it queued are taken at once, as the stage
    // would take them, and kept with the moment.
    void tickAndTake(QStringList& played) {
        engine.tick();
        // Drains every queued message, not only the first, and tags each with its ISO moment and
        // text so two runs compare by both.
        while (const std::optional<TFlashEvent> message = queue.takeOldest())
            played.append(clock.now().toString(Qt::ISODate) + u' ' + message->Text);
    }

    // Ticks once a second up to the given time of day; the queue is emptied
    // after each tick as the stage would, and every message taken is kept.
    QList<QTime> runUntil(const QTime& end) { return runUntil(QDateTime(clock.now().date(), end)); }
    // Each step advances one second before ticking, so the first tick is a second after the
    // current time and the last lands exactly on end; only message times are kept.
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
    // The birthday check runs after maintenance and show only on the first tick of a new date; a
    // second tick that day does not repeat it.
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

    // A draw passes when it is at most the percent, so even 0 percent passes on a draw of 0, and
    // 40 passes on 40 but fails on 41.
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

    // One entry within the day, and one starting at midnight, right after the clock's start.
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
        // Starting at 23:59 the day before makes the run cross midnight, so a midnight start is
        // met by the first ticks after it.
        fixture.clock.set(QDateTime(QDate(2026, 12, 11), QTime(23, 59)));
        fixture.state.lastDate = fixture.clock.now();
        // Month and day 0 match every day; the entry runs hourly from firstHour to endHour.
        fixture.tables.timed.push_back({0, 0, dayFraction(firstHour, 0), dayFraction(endHour, 0),
                                        60, 100, 5, QStringLiteral("Nyújtózz egyet!")});
        fixture.engine.resetEntryStates();
        const QList<QTime> played =
            fixture.runUntil(QDateTime(QDate(2026, 12, 12), QTime(endHour + 1, 0)));
        // The end itself is never played: 10 to 18 plays at 10:00 through 17:00, eight times, and
        // 0 to 6 plays six times.
        QCOMPARE(played.size(), endHour - firstHour);
        for (int index = 0; index < played.size(); ++index) {
            const QTime expected(firstHour + index, 0);
            // Each play must fall within the first minute of its hour.
            QVERIFY2(played[index] >= expected && played[index] < expected.addSecs(60),
                     qPrintable(played[index].toString()));
        }
        // Once the start has reached the end it goes back to the first start
        // of the day, so the next day begins there again.
        const QList<QTime> nextMorning =
            fixture.runUntil(QDateTime(QDate(2026, 12, 13), QTime(firstHour, 30)));
        // Exactly one play by half past firstHour, inside its first minute.
        QCOMPARE(nextMorning.size(), 1);
        QVERIFY(nextMorning.first() >= QTime(firstHour, 0) &&
                nextMorning.first() < QTime(firstHour, 1));
    }

    // Month 0 matches every month; each entry is tried on its own day and on a neighbouring one,
    // expecting one play and none.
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
        // From 9:59 the run to 10:05 covers the entry's 10:00 start.
        fixture.clock.set(QDateTime(date, QTime(9, 59)));
        fixture.state.lastDate = fixture.clock.now();
        fixture.tables.timed.push_back(
            {month, day, dayFraction(10, 0), dayFraction(11, 0), 0, 100, 5, QString()});
        fixture.engine.resetEntryStates();
        QCOMPARE(int(fixture.runUntil(QTime(10, 5)).size()), plays);
    }

    // A message already waiting keeps a due timed entry from queuing, and with random switched off
    // the entry never plays at all.
    void timedEntriesNeedAnEmptyQueueAndRandomOn() {
        EngineFixture fixture;
        fixture.tables.timed.push_back(
            {0, 0, dayFraction(10, 0), dayFraction(18, 0), 60, 100, 5, QStringLiteral("első")});
        fixture.engine.resetEntryStates();
        fixture.queue.queueMessage(QStringLiteral("vár"), 70, 1, false);
        // Jumps to 30 seconds after the entry's start, so the single tick sees both a due entry
        // and the waiting message.
        fixture.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0, 30)));
        fixture.engine.tick();
        QCOMPARE(fixture.queue.size(), std::size_t(1));

        EngineFixture switchedOff;
        switchedOff.state.randomEnabled = false;
        // Copies the entries, so both halves test the same one.
        switchedOff.tables.timed = fixture.tables.timed;
        switchedOff.engine.resetEntryStates();
        QVERIFY(switchedOff.runUntil(QTime(10, 2)).isEmpty());
    }

    // Program starts are counted as changes after resetEntryStates: a program already running at
    // the reset never counts, a stop then a run counts once, and staying on does not count again.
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
        // Compares the whole event, so its other fields are fixed too, not only the text.
        QCOMPARE(fixture.queue.takeOldest(),
                 (TFlashEvent{QStringLiteral("Szörfözünk?"), 6, -1, false}));
        fixture.engine.tick();
        QVERIFY(fixture.queue.isEmpty());
    }

    // Interval 5 and probability 41 in every row: at full rate a draw of 41 passes and plays 5
    // minutes after 9:59; half rate plays after 10 minutes; a program-start chance of 41 halves to
    // 20, so a draw of 21 fails.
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
            // Reset before the program appears, so its appearance at the first tick counts as a
            // start.
            fixture.engine.resetEntryStates();
            fixture.runningPrograms.insert(QStringLiteral("gimp"));
        }
        const QList<QTime> played = fixture.runUntil(QTime(10, 29));
        if (minutesUntilPlayed < 0) {
            QVERIFY(played.isEmpty());
            return;
        }
        QVERIFY(!played.isEmpty());
        // 9:59 plus 5 minutes is 10:04; plus 10 it is 10:09.
        QCOMPARE(played.first(), QTime(9, 59).addSecs(minutesUntilPlayed * 60));
    }

    // A tick inside the quiet span the engine gives does nothing: an engine
    // that skips those ticks, as the tick gate does, plays the same messages
    // at the same moments and draws the same numbers as one that ticks every
    // second, over random tables, across midnight, with watched programs
    // starting and ending and the clock set forward and back.
    void ticksInsideTheQuietSpanDoNothing_data() {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void ticksInsideTheQuietSpanDoNothing() {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        // A random whole hour of one day; the 30-hour run always crosses at least one midnight.
        const QDateTime start(QDate(2026, 12, 30), QTime(int(random.bounded(24)), 0));
        EngineFixture everySecond;
        EngineFixture gated;
        // Both engines share start, last date and draw seed, so any later difference can come only
        // from the ticks the gate skips.
        for (EngineFixture* fixture : {&everySecond, &gated}) {
            fixture->clock.set(start);
            fixture->state.lastDate = start;
            fixture->randomDraws.emplace(seed);
        }
        DescriptorTables tables;
        // Up to five timed entries: about a third fixed to month 12 and a third to days 29 to 31,
        // so some days never match; each ends under eight hours after its start, and a quarter get
        // interval 0.
        for (quint32 count = random.bounded(6); count > 0; --count) {
            const double startTime = double(random.bounded(24 * 60)) / (24 * 60) +
                                     double(random.bounded(60)) / (24 * 60 * 60);
            tables.timed.push_back({random.bounded(3) == 0 ? 12 : 0,
                                    random.bounded(3) == 0 ? int(random.bounded(29, 32)) : 0,
                                    startTime, startTime + random.bounded(8 * 60) / (24.0 * 60),
                                    quint32(random.bounded(4) * random.bounded(1, 90)),
                                    quint16(random.bounded(101)), 5,
                                    QStringLiteral("timed %1").arg(count)});
        }
        // Random interval 1 to 39 minutes, probability 0 to 100, up to two random entries, and a
        // start entry for each watched program; random is off in about one run of five and half
        // rate in about half.
        tables.randomIntervalMinutes = int(random.bounded(1, 40));
        tables.randomProbability = int(random.bounded(101));
        for (quint32 count = random.bounded(3); count > 0; --count)
            tables.random.push_back({1, QStringLiteral("random %1").arg(count)});
        const QStringList programs{QStringLiteral("gimp"), QStringLiteral("vlc")};
        for (const QString& program : programs)
            tables.programStarts.push_back({program, quint16(random.bounded(101)), 6, program});
        const bool randomEnabled = random.bounded(5) != 0;
        const bool halfRandom = random.bounded(2) == 0;
        for (EngineFixture* fixture : {&everySecond, &gated}) {
            fixture->tables = tables;
            fixture->state.randomEnabled = randomEnabled;
            fixture->state.halfRandom = halfRandom;
            fixture->engine.resetEntryStates();
        }

        QStringList playedEverySecond;
        QStringList playedGated;
        std::optional<ReminderEngine::QuietSpan> quiet;
        quint32 ticksAtPlan = 0;
        QSet<QString> programsAtGatedTick;
        qint64 ticksPassedOver = 0;
        // Each second may jump both clocks and may toggle one program in both, then advances both
        // one second before either ticks.
        for (int second = 0; second < 30 * 3600; ++second) {
            bool clockSet = false;
            if (random.bounded(20000) == 0) {
                // Set forward up to three hours or back up to one.
                const qint64 step = qint64(random.bounded(4 * 3600)) * 1000 - 3600 * 1000;
                for (EngineFixture* fixture : {&everySecond, &gated})
                    fixture->clock.set(fixture->clock.now().addMSecs(step));
                clockSet = true;
            }
            if (random.bounded(900) == 0) {
                const QString& program = programs[random.bounded(2)];
                for (EngineFixture* fixture : {&everySecond, &gated}) {
                    // remove returns false when the program was not running, and then it is
                    // inserted instead, which makes each event a toggle.
                    if (!fixture->runningPrograms.remove(program))
                        fixture->runningPrograms.insert(program);
                }
            }
            for (EngineFixture* fixture : {&everySecond, &gated})
                fixture->clock.advance(1000);

            // The reference engine ticks and is drained every second.
            everySecond.tickAndTake(playedEverySecond);

            const QDateTime now = gated.clock.now();
            // The gated engine ticks only when its last quiet span could be over: after a clock
            // jump, before any span exists, when the span asked for the next tick, when local time
            // reaches its end, when the count since planning reaches the random timer, or when a
            // watched program changed since the last gated tick.
            const bool mayAct =
                clockSet || !quiet || quiet->nextTickActs ||
                localMoment(now.date(), now.time()) >= quiet->untilLocal ||
                qint64(gated.clock.tickCount() - ticksAtPlan) >= quiet->randomDueInMs ||
                (quiet->watchesPrograms && gated.runningPrograms != programsAtGatedTick);
            if (!mayAct) {
                ++ticksPassedOver;
                continue;
            }
            gated.tickAndTake(playedGated);
            // Remembers the programs this tick saw, so a later change wakes the gate.
            programsAtGatedTick = gated.runningPrograms;
            quiet = gated.engine.quietSpan(now);
            // The count at planning is the base that randomDueInMs is measured from.
            ticksAtPlan = gated.clock.tickCount();
        }
        QCOMPARE(playedGated, playedEverySecond);
        // Equal next draws show both engines used the same number of draws, not only played the
        // same messages.
        QCOMPARE(gated.randomDraws->generate(), everySecond.randomDraws->generate());
        // Most seconds are passed over, or the gate would save nothing.
        QVERIFY2(ticksPassedOver > 20 * 3600, qPrintable(QString::number(ticksPassedOver)));
    }
};

QTEST_GUILESS_MAIN(ReminderEngineTest)
#include "tst_reminder_engine.moc"
