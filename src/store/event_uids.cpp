/*
 * Keeps a separate event_uids table, beside the event table in the same SQLite database, that maps
 * event IDs to string UIDs. Readers first check sqlite_schema, so a database that never had a UID
 * written answers as holding none. eventUid and allEventUids make and store UIDs for events that
 * lack one. setEventUid and allEventUids wrap writeEventUid in their own transaction, and
 * writeEventUid creates the table and its delete trigger when needed and upserts one row.
 */
#include "store/event_uids.h"

#include "store/event_table.h"

#include <QUuid>

#include <string>
#include <vector>

namespace {

// Counts the schema rows that name the table, so the result is 0 or 1. Every reader calls this
// before preparing a statement on event_uids, because SQLite cannot prepare a statement that names
// a missing table.
bool uidTableExists(SqliteDatabase& database) {
    return database.queryInteger("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                                 "name = 'event_uids'") != 0;
}

std::optional<QString> storedUid(SqliteDatabase& database, qint64 eventId) {
    if (!uidTableExists(database))
        return std::nullopt;
    SqliteStatement select = database.prepare("SELECT uid FROM event_uids WHERE event_id = ?");
    select.bind(1, eventId);
    if (!select.step())
        return std::nullopt;
    return select.text(0);
}

} // namespace

QString newUid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A stored UID is returned without checking that the event still exists. A miss falls through to
// setEventUid, which throws for an unknown ID or a read-only table, so on a read-only table only
// events that already hold a UID succeed.
QString eventUid(EventTable& table, qint64 eventId) {
    if (const std::optional<QString> uid = storedUid(table.connection(), eventId))
        return *uid;
    const QString uid = newUid();
    setEventUid(table, eventId, uid);
    return uid;
}

std::map<qint64, QString> allEventUids(EventTable& table) {
    SqliteDatabase& database = table.connection();
    std::map<qint64, QString> uids;
    if (uidTableExists(database)) {
        SqliteStatement select = database.prepare("SELECT event_id, uid FROM event_uids");
        while (select.step())
            uids.emplace(select.integer(0), select.text(1));
    }
    // UIDs are gathered for the records that lack one, and nothing is written unless there are
    // some. Example: rows exist for IDs 1 and 3, and the records are 1, 2 and 3. Only 2 gets a new
    // UID, which is written in one transaction and merged into the map only after commit.
    std::vector<std::pair<qint64, QString>> made;
    for (const EventRecord& record : table.allRecords()) {
        if (!uids.contains(record.id))
            made.emplace_back(record.id, newUid());
    }
    if (made.empty())
        return uids;
    if (table.isReadOnly())
        throw DatabaseError("the event table is open for reading only");
    SqliteTransaction transaction(database);
    for (const auto& [id, uid] : made)
        writeEventUid(database, id, uid);
    transaction.commit();
    uids.insert(made.begin(), made.end());
    return uids;
}

std::optional<qint64> eventIdByUid(const EventTable& table, const QString& uid) {
    SqliteDatabase& database = table.connection();
    if (!uidTableExists(database))
        return std::nullopt;
    SqliteStatement select = database.prepare("SELECT event_id FROM event_uids WHERE uid = ?");
    select.bind(1, uid);
    if (!select.step())
        return std::nullopt;
    return select.integer(0);
}

void setEventUid(EventTable& table, qint64 eventId, const QString& uid) {
    if (table.isReadOnly())
        throw DatabaseError("the event table is open for reading only");
    if (table.findById(eventId) == nullptr)
        throw DatabaseError("no event " + std::to_string(eventId) + " to give a UID");
    SqliteDatabase& database = table.connection();
    SqliteTransaction transaction(database);
    writeEventUid(database, eventId, uid);
    transaction.commit();
}

// Both CREATE statements use IF NOT EXISTS, so every write may repeat them. The upsert replaces
// the uid of an existing event_id row instead of failing on the primary key.
void writeEventUid(SqliteDatabase& database, qint64 eventId, const QString& uid) {
    // Made on the first write, so a database that never shared an event
    // holds only its event table. The trigger keeps the rows in step with
    // the events.
    database.execute("CREATE TABLE IF NOT EXISTS event_uids (event_id INTEGER PRIMARY KEY, "
                     "uid TEXT NOT NULL UNIQUE) STRICT");
    database.execute("CREATE TRIGGER IF NOT EXISTS event_uids_follow AFTER DELETE ON events "
                     "BEGIN DELETE FROM event_uids WHERE event_id = OLD.\"ID\"; END");
    SqliteStatement insert =
        database.prepare("INSERT INTO event_uids (event_id, uid) VALUES (?, ?) "
                         "ON CONFLICT (event_id) DO UPDATE SET uid = excluded.uid");
    insert.bind(1, eventId);
    insert.bind(2, uid);
    insert.run();
}
