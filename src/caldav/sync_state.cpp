/*
 * Keeps the sync state in two tables of the event database: sync_collection with the collection
 * URL and token, and sync_objects with one row per synced event. readSyncState returns an empty
 * state when either table is missing. writeSyncState creates the tables when needed, empties them
 * and inserts the whole state again, storing digests as hex text.
 */
#include "caldav/sync_state.h"

#include "store/sqlite_database.h"

namespace {

// Both tables must be present; when only one exists, the database reads as never synced.
bool stateTablesExist(SqliteDatabase& database) {
    return database.queryInteger("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                                 "name IN ('sync_collection', 'sync_objects')") == 2;
}

} // namespace

SyncState readSyncState(SqliteDatabase& database) {
    SyncState state;
    if (!stateTablesExist(database))
        return state;
    SqliteStatement collection = database.prepare("SELECT url, token FROM sync_collection");
    // Only the first row is read; writeSyncState leaves at most one.
    if (collection.step()) {
        state.collection = collection.text(0);
        state.syncToken = collection.text(1);
    }
    SqliteStatement objects = database.prepare(
        "SELECT event_id, uid, href, etag, digest FROM sync_objects ORDER BY event_id");
    while (objects.step()) {
        // Digests are stored as hex, so "0aff" comes back as the two bytes 0x0a and 0xff. Rows are
        // ordered by event_id, so the objects come back sorted by event id whatever order they
        // were written in.
        const std::string_view digest = objects.utf8(4);
        state.objects.push_back(
            {objects.integer(0), objects.text(1), objects.text(2), objects.text(3),
             QByteArray::fromHex(QByteArray(digest.data(), qsizetype(digest.size())))});
    }
    return state;
}

void writeSyncState(SqliteDatabase& database, const SyncState& state) {
    // The rows outlive their events: a deleted event's row tells the next
    // sync to delete it on the server too.
    database.execute("CREATE TABLE IF NOT EXISTS sync_collection (url TEXT NOT NULL, "
                     "token TEXT NOT NULL) STRICT");
    database.execute("CREATE TABLE IF NOT EXISTS sync_objects (event_id INTEGER PRIMARY KEY, "
                     "uid TEXT NOT NULL, href TEXT NOT NULL UNIQUE, etag TEXT NOT NULL, "
                     "digest TEXT NOT NULL) STRICT");
    // Emptying both tables first makes the write a full replacement. Two objects sharing an event
    // id or an href break the table's constraints on insert.
    database.execute("DELETE FROM sync_collection");
    database.execute("DELETE FROM sync_objects");
    SqliteStatement collection = database.prepare("INSERT INTO sync_collection VALUES (?, ?)");
    collection.bind(1, state.collection);
    collection.bind(2, state.syncToken);
    collection.run();
    SqliteStatement insert = database.prepare("INSERT INTO sync_objects VALUES (?, ?, ?, ?, ?)");
    for (const SyncedObject& object : state.objects) {
        // The one prepared statement is reused; each row's binds overwrite the previous row's
        // before run.
        insert.bind(1, object.eventId);
        insert.bind(2, object.uid);
        insert.bind(3, object.href);
        insert.bind(4, object.etag);
        insert.bind(5, QString::fromLatin1(object.digest.toHex()));
        insert.run();
    }
}
