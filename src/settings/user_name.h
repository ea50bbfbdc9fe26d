#pragma once

#include <QString>

class UserAccount;

// The user's name as the program addresses the user and names the data
// folder: when the profile (home) folder names an existing folder, its last
// path component, everything after the last "/" (so a path ending in "/"
// gives an empty name, and the data folder falls back to the program
// folder); otherwise the login name. Never fails.
QString ResolveUserName(const UserAccount& account);
