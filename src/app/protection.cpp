#include "app/protection.h"

#include "app/main_window.h"
#include "platform/platform_services.h"
#include "settings/get_password_window.h"
#include "settings/options_window.h"
#include "settings/password_window.h"

Protection::Protection(TMain& window, PlatformServices& platformServices)
    : QObject(&window)
    , services(platformServices)
    , passwordStore(std::make_unique<PasswordStore>(platformServices.registry(true)))
    , setPassword(new TPassword(TPassword::Hooks{
          .pauseTimer = [&window] { return window.pauseEventTimer(); },
          .resumeTimer = [&window](bool wasRunning) { window.resumeEventTimer(wasRunning); },
      }))
    , getPassword(new TGetPassword) {
    OptionsPassword& options = window.optionsWindow().password();
    options.isSet = [this] {
        const QString stored = passwordStore->LoadPassword();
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
        return AskPassword(*passwordStore, *getPassword) == PasswordResult::Granted;
    };
    window.startupHooks().checkPassword = [this](const StartupState& state) {
        checkPassword(state.paths.perUser);
    };
}

Protection::~Protection() {
    delete getPassword;
    delete setPassword;
}

void Protection::checkPassword(bool perUser) {
    passwordStore = std::make_unique<PasswordStore>(services.registry(perUser));
    protectedFunctions = passwordStore->LoadProtectedSet();
    if (!passwordStore->LoadPassword().isEmpty())
        return;
    if (setPassword->isVisible()) {
        setPassword->raise();
        setPassword->activateWindow();
        return;
    }
    setPassword->setStore(*passwordStore);
    setPassword->exec();
}

bool Protection::granted(int function) {
    if (!isProtectedIn(protectedFunctions, function))
        return true;
    return AskPassword(*passwordStore, *getPassword) == PasswordResult::Granted;
}

bool Protection::isAsking() const {
    return getPassword->isVisible();
}
