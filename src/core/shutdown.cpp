#include "core/shutdown.h"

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
    try {
        for (const auto* step :
             {&steps.stopTimer, &steps.clearDescriptorTables, &steps.closeDatabase,
              &steps.releaseLanguage, &steps.stopMovie, &steps.removeTrayIcon}) {
            if (*step)
                (*step)();
        }
    } catch (...) {
        // The program is ending: a failing step leaves the rest undone, the
        // process ends anyway and the operating system frees what is left.
    }
}

void registerCoreShutdown(std::function<void()> teardown) {
    coreShutdown() = {std::move(teardown), false};
}

bool isCoreShutDown() {
    return coreShutdown().done;
}

void ShutDownCore() {
    CoreShutdown& state = coreShutdown();
    if (state.done || !state.teardown)
        return;
    state.done = true;
    state.teardown();
}

void EndProgramAfterFatalError() {
    ShutDownCore();
    QCoreApplication::exit(1);
}
