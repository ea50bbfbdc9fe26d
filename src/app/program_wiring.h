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

// The one place where the parts of the program join the spine: the event
// store, the reminder engine, the stage and the movie player fill the main
// window's start-up hooks (TMain::startupHooks), its teardown hooks
// (TMain::shutdownSteps) and its engine tick (TMain::engineTick) here;
// the tray menu commands connect to its items here. Called once, before the
// main window starts.
void wireMainWindow(TMain& main, const ProgramContext& context);

// The command-line operations. Each gets the resolved folders (settings,
// language and regional formats are in place) and the file argument, writes
// its own output and returns the process exit code.
using HeadlessCommand = std::function<int(const ProgramPaths& paths, const QString& file)>;
struct HeadlessCommands {
    HeadlessCommand list;         // --list
    HeadlessCommand exportEvents; // --export FILE
    HeadlessCommand importEvents; // --import FILE
};
HeadlessCommands headlessCommands(const ProgramContext& context);
