#pragma once

#include "settings/password_store.h"

#include <QObject>

#include <memory>

class TGetPassword;
class TMain;
class TPassword;
struct PlatformServices;

// The password lock of the running program: the stored password and the
// copy of the protected-function set, the set-password dialog of the first
// start and the ask-password dialog that protected actions call.
class Protection : public QObject {
    Q_OBJECT
public:
    Protection(TMain& window, PlatformServices& services);
    ~Protection() override;

    // True when the function is not protected, or the right password was
    // typed; a wrong password has been reported by then.
    bool granted(int function);
    // The ask-password dialog is showing.
    bool isAsking() const;

    PasswordStore& store() { return *passwordStore; }
    int protectedSet() const { return protectedFunctions; }
    void setProtectedSet(int bits) { protectedFunctions = bits; }

private:
    void checkPassword(bool perUser);
    TPassword& setPasswordWindow();
    TGetPassword& getPasswordWindow();

    TMain& window;
    PlatformServices& services;
    std::unique_ptr<PasswordStore> passwordStore;
    int protectedFunctions = 0;
    std::unique_ptr<TPassword> setPassword;
    std::unique_ptr<TGetPassword> getPassword;
};
