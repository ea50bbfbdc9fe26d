#include "settings/user_name.h"

#include "platform/user_account.h"

#include <QDir>
#include <QFileInfo>

QString ResolveUserName(const UserAccount& account) {
    // "/home/anna/" and "/home//anna" name the same folder as "/home/anna".
    const QString profile = QDir::cleanPath(account.profileFolder());
    if (!profile.isEmpty() && QFileInfo(profile).isDir())
        return profile.mid(profile.lastIndexOf(u'/') + 1);
    return account.loginName();
}
