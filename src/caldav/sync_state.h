#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class SqliteDatabase;

// What the last sync left for one event: where the event is on the server,
// the ETag it had there, the UID it had here and a digest of the calendar
// object both sides agreed on (a later local change shows as another digest).
struct SyncedObject {
    qint64 eventId = 0;
    QString uid;
    QString href;
    QString etag;
    QByteArray digest;

    friend bool operator==(const SyncedObject&, const SyncedObject&) = default;
};

// The sync state of the event database: the collection it belongs to, the
// collection's sync token and a row per synced event. It lives in tables of
// its own beside the event table, made on the first write.
struct SyncState {
    QString collection;
    QString syncToken;
    std::vector<SyncedObject> objects;

    friend bool operator==(const SyncState&, const SyncState&) = default;
};

// An empty state when the database has never been synced. Throws DatabaseError.
SyncState readSyncState(SqliteDatabase& database);
// Replaces the stored state; call it inside the caller's transaction.
void writeSyncState(SqliteDatabase& database, const SyncState& state);
