#pragma once

#include "ical/calendar_import.h"

#include <QString>

#include <exception>

class Clock;
class EventTable;

// The failure messages of the calendar file import and export, section "ERROR".
inline constexpr char calendarImportFailedKey[] = "ImportCalendar";
inline constexpr char calendarImportFailedText[] = "Nem sikerült beimportálni a naptárfájlt!";
inline constexpr char calendarExportFailedKey[] = "ExportCalendar";
inline constexpr char calendarExportFailedText[] = "Nem sikerült a naptárfájl exportálása";

// Writes every event of the table, whatever its view shows, to fileName as
// an iCalendar file (times in the system's zone, DTSTAMP at the clock's now).
// Events without UID are given one first. The file is replaced only once it
// is complete and on the disk. Throws ExportOntoDatabaseError when fileName
// is the table's own database file, FileWriteError when the file cannot be
// written, DatabaseError when the UIDs cannot be stored.
void exportCalendarFile(EventTable& table, const QString& fileName, const Clock& clock);

// Adds the events of the iCalendar file fileName to the table (see
// importCalendar). Throws std::runtime_error saying why when the file cannot
// be read or is not iCalendar, or the database refuses the write; nothing
// stored changes then.
CalendarImportReport importCalendarFile(EventTable& table, const QString& fileName,
                                        const Clock& clock);

// The report of an import for the user: how many events were added,
// changed, taken as one-off events and refused.
QString calendarImportSummary(const CalendarImportReport& report);

// "ImportCalendar" with the reason; "ExportCalendar" with the file name and,
// for a failed write, the system's reason ("ExportOntoDatabase" when the
// file is the database).
void reportCalendarImportFailure(const QString& reason);
void reportCalendarExportFailure(const std::exception& error, const QString& fileName);

// The command-line import and export over the database at databasePath
// (created with its built-in feasts when missing, for the import). Both
// refuse while the program runs, so that the program and the command never
// write the same file (the export stores the UIDs it makes). Give the exit
// code: 0 (the import's summary printed on standard output), or 1 after
// reporting why, with the database unchanged.
int importCalendarCommand(const QString& databasePath, const QString& fileName, bool programRunning,
                          const Clock& clock);
int exportCalendarCommand(const QString& databasePath, const QString& fileName, bool programRunning,
                          const Clock& clock);
