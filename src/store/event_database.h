#pragma once

#include "store/event_table.h"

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
// it first when no file exists there). A file that exists but is not a
// readable event database is left exactly as it is: "DatabaseOpen", then the
// program ends. A failure to create the file ends it with "DatabaseSave".
void openEventDatabase(EventTable& table, const QString& path, const Clock& clock,
                       const ShutDownAndExit& shutDownAndExit);

// Create the database: a new file at path, open in the table, seeded with the
// built-in feasts of the clock's year. A failed seeding shows "SetBuiltFeast"
// and keeps the records seeded so far; a failed creation or post ends the
// program with "DatabaseSave".
void createEventDatabase(EventTable& table, const QString& path, const Clock& clock,
                         const ShutDownAndExit& shutDownAndExit);

// Posts the table's edited or appended record; a failure ends the program
// with "DatabaseSave" and the file's path (the event dialog's save).
void postOrEnd(EventTable& table, const ShutDownAndExit& shutDownAndExit);
