#pragma once

#include "caldav/sync_state.h"
#include "ical/calendar_event.h"
#include "store/event_table.h"

#include <QDateTime>
#include <QTimeZone>

#include <vector>

class CalendarServer;

// A two-way sync of the event database with one calendar collection, in
// three steps so that the network part can run away from the database:
//  1. takeSyncSnapshot (with the database): the events to share, each with
//     its UID (given one now when it has none), and the last sync's state;
//  2. exchangeWithServer (anywhere): reads the whole remote state, decides,
//     and makes the server's writes;
//  3. applySyncOutcome (with the database): stores the local changes and the
//     new state in one transaction.
// A failure in step 2 changes nothing here; the next sync picks up from the
// last stored state (writes already made on the server are recognised then:
// an object equal to the local event is no conflict).
//
// Rules per event, against the last sync: changed on one side only, the
// change is copied to the other; deleted on one side and unchanged on the
// other, it is deleted there too; changed on both sides, the server's copy
// wins and the local one is kept as a new event whose title carries the
// conflict mark (and is sent to the server as a new object); deleted on one
// side and changed on the other, the changed one is kept.

struct SyncSnapshot {
    std::vector<CalendarEvent> events;
    SyncState state;
    quint64 changeCount = 0; // the table's, to tell that it is still as read
};

// Throws DatabaseError.
SyncSnapshot takeSyncSnapshot(EventTable& table);

struct SyncCounts {
    int broughtIn = 0; // added or changed here
    int sent = 0;      // added or changed on the server
    int deletedHere = 0;
    int deletedThere = 0;
    int conflicts = 0;
    int takenAsOneOff = 0; // brought in as one-off events (see readCalendar)
};

struct SyncOutcome {
    EventTable::ChangeSet changes;
    // One per added record, in order, with eventId left 0.
    std::vector<SyncedObject> addedObjects;
    SyncState state; // the rows of events that exist already
    quint64 changeCount = 0;
    SyncCounts counts;
};

// The digest a sync state keeps for an event: of its calendar object as
// this program writes it.
QByteArray eventDigest(const CalendarEvent& event, const QTimeZone& zone);

// Step 2. conflictMark is appended to the title of a kept local copy. Throws
// SyncError.
SyncOutcome exchangeWithServer(const SyncSnapshot& snapshot, CalendarServer& server,
                               const QDateTime& now, const QTimeZone& zone,
                               const QString& conflictMark);

// Step 3. False, storing nothing, when the events changed since the
// snapshot was taken (a sync run again then finds the changes). Throws
// DatabaseError, storing nothing.
bool applySyncOutcome(EventTable& table, const SyncOutcome& outcome);

// The three steps in a row, for a run that has the database to itself.
// Throws SyncError or DatabaseError, storing nothing.
SyncCounts syncEvents(EventTable& table, CalendarServer& server, const QDateTime& now,
                      const QTimeZone& zone);

// The language file's mark for the title of a kept local copy.
QString conflictMark();
// What a sync did, for the user: the counts, and how many events were taken
// as one-off events when there were any.
QString syncSummary(const SyncCounts& counts);
