#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class ProcessList;

// What the last tick found about the ticks to come.
struct QuietPlan {
    // The real moment (milliseconds since the epoch) before which no tick
    // can act; none when every tick may.
    std::optional<qint64> quietUntilMs;
    // A program that starts or ends acts.
    bool watchesPrograms = false;
};

// What the gate sees at a second.
struct GateLook {
    qint64 realMs = 0;         // the system clock, milliseconds since the epoch
    qint64 monotonicMs = 0;    // a clock the user cannot set, stopped while suspended
    quint64 zoneStamp = 0;     // changes with the local time zone's file
    long utcOffsetSeconds = 0; // of local time
    quint64 activity = 0;      // the events the main thread has handled
    bool programsUnchanged = true;
};

// Whether the tick at the look `now` may act, under the plan made at the
// look `atPlan`. It may when there is no plan, when the main thread has
// handled anything since (a window, a menu, a sync, a message), when the
// clock was set or the machine slept (the system clock left the monotonic
// one), when the time zone or the offset of local time from UTC changed
// (summer time began or ended), when the quiet span has ended, and when a
// watched program may have started or ended.
bool tickMayAct(const QuietPlan& plan, const GateLook& atPlan, const GateLook& now);

// The engine ticks once a second. Waking the main thread for that costs far
// more than the tick itself when nothing is due, which is nearly always: the
// event loop runs through cold caches. The gate keeps the second on a small
// thread of its own and passes the tick on (passTick, called on that thread)
// only when it may act; a passed-over tick costs a look at the clocks and,
// while program-start entries are armed, at the list of processes.
class TickGate {
public:
    using PassTick = std::function<void()>;

    TickGate(PassTick passTick, const ProcessList& programs, int intervalMs = 1000);
    ~TickGate();
    TickGate(const TickGate&) = delete;
    TickGate& operator=(const TickGate&) = delete;

    // While stopped no tick is passed on.
    void setRunning(bool running);
    bool isRunning() const { return running.load(); }

    // From the main thread around a passed tick, also one it drops: no
    // other tick is passed on from its passing to its end, and one that
    // made no plan leaves none.
    void beginTick();
    void endTick();
    // The real moment of the last tick passed over since the last plan, if any.
    std::optional<qint64> takePassedOver();
    // From the main thread during a tick: what the following ones can do.
    void planQuiet(const QuietPlan& plan);
    // From the main thread, for each event it handles.
    void noteActivity() { activity.fetch_add(1, std::memory_order_relaxed); }

private:
    GateLook lookNow(bool withPrograms) const;
    void run();
    void second();

    PassTick passTick;
    const ProcessList& programs;
    const int intervalMs;
    int wakeFd = -1;
    int zoneWatch = -1;
    std::atomic<quint64> zoneChanges{0};
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> tickInFlight{false};
    std::atomic<quint64> activity{0};

    std::mutex planLock;
    QuietPlan plan;
    GateLook atPlan;
    std::optional<qint64> passedOverMs;

    std::thread thread;
};
