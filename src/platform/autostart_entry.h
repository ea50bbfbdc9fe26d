#pragma once

#include <QString>

#include <stdexcept>

class AutostartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The desktop's entry that starts the program when the user logs in.
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;
    virtual bool exists() const = 0;
    // Writes the entry again on every call. Throws AutostartError on failure.
    virtual void create() = 0;
    // Deletes the entry when it exists. Throws AutostartError when an
    // existing entry cannot be deleted.
    virtual void remove() = 0;
};

inline constexpr char autostartEntryName[] = "Vombrel_E-Tirnel";

// The XDG autostart file $XDG_CONFIG_HOME/autostart/Vombrel_E-Tirnel.desktop
// whose Exec line runs the program by its quoted path.
class XdgAutostartEntry final : public AutostartEntry {
public:
    XdgAutostartEntry(QString entryFilePath, QString programPath);
    const QString& filePath() const { return path; }

    bool exists() const override;
    void create() override;
    void remove() override;

private:
    QString path;
    QString program;
};

QString xdgAutostartPath(const QString& xdgConfigHome, const QString& homeFolder);
// The desktop entry's text for a program path; the path is quoted and escaped
// as the desktop entry format requires.
QString autostartDesktopEntry(const QString& programPath);
