#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <vector>

class Clock;
class EventTable;
class SettingsFile;
struct EventRecord;

// Run maintenance: the per-tick step that gives the due warnings and moves
// past repeating events on to their next occurrence, and that resets every
// event to its entered date and time when the clock has been set back.
class EventScan {
public:
    struct Hooks {
        // Queue message (text, animation, category, hold-end).
        std::function<void(const QString&, int, int, bool)> queueMessage{};
        // The user name for "$USERNAME".
        std::function<QString()> userName{};
        // Pauses the engine timer during a step; gives back whether it ran.
        std::function<bool()> pauseTimer{};
        std::function<void(bool wasRunning)> resumeTimer{};
        // Refreshes the open event windows after a step that changed events.
        std::function<void()> eventsChanged{};
        // Told about a record that can never move into the future.
        std::function<void(const EventRecord&)> cannotAdvance{};
    };

    // Which records a step visits: only when one is due (the records whose
    // next action moment has come), or every record on every step. Both give
    // the same warnings and the same stored records; the second is the plain
    // walk the first is checked against.
    enum class Visit { WhenDue, EveryStep };

    EventScan(EventTable& table, const Clock& clock, Hooks hooks, Visit visit = Visit::WhenDue);

    // One maintenance step; returns at once when a step is already running.
    // When the last-check time cannot be written the step still scans, and
    // then throws the IniWriteError; the write is tried again a minute later.
    void runMaintenance(const SettingsFile& settings);
    // Reset to entered times.
    void resetToEnteredTimes();
    // Scan events: gives back whether a warning was given or a record moved.
    bool scanEvents();

    // After a step: the local moment (localMoment's scale) from which a step
    // can act on a record again, none when no step can while the table stays
    // as it is; the moment itself when every step must visit the records.
    std::optional<qint64> quietUntilLocal() const;
    // After a step: the real moment (milliseconds since the epoch) at which a
    // step writes the last-check time again.
    qint64 nextLastVerifyWrite() const;
    // A step passed over because it could do nothing took place at this real
    // moment: it counts as the last step when the next one looks for a clock
    // set back.
    void notePassedStep(qint64 momentMs);

private:
    bool scanEventsAt(const QDateTime& present);
    bool walkInOrder(QDateTime present);
    void planNextAction(const QDateTime& present);

    // The moment is read once per pass and again after each move.
    bool warningCheck(const EventRecord& record, const QDateTime& now, const QTimeZone& zone);
    std::vector<qint64> idsInOrder();

    EventTable& table;
    const Clock& clock;
    Hooks hooks;
    bool inProgress = false;
    // The real moments (milliseconds since the epoch) of the last step and
    // of the last write of it; the stored one is read only before the first
    // step.
    std::optional<qint64> lastVerifyMs;
    std::optional<qint64> lastWrittenMs;

    // Nothing can act from actionFrom until before nextAction (local moments)
    // while the table's change count stays planFor.
    Visit visit;
    std::optional<quint64> planFor;
    qint64 actionFrom = 0;
    std::optional<qint64> nextAction;
};
