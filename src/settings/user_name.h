#pragma once

#include <QString>

class UserAccount;

// The user's name as the program addresses the user and names the data
// folder: when the profile (home) folder names an existing folder, the last
// component of its cleaned path (a trailing "/" or a doubled one changes
// nothing; the root folder "/" gives an empty name, and the data folder falls
// back to the program folder); otherwise the login name. Never fails.
QString ResolveUserName(const UserAccount& account);
