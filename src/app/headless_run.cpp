#include "app/headless_run.h"

#include "app/program_wiring.h"
#include "app/startup_sequence.h"
#include "platform/platform_services.h"
#include "settings/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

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
    const auto [command, file, name] =
        options.list ? std::tuple{commands.list, QString(), QStringLiteral("--list")}
        : !options.exportFile.isEmpty()
            ? std::tuple{commands.exportEvents, options.exportFile, QStringLiteral("--export")}
            : std::tuple{commands.importEvents, options.importFile, QStringLiteral("--import")};
    if (!command) {
        QTextStream(stderr) << name << " is not available in this build" << Qt::endl;
        return 1;
    }
    return command(paths, file);
}
