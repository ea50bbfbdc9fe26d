#pragma once

#include <QString>

class EventTable;

// The import's failure message, section "ERROR".
inline constexpr char importFailedKey[] = "ImportDataBase";
inline constexpr char importFailedText[] = "Nem sikerült beimportálni az adatbázist!";

// Reads the XML export in fileName, checks all of it, and then replaces every
// event of the table by the file's (IDs kept) in one transaction. A file that
// cannot be read or is not an event table changes nothing. Throws
// std::runtime_error.
void importEvents(EventTable& table, const QString& fileName);

// The command-line import into the database at databasePath (created when
// missing). It refuses while the program runs, so that the program and the
// import never write the same file. Gives the exit code: 0, or 1 after
// reporting "ImportDataBase" with the database unchanged.
int importDatabaseCommand(const QString& databasePath, const QString& fileName,
                          bool programRunning);
