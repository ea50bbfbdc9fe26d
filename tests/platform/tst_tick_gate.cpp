/*
 * Tests the gate that decides whether a periodic tick may act. tickMayAct compares the look taken
 * when a quiet span was planned with a later look. Inside the span a tick is held back unless the
 * real clock jumped against the monotonic one, the zone or UTC offset changed, activity was noted,
 * or a watched program list changed. TickGate passes no second tick until beginTick has been
 * called for the first. A quiet span planned between beginTick and endTick holds later ticks back,
 * and takePassedOver reports them.
 */
#include "platform/process_list.h"
#include "platform/tick_gate.h"

#include <QTest>

#include <atomic>

namespace {

// A process list whose only changing answer is the unchanged flag, which the test flips between
// ticks.
class FixedProcessList final : public ProcessList {
public:
    ProcessSnapshot snapshot() const override { return {}; }
    bool unchangedSinceLastLook() const override { return unchanged; }
    std::atomic<bool> unchanged{true};
};

} // namespace

Q_DECLARE_METATYPE(QuietPlan)
Q_DECLARE_METATYPE(GateLook)

class TickGateTest : public QObject {
    Q_OBJECT

private slots:
    void whenATickMayAct_data() {
        QTest::addColumn<QuietPlan>("plan");
        QTest::addColumn<GateLook>("now");
        QTest::addColumn<bool>("mayAct");

        // The plan was made at real moment 1,000,000 ms, monotonic 5,000 ms,
        // an hour east of UTC, quiet for a minute, watching programs.
        const QuietPlan quiet{1'060'000, true};
        const auto later = [](qint64 seconds) {
            // Both clocks advance together, so later(30) is real 1,030,000 and monotonic 35,000,
            // with zone 7, offset 3600, activity 3 and unchanged programs as at the plan.
            return GateLook{1'000'000 + seconds * 1000, 5'000 + seconds * 1000, 7, 3600, 3, true};
        };
        GateLook slewed = later(30);
        // A gap of 300 ms between the clocks counts as slewing and keeps the quiet; a gap of 1500
        // ms below breaks it, so the limit lies between them.
        slewed.realMs += 300;
        GateLook setForward = later(30);
        setForward.realMs += 1500;
        GateLook setBack = later(30);
        setBack.realMs -= 3'600'000;
        GateLook woken = later(30);
        // The real clock moved 30 s but the monotonic one only 10 s, as it does across a sleep.
        woken.monotonicMs -= 20'000;
        GateLook otherZone = later(30);
        otherZone.zoneStamp = 8;
        GateLook summerTime = later(30);
        summerTime.utcOffsetSeconds = 7200;
        GateLook handledAnEvent = later(30);
        handledAnEvent.activity = 4;
        GateLook programStarted = later(30);
        programStarted.programsUnchanged = false;

        QTest::newRow("inside the quiet span") << quiet << later(30) << false;
        QTest::newRow("no plan") << QuietPlan{} << later(30) << true;
        // At 60 s the real time equals the end, 1,060,000, and the tick may act.
        QTest::newRow("the span has ended") << quiet << later(60) << true;
        QTest::newRow("the clock slewed") << quiet << slewed << false;
        QTest::newRow("the clock set forward") << quiet << setForward << true;
        QTest::newRow("the clock set back") << quiet << setBack << true;
        QTest::newRow("woken from sleep") << quiet << woken << true;
        QTest::newRow("another time zone") << quiet << otherZone << true;
        QTest::newRow("summer time began") << quiet << summerTime << true;
        QTest::newRow("an event handled") << quiet << handledAnEvent << true;
        QTest::newRow("a watched program started") << quiet << programStarted << true;
        // With watching off, a changed program list does not end the quiet.
        QTest::newRow("a program started, none watched")
            << QuietPlan{1'060'000, false} << programStarted << false;
    }

    void whenATickMayAct() {
        QFETCH(QuietPlan, plan);
        QFETCH(GateLook, now);
        QFETCH(bool, mayAct);
        // The same look as later(0).
        const GateLook atPlan{1'000'000, 5'000, 7, 3600, 3, true};
        QCOMPARE(tickMayAct(plan, atPlan, now), mayAct);
    }

    void passesTicksOnlyWhileTheyMayAct() {
        FixedProcessList programs;
        std::atomic<int> passed{0};
        TickGate gate([&passed] { ++passed; }, programs, 10);
        QTest::qWait(50);
        QCOMPARE(passed.load(), 0); // not running yet

        gate.setRunning(true);
        QTRY_COMPARE(passed.load(), 1);
        // No second tick is passed while the first has not begun.
        QTest::qWait(50);
        QCOMPARE(passed.load(), 1);

        // An hour of quiet planned inside a tick holds the following ticks back.
        gate.beginTick();
        gate.planQuiet(QuietPlan{QDateTime::currentMSecsSinceEpoch() + 3'600'000, true});
        gate.endTick();
        // Asked again on the last try, so what was taken is kept.
        bool passedOver = false;
        QTRY_VERIFY(passedOver = passedOver || gate.takePassedOver().has_value());
        QCOMPARE(passed.load(), 1);

        // A changed program list ends a span planned with watching on.
        programs.unchanged = false;
        QTRY_COMPARE(passed.load(), 2);
        gate.beginTick();
        programs.unchanged = true;
        // This span is planned without watching, so only activity can end it.
        gate.planQuiet(QuietPlan{QDateTime::currentMSecsSinceEpoch() + 3'600'000, false});
        gate.endTick();
        QTest::qWait(50);
        QCOMPARE(passed.load(), 2);
        // Noted activity ends the quiet even when no programs are watched.
        gate.noteActivity();
        QTRY_COMPARE(passed.load(), 3);
    }
};

QTEST_GUILESS_MAIN(TickGateTest)
#include "tst_tick_gate.moc"
