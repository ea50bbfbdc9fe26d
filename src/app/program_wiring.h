#pragma once

#include "app/command_line.h"
#include "app/program_paths.h"

#include <QString>

#include <functional>

class Clock;
class TMain;
struct PlatformServices;

// What the parts of the program are joined with.
struct ProgramContext {
    PlatformServices& services;
    const Clock& clock;
    const CommandLine& options;
};

// Joins the parts of the running program to the main window: creates the
// mascot runtime (owned by the window), which fills the window's start-up
// hooks (TMain::startupHooks), its teardown (TMain::shutdownSteps) and its
// engine tick (TMain::engineTick) with the event store, the reminder engine,
// the stage and the movie player. The tray menu's commands are the main
// window's own. Called once, before the main window starts.
void wireMainWindow(TMain& main, const ProgramContext& context);

// The command-line operations. Each gets the resolved folders (settings,
// language and regional formats are in place) and the file argument, writes
// its own output and returns the process exit code.
using HeadlessCommand = std::function<int(const ProgramPaths& paths, const QString& file)>;
struct HeadlessCommands {
    HeadlessCommand list{};           // --list
    HeadlessCommand exportEvents{};   // --export FILE
    HeadlessCommand importEvents{};   // --import FILE
    HeadlessCommand exportCalendar{}; // --export-ics FILE
    HeadlessCommand importCalendar{}; // --import-ics FILE
    HeadlessCommand syncEvents{};     // --sync
};
HeadlessCommands headlessCommands(const ProgramContext& context);
