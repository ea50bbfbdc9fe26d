#pragma once

#include "engine/descriptor_tables.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

class Clock;
class MessageQueue;
struct EngineState;

// The once-a-second heart of the program: runs the event scan, lets the stage
// play the next message, notices a new day and plays the descriptor's timed,
// program-start and random animations.
class ReminderEngine {
public:
    // What a tick calls in the other parts of the program.
    struct Steps {
        std::function<void()> runMaintenance{};
        std::function<void()> showNextMessage{};
        std::function<void()> birthdayCheck{};
        std::function<bool(const QString& programName)> isProgramRunning{};
        // A whole number drawn uniformly from 0 to maximum inclusive.
        std::function<int(int maximum)> drawNumber{};
    };

    ReminderEngine(const Clock& clock, MessageQueue& queue, EngineState& state,
                   DescriptorTables& tables, Steps steps);

    // One tick, its steps in their order.
    void tick();
    // Chance(percent): true when a number drawn from 0 to 100 is at most percent.
    bool chance(int percent) const;
    // After a descriptor load: clears the timed entries' state and records
    // which programs run now, so that only a later start counts.
    void resetEntryStates();

    // How long the ticks after the one at now can do nothing: give no
    // message, draw no number and change nothing the engine keeps, as long as
    // the clock runs on, the queue stays empty, the tables and the engine's
    // state stay as they are and no watched program starts or ends.
    struct QuietSpan {
        // The next tick may act.
        bool nextTickActs = true;
        // The local moment (localMoment's scale) from which a tick may act
        // again: the next day, or the next start of a timed entry.
        qint64 untilLocal = 0;
        // Milliseconds of the tick count from now until a random animation is due.
        qint64 randomDueInMs = 0;
        // Program-start entries are armed: a start of one of their programs acts.
        bool watchesPrograms = false;
    };
    QuietSpan quietSpan(const QDateTime& now) const;

private:
    struct TimedState {
        bool Fired = false;
        bool Saved = false;
        double SavedTime = 0.0;
        QDate finishedOn; // the day whose starts have reached the end
        bool operator==(const TimedState&) const = default;
    };

    // The step of one timed entry at the moment; fires() is asked, when the
    // entry's minute has come on one of its days and it has not fired yet,
    // whether it fires now.
    static void stepTimedEntry(TimedEntry& entry, TimedState& entryState, const QDateTime& now,
                               const std::function<bool()>& fires);
    // The local moment until which a tick leaves a timed entry as it is, or
    // none when the next one may fire it or move it on.
    static std::optional<qint64> timedEntryQuietUntil(const TimedEntry& entry,
                                                      const TimedState& entryState,
                                                      const QDateTime& now);
    void playTimedEntries(const QDateTime& now);
    void playProgramStarts();
    void playRandomAnimation();
    int effectiveProbability(int probability) const;

    const Clock& clock;
    MessageQueue& queue;
    EngineState& state;
    DescriptorTables& tables;
    Steps steps;
    std::vector<TimedState> timedStates;
    std::vector<bool> programWasRunning;
};
