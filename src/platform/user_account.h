#pragma once

#include <QString>

// The logged-in user as the system knows it.
class UserAccount {
public:
    virtual ~UserAccount() = default;
    // The user's profile (home) folder as the environment names it; empty
    // when it is not set.
    virtual QString profileFolder() const = 0;
    // The name the system reports for the user the program runs as.
    virtual QString loginName() const = 0;
};

// $HOME and the password database entry of the effective user.
class SystemUserAccount final : public UserAccount {
public:
    QString profileFolder() const override;
    QString loginName() const override;
};
