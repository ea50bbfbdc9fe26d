#include "engine/reminder_engine.h"

#include "engine/engine_state.h"
#include "engine/message_queue.h"
#include "platform/clock.h"
#include "store/occurrences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 millisecondsPerDay = 24LL * 60 * 60 * 1000;
constexpr qint64 oneMinute = 60 * 1000;

// Descriptor times are fractions of a day; the engine compares whole
// milliseconds so that equal times compare equal.
qint64 toMilliseconds(double fractionOfDay) {
    return std::llround(fractionOfDay * double(millisecondsPerDay));
}

} // namespace

ReminderEngine::ReminderEngine(const Clock& engineClock, MessageQueue& messageQueue,
                               EngineState& engineState, DescriptorTables& descriptorTables,
                               Steps tickSteps)
    : clock(engineClock)
    , queue(messageQueue)
    , state(engineState)
    , tables(descriptorTables)
    , steps(std::move(tickSteps)) {}

bool ReminderEngine::chance(int percent) const {
    return steps.drawNumber(100) <= percent;
}

int ReminderEngine::effectiveProbability(int probability) const {
    return state.halfRandom ? probability / 2 : probability;
}

void ReminderEngine::resetEntryStates() {
    timedStates.assign(tables.timed.size(), TimedState());
    programWasRunning.clear();
    for (const ProgramStartEntry& entry : tables.programStarts)
        programWasRunning.push_back(steps.isProgramRunning(entry.ProgramName));
}

void ReminderEngine::tick() {
    steps.runMaintenance();
    steps.showNextMessage();

    const QDateTime now = clock.now();
    if (now.date() != state.lastDate.date()) {
        steps.birthdayCheck();
        state.lastDate = now;
    }
    if (state.randomEnabled && !tables.timed.empty())
        playTimedEntries(now);
    if (queue.isEmpty() && state.randomEnabled && !tables.programStarts.empty())
        playProgramStarts();
    playRandomAnimation();
}

void ReminderEngine::stepTimedEntry(TimedEntry& entry, TimedState& entryState, const QDateTime& now,
                                    const std::function<bool()>& fires) {
    const qint64 timeOfDay = now.time().msecsSinceStartOfDay();
    const qint64 start = toMilliseconds(entry.StartTime);

    if ((entry.Month == now.date().month() || entry.Month == 0) &&
        (entry.Day == now.date().day() || entry.Day == 0)) {
        if (timeOfDay >= start && timeOfDay < start + oneMinute && !entryState.Fired && fires())
            entryState.Fired = true;
    }
    if (timeOfDay < start || timeOfDay > start + oneMinute)
        entryState.Fired = false;
    // Once its starts have reached the end, the entry rests at its first
    // start of the day until the next day (or until the clock is set back
    // before that start), instead of running through the day's starts on
    // every tick. A first start at 00:00 has no time before it, so the
    // change of day is what wakes it.
    const qint64 end = toMilliseconds(entry.EndTime);
    if (entryState.finishedOn.isValid() &&
        (entryState.finishedOn != now.date() || timeOfDay < start))
        entryState.finishedOn = QDate();
    if (timeOfDay > start + oneMinute && !entryState.finishedOn.isValid()) {
        if (!entryState.Saved) {
            entryState.SavedTime = entry.StartTime;
            entryState.Saved = true;
        }
        entry.StartTime += double(entry.IntervalMinutes) / (24.0 * 60.0);
    }
    const qint64 movedStart = toMilliseconds(entry.StartTime);
    if (entryState.Saved &&
        (movedStart >= end || movedStart < toMilliseconds(entryState.SavedTime))) {
        entry.StartTime = entryState.SavedTime;
        entryState.finishedOn = now.date();
    }
}

std::optional<qint64> ReminderEngine::timedEntryQuietUntil(const TimedEntry& entry,
                                                           const TimedState& entryState,
                                                           const QDateTime& now) {
    // A step depends on the moment only through which side of the entry's
    // start and minute it falls on, and the day. So when one more step at
    // this moment would change nothing, no step will until the moment
    // reaches the next of those limits.
    TimedEntry stepped = entry;
    TimedState steppedState = entryState;
    bool asked = false;
    stepTimedEntry(stepped, steppedState, now, [&asked] {
        asked = true;
        return false;
    });
    if (asked || stepped.StartTime != entry.StartTime || !(steppedState == entryState))
        return std::nullopt;
    const qint64 timeOfDay = now.time().msecsSinceStartOfDay();
    const qint64 start = toMilliseconds(entry.StartTime);
    const qint64 today = localMoment(now.date(), QTime(0, 0));
    if (timeOfDay < start)
        return today + start;
    if (timeOfDay <= start + oneMinute)
        return today + start + oneMinute + 1;
    return today + millisecondsPerDay;
}

ReminderEngine::QuietSpan ReminderEngine::quietSpan(const QDateTime& now) const {
    QuietSpan quiet;
    // A waiting message is shown by a later tick, and while one waits the
    // entries behave otherwise.
    if (!queue.isEmpty())
        return quiet;
    // The next day brings the birthday check.
    quiet.untilLocal = localMoment(now.date().addDays(1), QTime(0, 0));
    if (state.randomEnabled && !tables.timed.empty()) {
        for (std::size_t index = 0; index < tables.timed.size(); ++index) {
            const TimedState entryState =
                index < timedStates.size() ? timedStates[index] : TimedState();
            const std::optional<qint64> until =
                timedEntryQuietUntil(tables.timed[index], entryState, now);
            if (!until)
                return quiet;
            quiet.untilLocal = std::min(quiet.untilLocal, *until);
        }
    }
    qint64 interval = qint64(tables.randomIntervalMinutes) * oneMinute;
    if (state.halfRandom)
        interval *= 2;
    const qint64 elapsed =
        std::llabs(qint64(static_cast<qint32>(clock.tickCount() - state.randomBase)));
    quiet.randomDueInMs = interval - elapsed;
    if (quiet.randomDueInMs <= 0)
        return quiet;
    quiet.watchesPrograms = state.randomEnabled && !tables.programStarts.empty();
    quiet.nextTickActs = false;
    return quiet;
}

void ReminderEngine::playTimedEntries(const QDateTime& now) {
    // Entries and their state stay in step even if the tables were replaced
    // without a reset.
    timedStates.resize(tables.timed.size());
    for (std::size_t index = 0; index < tables.timed.size(); ++index) {
        const TimedEntry& entry = tables.timed[index];
        stepTimedEntry(tables.timed[index], timedStates[index], now, [&] {
            if (!queue.isEmpty() || !chance(effectiveProbability(entry.Probability)))
                return false;
            queue.queueMessage(entry.Text, entry.Animation, -1, false);
            return true;
        });
    }
}

void ReminderEngine::playProgramStarts() {
    programWasRunning.resize(tables.programStarts.size(), false);
    for (std::size_t index = 0; index < tables.programStarts.size(); ++index) {
        const ProgramStartEntry& entry = tables.programStarts[index];
        const bool running = steps.isProgramRunning(entry.ProgramName);
        if (!programWasRunning[index] && running && chance(effectiveProbability(entry.Probability)))
            queue.queueMessage(entry.Text, entry.Animation, -1, false);
        programWasRunning[index] = running;
    }
}

void ReminderEngine::playRandomAnimation() {
    qint64 interval = qint64(tables.randomIntervalMinutes) * oneMinute;
    if (state.halfRandom)
        interval *= 2;
    const quint32 ticks = clock.tickCount();
    const qint64 elapsed = std::llabs(qint64(static_cast<qint32>(ticks - state.randomBase)));
    if (elapsed < interval)
        return;
    state.randomBase = ticks;
    if (queue.isEmpty() && state.randomEnabled && chance(tables.randomProbability) &&
        !tables.random.empty()) {
        const auto pick = static_cast<std::size_t>(steps.drawNumber(int(tables.random.size()) - 1));
        const RandomEntry& entry = tables.random[pick];
        queue.queueMessage(entry.Text, entry.Animation, -1, false);
    }
}
