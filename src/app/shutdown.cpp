/*
 * Runs the main window's teardown steps in a fixed order, and keeps a process-wide once-only guard
 * around the registered core teardown. registerCoreShutdown sets the teardown and resets the
 * guard. ShutDownCore then runs it at most once, and EndProgramAfterFatalError calls it before
 * ending the event loop.
 */
#include "app/shutdown.h"

#include "platform/trace.h"

#include <QCoreApplication>

namespace {

struct CoreShutdown {
    std::function<void()> teardown;
    bool done = false;
};

CoreShutdown& coreShutdown() {
    static CoreShutdown state;
    return state;
}

} // namespace

void runShutdownSteps(const ShutdownSteps& steps) {
    const std::pair<const char*, const std::function<void()>*> ordered[] = {
        {"stopTimer", &steps.stopTimer},
        {"clearDescriptorTables", &steps.clearDescriptorTables},
        {"closeDatabase", &steps.closeDatabase},
        {"releaseLanguage", &steps.releaseLanguage},
        {"stopMovie", &steps.stopMovie},
        {"removeTrayIcon", &steps.removeTrayIcon}};
    for (const auto& [name, step] : ordered) {
        try {
            if (*step)
                (*step)();
        } catch (...) {
            // The program is ending: a failing step leaves the rest undone, the
            // process ends anyway and the operating system frees what is left.
            traceCaughtFailure(QStringLiteral("shutdown step ") + QLatin1StringView(name));
            return;
        }
    }
}

void registerCoreShutdown(std::function<void()> teardown) {
    // Registering again clears done, so the new teardown can run.
    coreShutdown() = {std::move(teardown), false};
}

bool isCoreShutDown() {
    return coreShutdown().done;
}

void ShutDownCore() {
    CoreShutdown& state = coreShutdown();
    if (state.done || !state.teardown)
        return;
    // Marked done before the teardown runs, so a call made from inside the teardown, or after it
    // threw, returns at once.
    state.done = true;
    state.teardown();
}

void EndProgramAfterFatalError() {
    ShutDownCore();
    QCoreApplication::exit(1);
}
