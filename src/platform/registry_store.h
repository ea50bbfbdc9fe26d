#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A small store of named string values under keys, like the program's own
// registry key ("\Software\Vombrel_E-Tirnel\" with "Paswd" and "Status").
// The store a caller uses is chosen by the per-user flag: the user's own
// store when the data folder is per user, the machine-wide one otherwise.
class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    virtual std::optional<QString> read(const QString& key, const QString& name) const = 0;
    // Creates the key when needed; throws RegistryError when it cannot write.
    virtual void write(const QString& key, const QString& name, const QString& value) = 0;
    // Deletes the value when it exists; throws RegistryError when it cannot.
    virtual void remove(const QString& key, const QString& name) = 0;
};

// The store kept in an INI file: one section per key, one line per value.
class IniRegistryStore final : public RegistryStore {
public:
    explicit IniRegistryStore(QString filePath);
    const QString& filePath() const { return path; }

    std::optional<QString> read(const QString& key, const QString& name) const override;
    void write(const QString& key, const QString& name, const QString& value) override;
    void remove(const QString& key, const QString& name) override;

private:
    QString path;
};

inline constexpr char registryFileName[] = "registry.ini";

// The per-user store: $XDG_CONFIG_HOME/Vombrel_E-Tirnel/registry.ini (an
// unset XDG_CONFIG_HOME means ~/.config). The machine store is registry.ini
// in the program folder.
QString userRegistryPath(const QString& xdgConfigHome, const QString& homeFolder);
QString machineRegistryPath(const QString& programFolder);
