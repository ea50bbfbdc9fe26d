#include "caldav/calendar_sync.h"

#include "caldav/calendar_server.h"
#include "caldav/sync_error.h"
#include "ical/calendar_import.h"
#include "ical/ical_mapping.h"
#include "settings/language_file.h"
#include "store/event_uids.h"
#include "store/title_display.h"

#include <QCryptographicHash>
#include <QUuid>

#include <map>
#include <optional>
#include <set>

namespace {

// The digest's calendar object carries a fixed stamp, so that equal events
// give equal digests.
const QDateTime digestStamp(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
// Names the UIDs of conflict copies (a name-based UUID of the event's UID
// and content), so that a copy sent by a sync that failed later is found
// again instead of being made twice.
const QUuid conflictNamespace(QStringLiteral("{8d3f2a4e-5b1c-4f7e-9a60-2c7d1e9b4f31}"));

// An object read from the server, as an event when it holds one.
struct FetchedObject {
    QString etag;
    std::optional<CalendarEvent> event;
    bool takenAsOneOff = false;
};

// The server's event as it is stored here in place of local: the local
// record's ID and the settings calendars do not carry stay.
EventRecord takenRecord(const EventRecord& remote, const EventRecord* local) {
    EventRecord record = remote;
    record.id = 0;
    if (local != nullptr) {
        record.id = local->id;
        record.important = local->important;
        record.deleteTime = local->deleteTime;
    }
    normalizeForStorage(record);
    return record;
}

// One sync's decisions, made against the remote state read in full.
class SyncPlan {
public:
    SyncPlan(const SyncSnapshot& localState, CalendarServer& collection, const QTimeZone& timeZone,
             const QString& titleMark)
        : snapshot(localState)
        , server(collection)
        , zone(timeZone)
        , conflictMark(titleMark) {
        for (const CalendarEvent& event : snapshot.events) {
            local.emplace(event.record.id, &event);
            usedUids.insert(event.uid);
        }
    }

    SyncOutcome run(const QDateTime& now) {
        outcome.changeCount = snapshot.changeCount;
        const QString collection = server.collectionId();
        const bool sameCollection = snapshot.state.collection == collection;
        const std::vector<SyncedObject> base =
            sameCollection ? snapshot.state.objects : std::vector<SyncedObject>{};
        const RemoteListing listing =
            server.list(sameCollection ? snapshot.state.syncToken : QString());
        readRemote(base, listing, now);
        for (const SyncedObject& row : base)
            decide(row);
        // New objects of events held here first, so that every conflict copy
        // is known before the other new objects are taken in.
        for (const bool matching : {true, false})
            for (const auto& [href, etag] : remote)
                if (!claimedHrefs.contains(href))
                    decideNewRemote(href, matching);
        for (const CalendarEvent& event : snapshot.events)
            if (!handled.contains(event.record.id))
                sendNew(event, false);
        writeToServer();
        outcome.state.collection = collection;
        outcome.state.syncToken = listing.syncToken;
        return std::move(outcome);
    }

private:
    QByteArray digest(const CalendarEvent& event) const { return eventDigest(event, zone); }

    void readRemote(const std::vector<SyncedObject>& base, const RemoteListing& listing,
                    const QDateTime& now) {
        if (listing.sinceToken) {
            for (const SyncedObject& row : base)
                remote[row.href] = row.etag;
            for (const QString& href : listing.removed)
                remote.erase(href);
        }
        for (const auto& [href, etag] : listing.etags)
            remote[href] = etag;
        std::map<QString, QString> known;
        for (const SyncedObject& row : base)
            known.emplace(row.href, row.etag);
        std::vector<QString> wanted;
        for (const auto& [href, etag] : remote)
            if (const auto row = known.find(href); row == known.end() || row->second != etag)
                wanted.push_back(href);
        // The objects share their steps, so that a server cannot stall the
        // sync with many costly rules.
        StepBudget budget;
        for (RemoteObject& object : server.fetch(wanted)) {
            FetchedObject read{object.etag, std::nullopt, false};
            try {
                CalendarReading reading = readCalendar(object.data, now, zone, budget);
                if (!reading.events.empty()) {
                    read.event = std::move(reading.events.front());
                    read.takenAsOneOff = reading.takenAsOneOff > 0;
                }
            } catch (const CalendarFormatError&) {
                // Not an event this program reads: left alone on the server.
            }
            fetched[object.href] = std::move(read);
        }
    }

    const FetchedObject* readEvent(const QString& href) const {
        const auto found = fetched.find(href);
        return found != fetched.end() && found->second.event ? &found->second : nullptr;
    }

    void decide(const SyncedObject& row) {
        claimedHrefs.insert(row.href);
        const auto localEvent = local.find(row.eventId);
        // An event under the row's ID with another UID is another event (the
        // events were replaced): the row's event is gone here.
        const CalendarEvent* here = localEvent != local.end() && localEvent->second->uid == row.uid
                                        ? localEvent->second
                                        : nullptr;
        if (here != nullptr)
            handled.insert(here->record.id);
        const auto remoteEtag = remote.find(row.href);
        const bool remoteChanged = remoteEtag != remote.end() && remoteEtag->second != row.etag;
        const FetchedObject* theirs = remoteChanged ? readEvent(row.href) : nullptr;
        const bool remoteGone = remoteEtag == remote.end() || (remoteChanged && theirs == nullptr);
        const bool localChanged = here != nullptr && digest(*here) != row.digest;

        if (here == nullptr) {
            if (theirs != nullptr)
                bringInNew(row.href, *theirs, row.uid);
            else if (!remoteGone) {
                queueWrite({row.href, {}, row.etag, true}, std::nullopt);
                ++outcome.counts.deletedThere;
            }
        } else if (remoteGone) {
            if (localChanged) {
                sendNew(*here, false);
            } else {
                outcome.changes.deleted.push_back(here->record.id);
                ++outcome.counts.deletedHere;
            }
        } else if (theirs == nullptr) {
            SyncedObject kept = row;
            if (localChanged) {
                kept.digest = digest(*here);
                queueWrite({row.href, object(*here), row.etag, false}, keep(kept));
                ++outcome.counts.sent;
            } else {
                keep(kept);
            }
        } else {
            merge(*here, row.href, *theirs, localChanged);
        }
    }

    // The server's changed object against the local event: equal, taken, or
    // a conflict when the local event changed too.
    void merge(const CalendarEvent& here, const QString& href, const FetchedObject& theirs,
               bool localChanged) {
        const CalendarEvent taken{here.uid, takenRecord(theirs.event->record, &here.record)};
        const QByteArray takenDigest = digest(taken);
        if (takenDigest == digest(here)) {
            keep({here.record.id, here.uid, href, theirs.etag, takenDigest});
            return;
        }
        outcome.changes.changed.push_back(taken.record);
        keep({here.record.id, here.uid, href, theirs.etag, takenDigest});
        ++outcome.counts.broughtIn;
        outcome.counts.takenAsOneOff += int(theirs.takenAsOneOff);
        if (!localChanged)
            return;
        ++outcome.counts.conflicts;
        CalendarEvent copy = here;
        copy.record.id = 0;
        copy.record.title = cutText(
            storedTitle(titleForEditing(here.record.title) + u' ' + conflictMark), titleSize);
        copy.uid = QUuid::createUuidV5(conflictNamespace,
                                       here.uid + QString::fromLatin1(digest(here).toHex()))
                       .toString(QUuid::WithoutBraces);
        usedUids.insert(copy.uid);
        sendNew(copy, true);
    }

    void decideNewRemote(const QString& href, bool matchingOnly) {
        const FetchedObject* theirs = readEvent(href);
        if (theirs == nullptr)
            return;
        const QString& uid = theirs->event->uid;
        const auto unsynced = std::find_if(
            snapshot.events.begin(), snapshot.events.end(), [&](const CalendarEvent& event) {
                return !uid.isEmpty() && event.uid == uid && !handled.contains(event.record.id);
            });
        if (unsynced != snapshot.events.end()) {
            // The same event on both sides without a row: shared before this
            // database was synced, or by a sync that failed after its writes.
            claimedHrefs.insert(href);
            handled.insert(unsynced->record.id);
            merge(*unsynced, href, *theirs, true);
        } else if (matchingOnly) {
            return;
        } else if (uid.isEmpty() || !usedUids.contains(uid)) {
            bringInNew(href, *theirs, uid.isEmpty() ? newUid() : uid);
        }
        // Else a second object with the UID of an event held already: left alone.
    }

    void bringInNew(const QString& href, const FetchedObject& theirs, const QString& uid) {
        usedUids.insert(uid);
        CalendarEvent taken{uid, takenRecord(theirs.event->record, nullptr)};
        outcome.changes.added.push_back(taken.record);
        outcome.addedObjects.push_back({0, uid, href, theirs.etag, digest(taken)});
        ++outcome.counts.broughtIn;
        outcome.counts.takenAsOneOff += int(theirs.takenAsOneOff);
    }

    // Sends a local event the server does not have yet; an added one (a
    // conflict copy) is also added here.
    void sendNew(const CalendarEvent& event, bool added) {
        const QString href = server.hrefForUid(event.uid);
        claimedHrefs.insert(href);
        const QByteArray eventDigestValue = digest(event);
        SyncedObject row{added ? 0 : event.record.id, event.uid, href, {}, eventDigestValue};
        if (added)
            outcome.changes.added.push_back(event.record);
        // Sent already by a sync that failed later.
        const FetchedObject* theirs = readEvent(href);
        if (theirs != nullptr && theirs->event->uid == event.uid &&
            digest({event.uid, takenRecord(theirs->event->record, &event.record)}) ==
                eventDigestValue) {
            row.etag = theirs->etag;
            record(row, added);
            return;
        }
        const std::optional<Target> target = record(row, added);
        queueWrite(
            {href, object(event), remote.contains(href) ? remote.at(href) : QString(), false},
            target);
        ++outcome.counts.sent;
    }

    struct Target {
        bool added;
        size_t index;
    };

    Target keep(const SyncedObject& row) { return *record(row, false); }

    std::optional<Target> record(const SyncedObject& row, bool added) {
        std::vector<SyncedObject>& rows = added ? outcome.addedObjects : outcome.state.objects;
        rows.push_back(row);
        return Target{added, rows.size() - 1};
    }

    void queueWrite(const RemoteWrite& write, std::optional<Target> target) {
        writes.push_back(write);
        targets.push_back(target);
    }

    void writeToServer() {
        if (writes.empty())
            return;
        const std::vector<QString> etags = server.write(writes);
        for (size_t index = 0; index < targets.size(); ++index) {
            if (!targets[index])
                continue;
            std::vector<SyncedObject>& rows =
                targets[index]->added ? outcome.addedObjects : outcome.state.objects;
            rows[targets[index]->index].etag = index < etags.size() ? etags[index] : QString();
        }
    }

    QByteArray object(const CalendarEvent& event) const {
        return calendarObject(event, zone, QDateTime::currentDateTimeUtc());
    }

    const SyncSnapshot& snapshot;
    CalendarServer& server;
    const QTimeZone& zone;
    const QString& conflictMark;

    std::map<qint64, const CalendarEvent*> local;
    std::set<QString> usedUids;
    std::set<qint64> handled;
    std::set<QString> claimedHrefs;
    std::map<QString, QString> remote; // href -> ETag
    std::map<QString, FetchedObject> fetched;
    std::vector<RemoteWrite> writes;
    std::vector<std::optional<Target>> targets;
    SyncOutcome outcome;
};

} // namespace

QByteArray eventDigest(const CalendarEvent& event, const QTimeZone& zone) {
    return QCryptographicHash::hash(calendarObject(event, zone, digestStamp),
                                    QCryptographicHash::Sha256);
}

SyncOutcome exchangeWithServer(const SyncSnapshot& snapshot, CalendarServer& server,
                               const QDateTime& now, const QTimeZone& zone, const QString& mark) {
    return SyncPlan(snapshot, server, zone, mark).run(now);
}

SyncSnapshot takeSyncSnapshot(EventTable& table) {
    SyncSnapshot snapshot;
    snapshot.state = readSyncState(table.connection());
    // Every shared event has its UID stored before the server sees it, so
    // that a sync failing after its writes finds the same events again.
    snapshot.events = calendarEventsOf(table);
    snapshot.changeCount = table.changeCount();
    return snapshot;
}

bool applySyncOutcome(EventTable& table, const SyncOutcome& outcome) {
    if (table.changeCount() != outcome.changeCount)
        return false;
    const auto storeState = [&](SqliteDatabase& database, const std::vector<qint64>& addedIds) {
        SyncState state = outcome.state;
        for (size_t index = 0; index < addedIds.size(); ++index) {
            SyncedObject row = outcome.addedObjects[index];
            row.eventId = addedIds[index];
            writeEventUid(database, row.eventId, row.uid);
            state.objects.push_back(std::move(row));
        }
        writeSyncState(database, state);
    };
    const EventTable::ChangeSet& changes = outcome.changes;
    if (changes.added.empty() && changes.changed.empty() && changes.deleted.empty()) {
        // Only the state: the records and the view stay as they are.
        SqliteDatabase& database = table.connection();
        SqliteTransaction transaction(database);
        storeState(database, {});
        transaction.commit();
    } else {
        table.applyChanges(changes, storeState);
    }
    return true;
}

SyncCounts syncEvents(EventTable& table, CalendarServer& server, const QDateTime& now,
                      const QTimeZone& zone) {
    const SyncSnapshot snapshot = takeSyncSnapshot(table);
    const SyncOutcome outcome = exchangeWithServer(snapshot, server, now, zone, conflictMark());
    if (!applySyncOutcome(table, outcome))
        throw std::logic_error("the events changed during a sync that had them to itself");
    return outcome.counts;
}

QString conflictMark() {
    return languageText(syncTextSection(), QStringLiteral("ConflictMark"),
                        QStringLiteral("(ütközés)"));
}

QString syncSummary(const SyncCounts& counts) {
    QString summary =
        languageText(syncTextSection(), QStringLiteral("Summary"),
                     QStringLiteral("Szinkronizálva: $IN behozva, $OUT elküldve, $DELHERE itt "
                                    "törölve, $DELTHERE a kiszolgálón törölve, $CONFLICTS "
                                    "ütközés."))
            .replace(QLatin1StringView("$DELHERE"), QString::number(counts.deletedHere))
            .replace(QLatin1StringView("$DELTHERE"), QString::number(counts.deletedThere))
            .replace(QLatin1StringView("$CONFLICTS"), QString::number(counts.conflicts))
            .replace(QLatin1StringView("$IN"), QString::number(counts.broughtIn))
            .replace(QLatin1StringView("$OUT"), QString::number(counts.sent));
    if (counts.takenAsOneOff > 0)
        summary += u'\n' +
                   languageText(syncTextSection(), QStringLiteral("OneOff"),
                                QStringLiteral("$COUNT esemény ismétlődését nem lehetett "
                                               "átvenni; egyszeri eseményként került be."))
                       .replace(QLatin1StringView("$COUNT"), QString::number(counts.takenAsOneOff));
    return summary;
}
