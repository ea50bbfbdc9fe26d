#pragma once

#include "platform/data_folder.h"

#include <QString>

class UserAccount;

// The folders the program works with; both end with "/".
struct ProgramPaths {
    QString programPath;   // the executable itself (for the autostart entry)
    QString programFolder; // the shipped resources: languages/, names.lst, ...
    QString dataFolder;    // settings.ini, database.dat, the movie files
    bool perUser = false;  // the data folder is the user's own
};

// The folder of the shipped resources for an executable in executableFolder:
// the executable's own folder when it holds them (a build or a portable
// copy), else installedShareRelative below it (an installed copy,
// "../share/vombrel-etirnel"); the executable's folder when neither has them.
QString programFolderFor(const QString& executableFolder, const QString& installedShareRelative);
// The program folder of the running executable.
QString currentProgramFolder();

// The data folder: dataDirOverride when given (the user's own choice, so per
// user), else the Linux rule over the resolved user name.
DataFolderChoice resolveDataFolder(const UserAccount& account, const QString& dataDirOverride,
                                   const QString& programFolder);
