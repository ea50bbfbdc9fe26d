#include "store/event_scan.h"

#include "platform/clock.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/settings_file.h"
#include "store/event_table.h"
#include "store/message_template.h"
#include "store/occurrences.h"

#include <QTimeZone>

#include <exception>

#include <queue>
#include <unordered_set>
#include <vector>

namespace {

constexpr int reminderAnimation = 70;
constexpr int hiddenCategory = 6;

// A record's place in the order "Date;Time;Title" (texts without regard to
// case, equal records in ID order), in which the scan visits the records.
struct ScanKey {
    QDate date;
    QTime time;
    QString title;
    qint64 id = 0;

    explicit ScanKey(const EventRecord& record)
        : date(record.date)
        , time(record.time)
        , title(record.title)
        , id(record.id) {}

    friend bool operator<(const ScanKey& left, const ScanKey& right) {
        if (left.date != right.date)
            return left.date < right.date;
        if (left.time != right.time)
            return left.time < right.time;
        if (const int titles = left.title.compare(right.title, Qt::CaseInsensitive); titles != 0)
            return titles < 0;
        return left.id < right.id;
    }
    friend bool operator>(const ScanKey& left, const ScanKey& right) { return right < left; }
};

// The smallest step back of the clock that resets the events.
constexpr qint64 clockStepBackMs = 2 * 60 * 1000;
// How often the moment of the last step is written to the file.
constexpr qint64 lastVerifyWriteMs = 60 * 1000;

// The moment of the last step is kept twice in section "ORDER": "LastVerify"
// as local wall-clock text, the form older files hold, and beside it
// "LastVerifyMoment" with its offset from UTC, so that a start in the hour
// the autumn change repeats is not taken for a clock set back.
const QString orderSection = QStringLiteral("ORDER");
const QString lastVerifyKey = QStringLiteral("LastVerify");
const QString lastVerifyMomentKey = QStringLiteral("LastVerifyMoment");

void writeLastVerify(const SettingsFile& settings, const QDateTime& now) {
    // Both texts in one write: a stop between two writes would leave them
    // disagreeing, and each write is a synced replacement of the file.
    const QDateTime withOffset = now.toOffsetFromUtc(now.offsetFromUtc());
    settings.writeTexts(orderSection, {{lastVerifyKey, formatSettingsDateTime(now)},
                                       {lastVerifyMomentKey, withOffset.toString(Qt::ISODate)}});
}

// The stored moment, or none. The moment with its offset counts only while
// the local text still says the same: a program that knows only the local
// text may have rewritten it since.
std::optional<QDateTime> readLastVerify(const SettingsFile& settings, const QTimeZone& zone) {
    const QString localText = settings.readText(orderSection, lastVerifyKey).trimmed();
    const std::optional<QDateTime> local = parseSettingsDateTime(localText);
    if (!local)
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(
        settings.readText(orderSection, lastVerifyMomentKey).trimmed(), Qt::ISODate);
    if (moment.isValid() && moment.timeSpec() != Qt::LocalTime &&
        formatSettingsDateTime(moment) == localText)
        return moment;
    return QDateTime(local->date(), local->time(), zone);
}

void reportDatabaseManage() {
    showErrorMessage(QStringLiteral("DatabaseManage"),
                     QStringLiteral("Adatbázis karbantartási hiba!"));
}

// Clears a flag when the scope ends, also by an exception.
class InProgressMark {
public:
    explicit InProgressMark(bool& flag)
        : mark(flag) {
        mark = true;
    }
    ~InProgressMark() { mark = false; }
    InProgressMark(const InProgressMark&) = delete;
    InProgressMark& operator=(const InProgressMark&) = delete;

private:
    bool& mark;
};

} // namespace

EventScan::EventScan(EventTable& eventTable, const Clock& scanClock, Hooks scanHooks,
                     Visit visitRecords)
    : table(eventTable)
    , clock(scanClock)
    , hooks(std::move(scanHooks))
    , visit(visitRecords) {}

void EventScan::runMaintenance(const SettingsFile& settings) {
    if (inProgress)
        return;
    InProgressMark mark(inProgress);
    const bool timerWasRunning = hooks.pauseTimer ? hooks.pauseTimer() : false;

    const QDateTime now = clock.now();
    // One conversion to the real moment: each one looks at the time zone.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    if (!lastVerifyMs) {
        const std::optional<QDateTime> stored = readLastVerify(settings, now.timeZone());
        lastVerifyMs = stored ? stored->toMSecsSinceEpoch() : nowMs;
    }
    // Real moments are compared, so only a clock really set back resets; a
    // step back of less than two minutes, as time synchronisation makes, is
    // no step back.
    const bool clockSetBack = *lastVerifyMs - nowMs >= clockStepBackMs;
    if (clockSetBack)
        resetToEnteredTimes();
    // The moment is kept in memory for every step; the file, which only a
    // later start reads, is brought up to date once a minute (and after a
    // reset) instead of being rewritten and synced every second.
    // A failed write (a full disk, a removed folder) does not stop the scan;
    // it is tried again a minute later and passed on once the step is done.
    std::exception_ptr writeFailure;
    if (clockSetBack || !lastWrittenMs || nowMs >= *lastWrittenMs + lastVerifyWriteMs ||
        nowMs < *lastWrittenMs) {
        try {
            writeLastVerify(settings, now);
        } catch (const IniWriteError&) {
            writeFailure = std::current_exception();
        }
        lastWrittenMs = nowMs;
    }
    lastVerifyMs = nowMs;

    const bool changed = scanEventsAt(now);
    if ((changed || clockSetBack) && hooks.eventsChanged)
        hooks.eventsChanged();
    if (hooks.resumeTimer)
        hooks.resumeTimer(timerWasRunning);
    if (writeFailure)
        std::rethrow_exception(writeFailure);
}

void EventScan::resetToEnteredTimes() {
    const QDateTime now = clock.now();
    std::vector<EventRecord> records;
    records.reserve(std::size_t(table.totalCount()));
    for (const EventRecord& stored : table.allRecords()) {
        if (stored.id <= 0) {
            reportDatabaseManage();
            return;
        }
        EventRecord record = stored;
        record.date = record.originalDate;
        record.time = record.originalTime;
        record.admonishDate = now.date();
        record.admonishTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
        record.last = false;
        records.push_back(std::move(record));
    }
    // One transaction for the whole reset instead of a commit per record.
    table.replaceAll(records);
}

std::vector<qint64> EventScan::idsInOrder() {
    // The table keeps its records sorted by "Date;Time;Title"; walking it
    // unfiltered gives them in that order at no extra cost. The view's
    // filtering and place are put back afterwards.
    const bool wasFiltered = table.isFiltered();
    const int place = table.position();
    table.setFiltered(false);
    std::vector<qint64> ids;
    ids.reserve(std::size_t(table.totalCount()));
    for (table.first(); !table.eof(); table.next())
        ids.push_back(table.current().id);
    table.setFiltered(wasFiltered);
    table.moveTo(place);
    return ids;
}

bool EventScan::scanEvents() {
    return scanEventsAt(clock.now());
}

std::optional<qint64> EventScan::quietUntilLocal() const {
    if (visit == Visit::EveryStep || planFor != table.changeCount())
        return actionFrom;
    return nextAction;
}

qint64 EventScan::nextLastVerifyWrite() const {
    return lastWrittenMs ? *lastWrittenMs + lastVerifyWriteMs : 0;
}

void EventScan::notePassedStep(qint64 momentMs) {
    if (lastVerifyMs)
        lastVerifyMs = momentMs;
}

bool EventScan::scanEventsAt(const QDateTime& present) {
    if (visit == Visit::EveryStep)
        return walkInOrder(present);
    // A step in which no record can act is a look at the earliest moment one
    // can; a step in which one can walks every record as before and plans
    // again from the moment it ended. The plan holds while the table is
    // unchanged and the clock does not go back behind it.
    const qint64 moment = localMoment(present.date(), present.time());
    if (planFor == table.changeCount() && moment >= actionFrom &&
        (!nextAction || moment < *nextAction))
        return false;
    bool changed = false;
    {
        // The records moved or warned in one walk are written together,
        // without waiting for the disk: a power loss that takes the commit
        // back only makes the next step warn or move them again.
        EventTable::UpdateBatch batch(table, EventTable::Sync::Deferred);
        changed = walkInOrder(present);
        batch.commit();
    }
    planNextAction(clock.now());
    table.releaseFileCache();
    return changed;
}

void EventScan::planNextAction(const QDateTime& present) {
    const QTimeZone zone = present.timeZone();
    actionFrom = localMoment(present.date(), present.time());
    nextAction.reset();
    for (const EventRecord& record : table.allRecords()) {
        const std::optional<qint64> first = firstActionMoment(record, actionFrom, zone);
        if (first && (!nextAction || *first < *nextAction))
            nextAction = first;
    }
    planFor = table.changeCount();
}

bool EventScan::walkInOrder(QDateTime present) {
    // The records are visited in order once; a record moved to a later
    // occurrence is visited again at its new place, after every record that
    // comes before it, as a walk restarted after each move would.
    const std::vector<qint64> unvisited = idsInOrder();
    std::priority_queue<ScanKey, std::vector<ScanKey>, std::greater<>> moved;
    std::unordered_set<qint64> movedIds;

    // The zone is looked up once per scan, not for every record.
    const QTimeZone zone = present.timeZone();
    bool changed = false;
    std::size_t next = 0;
    while (true) {
        while (next < unvisited.size() && movedIds.contains(unvisited[next]))
            ++next;
        const bool takeMoved =
            !moved.empty() &&
            (next >= unvisited.size() || moved.top() < ScanKey(*table.findById(unvisited[next])));
        if (!takeMoved && next >= unvisited.size())
            break;
        const qint64 id = takeMoved ? moved.top().id : unvisited[next];
        if (takeMoved)
            moved.pop();
        else
            ++next;
        if (id <= 0) {
            reportDatabaseManage();
            return changed;
        }
        const EventRecord* record = table.findById(id);
        if (!record)
            continue;
        if (warningCheck(*record, present, zone))
            changed = true;

        const QDate today = present.date();
        const QTime now = present.time();
        if (record->repeat < 1 || record->repeat > 5 || !isPast(*record, today, now))
            continue;
        const Advancement advancement = advance(*record, today, now);
        if (advancement.outcome == AdvanceOutcome::NeverInFuture) {
            if (hooks.cannotAdvance)
                hooks.cannotAdvance(*record);
            continue;
        }
        if (advancement.outcome != AdvanceOutcome::Moved)
            continue;
        EventRecord advanced = *record;
        advanced.date = advancement.date;
        advanced.last = false;
        table.update(advanced);
        changed = true;
        movedIds.insert(id);
        moved.emplace(advanced);
        present = clock.now();
    }
    return changed;
}

bool EventScan::warningCheck(const EventRecord& record, const QDateTime& now,
                             const QTimeZone& zone) {
    if (!warningDue(record, now.date(), now.time(), zone))
        return false;
    const int category = categoryNumber(record.category);
    const QString text = category == hiddenCategory ? hiddenTextTemplate() : record.title;
    const QString userName = hooks.userName ? hooks.userName() : QString();
    hooks.queueMessage(expandTemplate(text, record.date, record.time, now, userName),
                       reminderAnimation, category, record.important);

    EventRecord warned = record;
    warned.last = true;
    warned.admonishDate = now.date();
    warned.admonishTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    table.update(warned);
    return true;
}
