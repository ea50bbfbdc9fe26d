#pragma once

#include "store/event_table.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

class Clock;

// Runs the program's shut-down and ends the process; it is not expected to
// return.
using ShutDownAndExit = std::function<void()>;

// A database failure the program cannot go on from. Its message has been
// shown and the shut-down has run by the time it is thrown; it is thrown only
// when the shut-down returns (no shut-down installed, or in tests), so that
// the failed operation goes no further.
class FatalDatabaseError : public std::runtime_error {
public:
    FatalDatabaseError(const QString& key, const QString& detail);
    const QString& key() const { return messageKey; }

private:
    QString messageKey;
};

// The section-"ERROR" messages of the database file, with their defaults.
struct DatabaseMessage {
    const char* key;
    const char* defaultText;
};
inline constexpr DatabaseMessage databaseSaveMessage{"DatabaseSave",
                                                     "Nem sikerült létrehozni az adatbázist!"};
inline constexpr DatabaseMessage databaseOpenMessage{"DatabaseOpen",
                                                     "Nem sikerült megnyitni az adatbázist!"};
inline constexpr DatabaseMessage builtFeastMessage{
    "SetBuiltFeast", "Nem sikerült létrehozni a beépített ünnepek bejegyzéseit!"};

void showDatabaseMessage(const DatabaseMessage& message, const QString& detail = {});

// Shows the message with detail, runs shutDownAndExit, then throws
// FatalDatabaseError.
[[noreturn]] void endAfterDatabaseFailure(const DatabaseMessage& message, const QString& detail,
                                          const ShutDownAndExit& shutDownAndExit);

// The database file of a data folder: dataFolder + "database.dat".
QString databaseFilePath(const QString& dataFolder);

// Open the database: makes the file at path the table's (creating and seeding
// it first when no file exists there) and adds missing movable feasts, or
// shows "SetBuiltFeast" when they cannot be added. A file that exists but is
// not a readable event database is left exactly as it is: "DatabaseOpen",
// then the program ends. A failure to create the file ends it with
// "DatabaseSave".
void openEventDatabase(EventTable& table, const QString& path, const Clock& clock,
                       const ShutDownAndExit& shutDownAndExit);

// Create the database: a new file at path holding the built-in feasts of the
// clock's year (all of them or no file at all), open in the table. A failure
// ends the program with "DatabaseSave".
void createEventDatabase(EventTable& table, const QString& path, const Clock& clock,
                         const ShutDownAndExit& shutDownAndExit);

// Adds the movable feasts of now's year and the next to a database that has
// not had them yet; a year once given its feasts is never given them again,
// so a feast the user deleted stays deleted. A feast already held (same day
// and text) is not added twice. Throws DatabaseError.
void addMissingMovableFeasts(EventTable& table, const QDateTime& now);

// Posts the table's edited or appended record; a failure ends the program
// with "DatabaseSave" and the file's path (the event dialog's save).
void postOrEnd(EventTable& table, const ShutDownAndExit& shutDownAndExit);
