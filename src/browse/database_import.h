#pragma once

#include <QString>

#include <functional>

class Clock;
class EventTable;
class SettingsFile;

// The import's failure message, section "ERROR".
inline constexpr char importFailedKey[] = "ImportDataBase";
inline constexpr char importFailedText[] = "Nem sikerült beimportálni az adatbázist!";

// Reads the XML export in fileName, checks all of it, and then replaces every
// event of the table by the file's (IDs kept) in one transaction. A file that
// cannot be read or is not an event table changes nothing. Throws
// std::runtime_error whose text says why: the file's error, or the line and
// the field or element that is wrong.
void importEvents(EventTable& table, const QString& fileName);

// Reports a refused import: "ImportDataBase" followed by the reason.
void reportImportFailure(const QString& reason);

// The command-line import into the database at databasePath (created when
// missing). It refuses while the program runs, so that the program and the
// import never write the same file. Gives the exit code: 0, or 1 after
// reporting "ImportDataBase" with its reason and the database unchanged.
int importDatabaseCommand(const QString& databasePath, const QString& fileName,
                          bool programRunning);

// What the editor's import works with besides the table and the settings.
struct ImportSteps {
    // The password check for editing events; false ends the import.
    std::function<bool()> mayEdit{};
    // The file-open dialog, starting at startPath; an empty answer is a cancel.
    std::function<QString(const QString& startPath)> chooseFile{};
    // The reminder timer: stopped for the import, then restarted only when
    // it ran before.
    std::function<bool()> pauseTimer{};
    std::function<void(bool wasRunning)> resumeTimer{};
    // Run after every import that started, done or refused: maintenance of
    // the events, then the refresh of the open event windows.
    std::function<void()> runMaintenance{};
    std::function<void()> refreshWindows{};
    // The present of an iCalendar import; without it only XML is imported.
    const Clock* clock = nullptr;
};

enum class ImportResult { Cancelled, Imported, Refused };

// An iCalendar file rather than an XML export: named .ics, .ical, .ifb or
// .icalendar, or beginning with BEGIN:VCALENDAR.
bool isCalendarFile(const QString& fileName);

// The settings value of the last imported file, which the file-open dialog
// starts at.
inline constexpr char importSection[] = "IMPORT";
inline constexpr char importFileKey[] = "FileName";

// The editor's import: the password check, the file chosen starting at the
// last imported one, then the import with the timer stopped. An XML export
// replaces every event, after the question "DataBaseOverwrite" when the
// table holds events; an iCalendar file (see isCalendarFile) adds its events
// and its summary is shown. A refused file is reported and leaves every
// event as it was; an imported one is remembered in the settings.
ImportResult importFromEditor(EventTable& table, const SettingsFile& settings,
                              const ImportSteps& steps);
