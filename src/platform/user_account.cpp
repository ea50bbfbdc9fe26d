/*
 * Takes the home folder from HOME, and the login name from the password entry of the effective
 * user, else from USER.
 */
#include "platform/user_account.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

QString SystemUserAccount::profileFolder() const {
    return qEnvironmentVariable("HOME");
}

QString SystemUserAccount::loginName() const {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return QFile::decodeName(entry->pw_name);
    return qEnvironmentVariable("USER");
}
