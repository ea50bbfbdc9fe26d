/*
 * Works out folder paths: XDG base folders, the old Windows-family per-user form, and the Linux
 * data folder with its program-folder fallback.
 */
#include "platform/data_folder.h"

#include <QDir>

// Chops every trailing "/" but keeps a lone one, then adds one: "a//" becomes "a/", "/" stays "/",
// and an empty string becomes "/".
QString withTrailingSeparator(const QString& folder) {
    QString result = folder;
    while (result.size() > 1 && result.endsWith(u'/'))
        result.chop(1);
    if (!result.endsWith(u'/'))
        result += u'/';
    return result;
}

QString xdgBaseFolder(const QString& xdgValue, const QString& homeFolder,
                      const QString& defaultBelowHome) {
    if (QDir::isAbsolutePath(xdgValue))
        return xdgValue;
    if (!QDir::isAbsolutePath(homeFolder))
        return {};
    return QDir(homeFolder).filePath(defaultBelowHome);
}

QString windowsPerUserDataFolder(const QString& systemDriveRoot, const QString& userName) {
    // Plain concatenation, so systemDriveRoot must bring its own trailing "\", as "D:\" does.
    return systemDriveRoot + QStringLiteral("Documents And Settings\\") + userName +
           QStringLiteral("\\Application Data\\") + QString::fromLatin1(dataFolderName) + u'\\';
}

DataFolderChoice linuxDataFolder(const QString& xdgDataHome, const QString& homeFolder,
                                 const QString& userName, const QString& programFolder) {
    // Without a user name or an absolute base folder, the program folder is used and the flag says
    // not per user.
    if (userName.isEmpty())
        return {withTrailingSeparator(programFolder), false};
    const QString base = xdgBaseFolder(xdgDataHome, homeFolder, QStringLiteral(".local/share"));
    if (base.isEmpty())
        return {withTrailingSeparator(programFolder), false};
    return {withTrailingSeparator(QDir(base).filePath(QString::fromLatin1(dataFolderName))), true};
}
