#pragma once

#include <functional>

// The teardown of the running program, in this order. Empty steps are
// skipped; the first step that throws ends the teardown (nothing is left to
// report to at that point, and a half-torn-down program only has to end).
struct ShutdownSteps {
    std::function<void()> stopTimer;
    std::function<void()> clearDescriptorTables; // the descriptor's animation tables
    std::function<void()> closeDatabase;         // writes database.dat when needed
    std::function<void()> releaseLanguage;       // the current language file
    std::function<void()> stopMovie;             // the movie player's Stop
    std::function<void()> removeTrayIcon;
};

void runShutdownSteps(const ShutdownSteps& steps);

// Shut down core: the teardown of the running main window, once; later calls
// do nothing. Used by the main window when it closes and by the parts that
// end the program after a fatal database failure. Does nothing before the
// main window has registered its teardown.
void ShutDownCore();
void registerCoreShutdown(std::function<void()> teardown);
// Whether Shut down core has run since the teardown was registered.
bool isCoreShutDown();

// Shut down core, then end the event loop with exit code 1: the end of the
// program after a fatal failure (the database cannot be created, opened or
// saved). The caller has reported the failure already.
void EndProgramAfterFatalError();
