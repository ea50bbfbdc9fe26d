/*
 * Attaches the mascot runtime to the main window, which owns it, and offers no headless commands.
 */
#include "core/program_wiring.h"

#include "core/main_window.h"
#include "core/mascot_runtime.h"

void wireMainWindow(TMain& main, const ProgramContext& context) {
    // Owned by the main window.
    new MascotRuntime(main, context.services, context.clock);
}

HeadlessCommands headlessCommands(const ProgramContext& context) {
    Q_UNUSED(context);
    return {};
}
