/*
 * Keeps the password lock: a PasswordStore over the platform registry, a cached copy of the
 * protected-function bits and two dialogs created on first use. The constructor fills the options
 * window's password hooks and the start-up's checkPassword hook. At start-up the store is rebuilt
 * for the registry scope the data folder chose. granted asks for the password only when the
 * function is in the cached set.
 */
#include "app/protection.h"

#include "app/main_window.h"
#include "platform/platform_services.h"
#include "settings/get_password_window.h"
#include "settings/options_window.h"
#include "settings/password_window.h"

Protection::Protection(TMain& mainWindow, PlatformServices& platformServices)
    : QObject(&mainWindow)
    , window(mainWindow)
    , services(platformServices)
    , passwordStore(std::make_unique<PasswordStore>(platformServices.registry(true))) {
    OptionsPassword& options = window.optionsPassword();
    options.isSet = [this] {
        const QString stored = passwordStore->LoadPassword();
        // A stored emptyPasswordValue counts as no password, the same as nothing stored.
        return !stored.isEmpty() && stored != QLatin1StringView(emptyPasswordValue);
    };
    options.save = [this](const QString& password) { passwordStore->SavePassword(password); };
    options.clear = [this] { passwordStore->ClearPassword(); };
    options.loadProtectedSet = [this] {
        protectedFunctions = passwordStore->LoadProtectedSet();
        return protectedFunctions;
    };
    options.saveProtectedSet = [this](int bits) {
        passwordStore->SaveProtectedSet(bits);
        protectedFunctions = bits;
    };
    options.askAccess = [this] {
        return AskPassword(*passwordStore, getPasswordWindow()) == PasswordResult::Granted;
    };
    window.startupHooks().checkPassword = [this](const StartupState& state) {
        checkPassword(state.paths.perUser);
    };
}

Protection::~Protection() = default;

TPassword& Protection::setPasswordWindow() {
    if (!setPassword) {
        setPassword = std::make_unique<TPassword>(TPassword::Hooks{
            .pauseTimer = [this] { return window.pauseEventTimer(); },
            .resumeTimer = [this](bool wasRunning) { window.resumeEventTimer(wasRunning); },
        });
    }
    return *setPassword;
}

TGetPassword& Protection::getPasswordWindow() {
    if (!getPassword)
        getPassword = std::make_unique<TGetPassword>();
    return *getPassword;
}

void Protection::checkPassword(bool perUser) {
    // Replaces the store built in the constructor; the hooks reach it through this, so they use
    // the chosen scope from here on.
    passwordStore = std::make_unique<PasswordStore>(services.registry(perUser));
    protectedFunctions = passwordStore->LoadProtectedSet();
    // Any non-empty stored value ends the check, so the set-password dialog opens only when
    // nothing is stored.
    if (!passwordStore->LoadPassword().isEmpty())
        return;
    TPassword& dialog = setPasswordWindow();
    // When the dialog is already open, it is brought to the front instead of running a second
    // modal loop.
    if (dialog.isVisible()) {
        dialog.raise();
        dialog.activateWindow();
        return;
    }
    dialog.setStore(*passwordStore);
    dialog.exec();
}

bool Protection::granted(int function) {
    if (!isProtectedIn(protectedFunctions, function))
        return true;
    return AskPassword(*passwordStore, getPasswordWindow()) == PasswordResult::Granted;
}

bool Protection::isAsking() const {
    return getPassword && getPassword->isVisible();
}
