#pragma once

#include <QString>

class RegistryStore;

// The protected functions, as bits of the protected-function set.
namespace ProtectedFunction {
enum : int { ViewEvents = 1, EditEvents = 2, ShowMessages = 4 };
}

// The program's password and its protected-function set, kept in the
// registry store as "Paswd" and "Status" under the program's key.
//
// "Paswd" is missing before the first start has asked, "empty" when the user
// chose no password, and otherwise a libsodium password hash (Argon2id), so
// the stored value does not give the password away. A value of decimal digits
// is the scrambled form older versions stored; it is still accepted, and
// replaced by a hash after the first correct entry.
class PasswordStore {
public:
    explicit PasswordStore(RegistryStore& registry);

    // Stores a hash of password; throws RegistryError when it cannot.
    void SavePassword(const QString& password);
    // Stores "empty": no password.
    void ClearPassword();
    // The stored value: empty when missing or unreadable.
    QString LoadPassword() const;
    // True when no password is set: the stored value is "empty".
    bool isPasswordEmpty() const;
    // Whether typed is the stored password. A correct entry against the old
    // scrambled form stores the hash in its place.
    bool PasswordMatches(const QString& typed);

    void SaveProtectedSet(int bits);
    // 0 when missing or unreadable.
    int LoadProtectedSet() const;

private:
    RegistryStore& registry;
};

inline constexpr char emptyPasswordValue[] = "empty";
inline constexpr int maxPasswordLength = 16;

// The old scrambled form: the characters from last to first, letters 'A'-'z'
// with their case swapped, digits d as 9 - d, each written as the decimal
// code of its byte in code page 1250 ("abc" gives "676665").
QString ScramblePassword(const QString& password);

// Whether a function is protected in a set: its bit is set in a value from
// 0 to 7; a larger value protects nothing.
bool isProtectedIn(int protectedSet, int function);
