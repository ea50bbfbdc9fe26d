/*
 * Maps the autostart setting onto the desktop entry: its presence means on, and switching creates
 * or removes it.
 */
#include "settings/autostart.h"

#include "platform/autostart_entry.h"

bool IsAutoStartOn(const AutostartEntry& entry) {
    return entry.exists();
}

void SetAutoStart(AutostartEntry& entry, bool on) {
    if (on)
        entry.create();
    else
        entry.remove();
}
