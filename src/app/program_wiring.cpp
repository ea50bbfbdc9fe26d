#include "app/program_wiring.h"

#include "app/event_windows.h"
#include "app/main_window.h"
#include "app/mascot_runtime.h"
#include "app/protection.h"
#include "browse/calendar_file.h"
#include "browse/database_export.h"
#include "browse/database_import.h"
#include "platform/platform_services.h"
#include "platform/single_instance.h"
#include "store/event_database.h"
#include "store/event_listing.h"

#include <QTextStream>

void wireMainWindow(TMain& main, const ProgramContext& context) {
    // Owned by the main window.
    auto* runtime = new MascotRuntime(main, context.services, context.clock);
    auto* protection = new Protection(main, context.services);
    new EventWindows(main, *runtime, *protection, *context.services.userAccount, context.clock);
}

namespace {

// Holding the single-instance lock keeps the program from starting while a
// command writes the database; false when the program runs already.
template <typename Command> int withProgramStopped(const Command& command) {
    FileLockInstance instance(defaultSingleInstanceLockPath());
    return command(!instance.tryAcquire());
}

} // namespace

HeadlessCommands headlessCommands(const ProgramContext& context) {
    const Clock& clock = context.clock;
    return {
        .list =
            [](const ProgramPaths& paths, const QString&) {
                QTextStream out(stdout);
                return listEventsCommand(paths.dataFolder, out);
            },
        .exportEvents =
            [](const ProgramPaths& paths, const QString& file) {
                return exportDatabaseCommand(databaseFilePath(paths.dataFolder), file);
            },
        .importEvents =
            [](const ProgramPaths& paths, const QString& file) {
                return withProgramStopped([&](bool programRunning) {
                    return importDatabaseCommand(databaseFilePath(paths.dataFolder), file,
                                                 programRunning);
                });
            },
        .exportCalendar =
            [&clock](const ProgramPaths& paths, const QString& file) {
                return withProgramStopped([&](bool programRunning) {
                    return exportCalendarCommand(databaseFilePath(paths.dataFolder), file,
                                                 programRunning, clock);
                });
            },
        .importCalendar =
            [&clock](const ProgramPaths& paths, const QString& file) {
                return withProgramStopped([&](bool programRunning) {
                    return importCalendarCommand(databaseFilePath(paths.dataFolder), file,
                                                 programRunning, clock);
                });
            },
    };
}
