#include "core/program_wiring.h"

#include "core/main_window.h"

void wireMainWindow(TMain& main, const ProgramContext& context) {
    Q_UNUSED(main);
    Q_UNUSED(context);
}

HeadlessCommands headlessCommands(const ProgramContext& context) {
    Q_UNUSED(context);
    return {};
}
