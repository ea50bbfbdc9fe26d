/*
 * Runs one command-line command without a window. It builds the program's paths the way the
 * windowed start-up does and opens the language named in the settings file of the chosen data
 * folder. It then takes the first command whose flag is given from a fixed table and runs it with
 * its file argument. A command with no function in this build ends with exit code 1 and a message
 * on standard error; otherwise the command's own result is the exit code.
 */
#include "app/headless_run.h"

#include "app/program_wiring.h"
#include "app/startup_sequence.h"
#include "platform/platform_services.h"
#include "settings/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <algorithm>
#include <array>

int runHeadlessCommand(const ProgramContext& context) {
    const CommandLine& options = context.options;
    ProgramPaths paths;
    paths.programPath = QCoreApplication::applicationFilePath();
    paths.programFolder = currentProgramFolder();
    const DataFolderChoice data =
        resolveDataFolder(*context.services.userAccount, options.dataDir, paths.programFolder);
    paths.dataFolder = data.folder;
    paths.perUser = data.perUser;
    openLanguageFromSettings(SettingsFile(paths.dataFolder + QString::fromLatin1(settingsFileName)),
                             paths.programFolder);

    const HeadlessCommands commands = headlessCommands(context);
    struct Choice {
        bool given;
        HeadlessCommand command;
        QString file;
        QLatin1StringView name;
    };
    // The table's order decides which command runs: find_if takes the first entry whose flag is
    // given. List and sync take no file, so their file stays empty.
    const std::array<Choice, 6> choices = {{
        {options.list, commands.list, {}, QLatin1StringView("--list")},
        {!options.exportFile.isEmpty(), commands.exportEvents, options.exportFile,
         QLatin1StringView("--export")},
        {!options.importFile.isEmpty(), commands.importEvents, options.importFile,
         QLatin1StringView("--import")},
        {!options.exportIcsFile.isEmpty(), commands.exportCalendar, options.exportIcsFile,
         QLatin1StringView("--export-ics")},
        {!options.importIcsFile.isEmpty(), commands.importCalendar, options.importIcsFile,
         QLatin1StringView("--import-ics")},
        {options.sync, commands.syncEvents, {}, QLatin1StringView("--sync")},
    }};
    // The command line allows one of them; isHeadless() says one is given.
    const Choice& chosen = *std::find_if(choices.begin(), choices.end(),
                                         [](const Choice& choice) { return choice.given; });
    // An empty command function means this build lacks that command.
    if (!chosen.command) {
        QTextStream(stderr) << chosen.name << " is not available in this build" << Qt::endl;
        return 1;
    }
    return chosen.command(paths, chosen.file);
}
