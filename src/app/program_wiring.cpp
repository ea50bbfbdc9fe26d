/*
 * Builds the running program's parts, ties them to the main window, and builds the table of
 * command-line operations. wireMainWindow creates the mascot runtime, the password protection, the
 * event windows and the calendar sync runner. It then fills the options window's calendar hooks
 * and wraps the start-up's openDatabase hook so the sync starts right after the events are open.
 * headlessCommands returns one callable per command-line operation. Those that change the
 * database, and the sync, first try the single-instance lock so the command knows whether the
 * program is running.
 */
#include "app/program_wiring.h"

#include "app/calendar_sync_runner.h"
#include "app/event_windows.h"
#include "app/main_window.h"
#include "app/mascot_runtime.h"
#include "app/protection.h"
#include "app/startup_sequence.h"
#include "app/sync_command.h"
#include "browse/calendar_file.h"
#include "browse/database_export.h"
#include "browse/database_import.h"
#include "caldav/server_address.h"
#include "caldav/sync_error.h"
#include "platform/platform_services.h"
#include "platform/single_instance.h"
#include "settings/options_window.h"
#include "store/event_database.h"
#include "store/event_listing.h"

#include <QSystemTrayIcon>
#include <QTextStream>

void wireMainWindow(TMain& main, const ProgramContext& context) {
    // Owned by the main window.
    auto* runtime = new MascotRuntime(main, context.services, context.clock);
    // Created before EventWindows, which takes it by reference.
    auto* protection = new Protection(main, context.services);
    new EventWindows(main, *runtime, *protection, *context.services.userAccount, context.clock);
    auto* sync = new CalendarSyncRunner(
        runtime->eventTable(),
        [&main](const QString& title, const QString& text) {
            // Reports from the sync runner appear as a warning message from the tray icon.
            main.trayIcon->showMessage(title, text, QSystemTrayIcon::Warning);
        },
        [](const CalDavAccount& account) { return std::make_shared<CalDavClient>(account); },
        &main);
    OptionsHooks& options = main.optionsHooks();
    // Gives an empty string for an address that checkedServerAddress accepts, else the SyncError's
    // message; exceptions of other types pass through.
    options.calendarAddressProblem = [](const QString& address) {
        try {
            checkedServerAddress(address);
            return QString();
        } catch (const SyncError& error) {
            return error.message();
        }
    };
    // An empty password leaves the runner's password as it is; a sync runs in either case.
    options.applyCalendarSync = [sync](const QString& password) {
        if (!password.isEmpty())
            sync->takePassword(password);
        sync->syncNow();
    };
    // The sync starts once the events are open.
    StartupHooks& hooks = main.startupHooks();
    // Copies whatever openDatabase hook is set at this point (the runtime created above fills the
    // start-up hooks) and runs it first. The sync then starts with the settings file in the data
    // folder, so it never runs before the events are open.
    hooks.openDatabase = [&main, sync, openEvents = hooks.openDatabase](const QString& path) {
        if (openEvents)
            openEvents(path);
        sync->start(main.startupState().paths.dataFolder + QString::fromLatin1(settingsFileName));
    };
}

namespace {

// Holding the single-instance lock keeps the program from starting while a
// command writes the database; false when the program runs already.
template <typename Command> int withProgramStopped(const Command& command) {
    // The instance lives until the command returns, so a lock taken here stays held through the
    // whole command.
    FileLockInstance instance(defaultSingleInstanceLockPath());
    return command(!instance.tryAcquire());
}

} // namespace

HeadlessCommands headlessCommands(const ProgramContext& context) {
    const Clock& clock = context.clock;
    return {
        .list =
            [](const ProgramPaths& paths, const QString&) {
                // Writes the listing to standard output; the file argument is ignored.
                QTextStream out(stdout);
                return listEventsCommand(paths.dataFolder, out);
            },
        .exportEvents =
            [](const ProgramPaths& paths, const QString& file) {
                // Export only reads from the database path and takes no lock.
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
        .syncEvents =
            [](const ProgramPaths& paths, const QString&) {
                // Same lock check as withProgramStopped, written out inline; the command learns
                // whether the program is running.
                FileLockInstance instance(defaultSingleInstanceLockPath());
                const bool programRunning = !instance.tryAcquire();
                return syncEventsCommand(paths.dataFolder, programRunning);
            },
    };
}
