/*
 * Works out the two folders the program uses. The program folder is found by looking for a
 * "languages" subfolder, first next to the executable and then at the installed share path below
 * it. The data folder is the explicit override when one is given. Otherwise it comes from the
 * Linux rule, fed with XDG_DATA_HOME, the cleaned home folder and the resolved user name.
 */
#include "app/program_paths.h"

#include "platform/user_account.h"
#include "settings/user_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

bool holdsResources(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(QStringLiteral("languages"))).isDir();
}

} // namespace

QString programFolderFor(const QString& executableFolder, const QString& installedShareRelative) {
    if (holdsResources(executableFolder))
        return withTrailingSeparator(executableFolder);
    const QString installed =
        QDir::cleanPath(QDir(executableFolder).filePath(installedShareRelative));
    if (holdsResources(installed))
        return withTrailingSeparator(installed);
    return withTrailingSeparator(executableFolder);
}

QString currentProgramFolder() {
    return programFolderFor(QCoreApplication::applicationDirPath(),
                            QStringLiteral(VOMBREL_INSTALLED_SHARE_RELATIVE));
}

DataFolderChoice resolveDataFolder(const UserAccount& account, const QString& dataDirOverride,
                                   const QString& programFolder) {
    // A relative override is resolved against the current working directory, and an override is
    // always marked per user.
    if (!dataDirOverride.isEmpty())
        return {withTrailingSeparator(QDir(dataDirOverride).absolutePath()), true};
    const QString home = account.profileFolder();
    return linuxDataFolder(qEnvironmentVariable("XDG_DATA_HOME"),
                           home.isEmpty() ? home : QDir::cleanPath(home), ResolveUserName(account),
                           programFolder);
}
