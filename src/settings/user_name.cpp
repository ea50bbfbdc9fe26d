#include "settings/user_name.h"

#include "platform/user_account.h"

#include <QFileInfo>

QString ResolveUserName(const UserAccount& account) {
    const QString profile = account.profileFolder();
    if (!profile.isEmpty() && QFileInfo(profile).isDir())
        return profile.mid(profile.lastIndexOf(u'/') + 1);
    return account.loginName();
}
