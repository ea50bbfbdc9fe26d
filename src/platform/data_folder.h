#pragma once

#include <QString>

// Where the user's data lives and whether it is the user's own folder. The
// per-user flag also decides which registry store holds the program's values
// (the user's own, or the machine-wide one in the program folder).
struct DataFolderChoice {
    QString folder; // always ends with the folder separator
    bool perUser = false;

    bool operator==(const DataFolderChoice&) const = default;
};

inline constexpr char dataFolderName[] = "Vombrel_E-Tirnel";

// The rule of the Windows family: the per-user folder is built from the
// system drive root ("D:\") and the user name, whatever the profile path is:
// "D:\Documents And Settings\Anna\Application Data\Vombrel_E-Tirnel\".
// Kept so that data folders named in old settings and exports can be
// recognised; the program on Linux uses linuxDataFolder.
QString windowsPerUserDataFolder(const QString& systemDriveRoot, const QString& userName);

// The rule the program uses: $XDG_DATA_HOME/Vombrel_E-Tirnel/ (an unset or
// relative XDG_DATA_HOME means ~/.local/share), per user; the program folder,
// not per user, when no user name resolves or no home folder is known.
DataFolderChoice linuxDataFolder(const QString& xdgDataHome, const QString& homeFolder,
                                 const QString& userName, const QString& programFolder);

// An XDG base folder: the variable's value when it is an absolute path, as
// the XDG rules demand, else homeFolder + defaultBelowHome (".config",
// ".local/share"); empty when neither gives an absolute path.
QString xdgBaseFolder(const QString& xdgValue, const QString& homeFolder,
                      const QString& defaultBelowHome);

// A folder path with exactly one trailing "/".
QString withTrailingSeparator(const QString& folder);
