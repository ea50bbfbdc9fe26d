/*
 * Tests planQuietTicks, which gets the current moment, the engine's quiet span, the local moment
 * up to which no scanned record acts, and the time of the next write. It returns the moment until
 * which ticks may stay quiet, or nothing. Each row makes a different limit the earliest: the next
 * write, a record's warning, the random animation or a change of UTC offset, and one row has a
 * record acting at once. Local moments come from localMoment and hold only a wall-clock date and
 * time.
 */
#include "app/quiet_plan.h"
#include "store/occurrences.h"

#include <QTest>
#include <QTimeZone>

namespace {

// A real zone, so that the spring change of offset can be tested.
const QTimeZone budapest("Europe/Budapest");

qint64 localOf(const QDateTime& moment) {
    // Drops the zone and keeps only the wall-clock date and time.
    return localMoment(moment.date(), moment.time());
}

} // namespace

class QuietPlanTest : public QObject {
    Q_OBJECT

private slots:
    void theEarliestLimitEndsTheSpan_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("engineUntil");
        QTest::addColumn<qint64>("randomDueInMs");
        QTest::addColumn<QDateTime>("scanUntil"); // invalid: no record can act
        QTest::addColumn<QDateTime>("nextWrite");
        QTest::addColumn<QDateTime>("expected"); // invalid: no quiet span

        const QDateTime noon(QDate(2026, 12, 14), QTime(12, 0), budapest);
        const QDateTime midnight(QDate(2026, 12, 15), QTime(0, 0), budapest);
        // One hour in milliseconds: the random animation falls five hours out, after every other
        // limit in the first two rows.
        const qint64 hour = 3'600'000;
        QTest::newRow("the write of the last check")
            << noon << midnight << 5 * hour << QDateTime() << noon.addSecs(60) << noon.addSecs(60);
        QTest::newRow("a record's warning") << noon << midnight << 5 * hour << noon.addSecs(30)
                                            << noon.addSecs(60) << noon.addSecs(30);
        // A random delay of 20000 ms, that is 20 s, comes before the record at 30 s and the write
        // at 60 s.
        QTest::newRow("a random animation")
            << noon << midnight << qint64(20'000) << noon.addSecs(30) << noon.addSecs(60)
            << noon.addSecs(20);
        // The scan limit equals now, so a record acts at once and no quiet span is planned.
        QTest::newRow("a record that acts now")
            << noon << midnight << 5 * hour << noon << noon.addSecs(60) << QDateTime();

        // At 2:00 on 29 March 2026 the clocks go forward to 3:00: local 3:30
        // comes forty minutes after 1:50, not a hundred. The span ends at the
        // change, and the tick there plans again.
        const QDateTime beforeChange(QDate(2026, 3, 29), QTime(1, 50), budapest);
        // 1:00 UTC is 2:00 local before the change; now, 1:50 local, is 0:50 UTC, and 3:30 local
        // is 1:30 UTC, so the span ends 10 minutes later, at the change.
        const QDateTime change(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc());
        QTest::newRow("a change of the offset from UTC")
            << beforeChange << beforeChange.addDays(1) << 5 * hour
            << QDateTime(beforeChange.date(), QTime(3, 30), budapest) << beforeChange.addDays(1)
            << change.toTimeZone(budapest);
    }

    void theEarliestLimitEndsTheSpan() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, engineUntil);
        QFETCH(qint64, randomDueInMs);
        QFETCH(QDateTime, scanUntil);
        QFETCH(QDateTime, nextWrite);
        QFETCH(QDateTime, expected);
        ReminderEngine::QuietSpan engine;
        // The engine's next tick does nothing, so only the limits decide the span.
        engine.nextTickActs = false;
        engine.untilLocal = localOf(engineUntil);
        engine.randomDueInMs = randomDueInMs;
        const QuietPlan plan = planQuietTicks(
            now, engine, scanUntil.isValid() ? std::optional(localOf(scanUntil)) : std::nullopt,
            nextWrite.toMSecsSinceEpoch());
        if (!expected.isValid()) {
            QVERIFY(!plan.quietUntilMs);
            return;
        }
        QVERIFY(plan.quietUntilMs);
        // QDateTime equality compares instants, so the zone used here only affects how a failure
        // prints.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(*plan.quietUntilMs, budapest), expected);
    }
};

QTEST_GUILESS_MAIN(QuietPlanTest)
#include "tst_quiet_plan.moc"
