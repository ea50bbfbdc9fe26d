#pragma once

#include "engine/descriptor_tables.h"

#include <QDateTime>

#include <functional>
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

private:
    struct TimedState {
        bool Fired = false;
        bool Saved = false;
        double SavedTime = 0.0;
        QDate finishedOn; // the day whose starts have reached the end
    };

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
