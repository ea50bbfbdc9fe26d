/*
 * Assembles the Linux services; the user registry and autostart paths come from HOME and
 * XDG_CONFIG_HOME, the machine registry path from the program folder.
 */
#include "platform/platform_services.h"

PlatformServices makeLinuxPlatformServices(const QString& programFolder,
                                           const QString& programPath) {
    // Unset variables read as empty; an empty or relative XDG_CONFIG_HOME makes the autostart path
    // fall back to $HOME/.config.
    const QString home = qEnvironmentVariable("HOME");
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    PlatformServices services;
    services.userAccount = std::make_unique<SystemUserAccount>();
    services.processList = std::make_unique<ProcProcessList>();
    services.userRegistry = std::make_unique<IniRegistryStore>(userRegistryPath(configHome, home));
    services.machineRegistry =
        std::make_unique<IniRegistryStore>(machineRegistryPath(programFolder));
    services.autostart =
        std::make_unique<XdgAutostartEntry>(xdgAutostartPath(configHome, home), programPath);
    services.screen = std::make_unique<DesktopScreenInfo>();
    services.opener = std::make_unique<QtDesktopOpener>();
    return services;
}
