#pragma once

#include <QString>

#include <map>
#include <optional>

class EventTable;
class SqliteDatabase;

// The stable identities of events shared with calendars: a table of its own
// in the event database beside the event table, one row per event that has
// been given a UID (event ID -> UID). Deleting an event deletes its row;
// replacing every event (the XML import) drops every row, since the new
// records under the old IDs need not be the same events. Failures throw
// DatabaseError.

// A new UID, unique in the world (a random UUID).
QString newUid();
// The UID of the event with that ID, made and stored on the first call.
QString eventUid(EventTable& table, qint64 eventId);
// The UIDs of every event, made and stored in one transaction for the
// events that have none yet.
std::map<qint64, QString> allEventUids(EventTable& table);
// The event holding uid, if any.
std::optional<qint64> eventIdByUid(const EventTable& table, const QString& uid);
// Gives the event uid (an imported event keeps the UID it came with),
// replacing the one it had. Throws DatabaseError when another event holds
// uid already.
void setEventUid(EventTable& table, qint64 eventId, const QString& uid);
// The same inside a transaction the caller holds (EventTable::applyChanges).
void writeEventUid(SqliteDatabase& database, qint64 eventId, const QString& uid);
