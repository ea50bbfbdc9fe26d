#pragma once

#include <QString>

#include <optional>

// The calendar server's password in the desktop's secret store (the Secret
// Service over D-Bus, through libsecret), filed under the server address
// and the user name. Every call waits for the store; run it off the tick.
class SecretStore {
public:
    // The stored password; nullopt when none is stored or no store answers.
    static std::optional<QString> lookup(const QString& server, const QString& user);
    // False when no store answers or it refused.
    static bool store(const QString& server, const QString& user, const QString& password);
};
