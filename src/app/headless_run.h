#pragma once

struct ProgramContext;

// Runs --list, --export, --import, --export-ics, --import-ics or --sync
// without a window: resolves the folders, opens the language file and its
// formats as the start-up does, and hands over to the command. Messages go to
// standard error. Returns the exit code.
int runHeadlessCommand(const ProgramContext& context);
