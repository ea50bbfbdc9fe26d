#pragma once

#include "platform/autostart_entry.h"
#include "platform/desktop_opener.h"
#include "platform/process_list.h"
#include "platform/registry_store.h"
#include "platform/screen_info.h"
#include "platform/user_account.h"

#include <memory>

// The operating-system services the program uses, made once at start and
// handed to the parts that need them. Tests fill it with fakes.
struct PlatformServices {
    std::unique_ptr<UserAccount> userAccount;
    std::unique_ptr<ProcessList> processList;
    std::unique_ptr<RegistryStore> userRegistry;    // per-user flag true
    std::unique_ptr<RegistryStore> machineRegistry; // per-user flag false
    std::unique_ptr<AutostartEntry> autostart;
    std::unique_ptr<ScreenInfo> screen;
    std::unique_ptr<DesktopOpener> opener;

    // The registry store that the per-user flag selects.
    RegistryStore& registry(bool perUser) const {
        return perUser ? *userRegistry : *machineRegistry;
    }
};

// The Linux services: $HOME and the password database, /proc, the registry
// files, the XDG autostart entry, the primary screen, QDesktopServices.
PlatformServices makeLinuxPlatformServices(const QString& programFolder,
                                           const QString& programPath);
