#pragma once

#include <QString>

#include <stdexcept>

class EventTable;

// The export file's failure message, section "ERROR".
inline constexpr char exportFailedKey[] = "ExportDataBase";
inline constexpr char exportFailedText[] = "Nem sikerült az adatbázis exportálása";
inline constexpr char exportOntoDatabaseKey[] = "ExportOntoDatabase";
inline constexpr char exportOntoDatabaseText[] =
    "Az exportált file nem lehet maga az eseményadatbázis!";

// The export file named is the event database itself (also through a link).
class ExportOntoDatabaseError : public std::runtime_error {
public:
    ExportOntoDatabaseError();
};

// The base name of the export file: the user's name, or "exported" when
// there is none.
QString exportBaseName(const QString& userName);
// The export file in folder: folder + "/" + baseName + suffix, with no
// doubled separator when folder already ends in one.
QString exportFilePath(const QString& folder, const QString& baseName,
                       QStringView suffix = u".xml");
// Whether an export can be written into path: an existing folder.
bool isExportFolder(const QString& path);

// Writes every event of the table, whatever its view shows, to fileName as
// the XML export. The file is replaced only once it is complete and on the
// disk, so a failed export leaves an existing file as it was. Throws
// ExportOntoDatabaseError when fileName is the table's own database file,
// FileWriteError when the file cannot be written.
void exportEvents(const EventTable& table, const QString& fileName);

// Reports a failed export of fileName: "ExportOntoDatabase" with the file
// name, "ExportDataBase" with the file name and, for a failed write, the
// system's reason.
void reportExportFailure(const std::exception& error, const QString& fileName);

// The command-line export: reads the database at databasePath (for reading
// only, so it also works while the program runs) and exports it. Gives the
// exit code: 0, or 1 after reporting "ExportDataBase" with the reason, or
// "ExportOntoDatabase" with the file name.
int exportDatabaseCommand(const QString& databasePath, const QString& fileName);
