#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The options the program takes. It reads no argument it does not know.
struct CommandLine {
    QString dataDir;           // --data-dir DIR: use DIR as the data folder
    bool trace = false;        // --trace: print the movie player's calls and commands
    bool list = false;         // --list: print the events in date order and exit
    QString exportFile;        // --export FILE: write the events as XML and exit
    QString importFile;        // --import FILE: replace the events from XML and exit
    QString exportIcsFile;     // --export-ics FILE: write the events as iCalendar and exit
    QString importIcsFile;     // --import-ics FILE: add the events of an iCalendar file and exit
    bool sync = false;         // --sync: sync the events with the calendar server and exit
    QString checkLanguageFile; // --check-language FILE: list what the file lacks
    bool version = false;
    bool help = false;

    // --list, --export, --import, --export-ics, --import-ics and --sync run
    // without a window.
    bool isHeadless() const {
        return list || !exportFile.isEmpty() || !importFile.isEmpty() || !exportIcsFile.isEmpty() ||
               !importIcsFile.isEmpty() || sync;
    }
};

struct CommandLineResult {
    std::optional<CommandLine> options; // empty when the arguments are wrong
    QString error;                      // why, for the user
};

// Parses the arguments after the program name. "--option VALUE" and
// "--option=VALUE" are both accepted; at most one of --list, --export,
// --import, --export-ics, --import-ics and --sync may be given.
CommandLineResult parseCommandLine(const QStringList& arguments);

QString usageText(const QString& programName);
QString programVersion();
QString versionText(); // "Vombrel e-Tirnel " + version

// Exit code for wrong arguments.
inline constexpr int usageExitCode = 2;
