/*
 * Keeps the password and the protected-function set as two values under one registry key. New
 * passwords are hashed through libsodium, which sodium() loads on first use. PasswordMatches
 * accepts either a hash or the older scrambled form, and replaces the scrambled form with a hash
 * after a correct entry. Reads turn registry failures into empty text or 0, while SavePassword
 * passes hashing and registry failures to its caller.
 */
#include "settings/password_store.h"

#include "platform/loaded_library.h"
#include "platform/registry_store.h"
#include "platform/trace.h"
#include "settings/text_encoding.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace {

const QString registryKey = QStringLiteral("\\Software\\Vombrel_E-Tirnel\\");
const QString passwordValue = QStringLiteral("Paswd");
const QString statusValue = QStringLiteral("Status");

// libsodium, loaded when a password is first set or checked. All empty when
// the library cannot be loaded or initialised.
struct SodiumLibrary {
    decltype(&crypto_pwhash_str) hash = nullptr;
    decltype(&crypto_pwhash_str_verify) verify = nullptr;

    bool isLoaded() const { return hash && verify; }
};

const SodiumLibrary& sodium() {
    // Both statics are built once, on the first call; the library object stays loaded for the rest
    // of the run, so pointers taken from it stay valid.
    static const SodiumLibrary functions = []() -> SodiumLibrary {
        static const LoadedLibrary library("libsodium.so.23");
        const auto initialise = library.function<decltype(&sodium_init)>("sodium_init");
        // A missing sodium_init or a negative result leaves both pointers null, so isLoaded stays
        // false.
        if (initialise == nullptr || initialise() < 0)
            return {};
        return {
            .hash = library.function<decltype(SodiumLibrary::hash)>("crypto_pwhash_str"),
            .verify = library.function<decltype(SodiumLibrary::verify)>("crypto_pwhash_str_verify"),
        };
    }();
    return functions;
}

bool isScrambledForm(const QString& stored) {
    // Only a non-empty, all-digit value counts; a libsodium hash string contains '$' and letters,
    // and "empty" contains letters, so neither is taken for the old form.
    return !stored.isEmpty() && std::all_of(stored.begin(), stored.end(),
                                            [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

QString hashOf(const QString& password) {
    if (!sodium().isLoaded())
        throw std::runtime_error("libsodium cannot be initialised");
    const QByteArray bytes = password.toUtf8();
    // crypto_pwhash_STRBYTES is the size of the buffer that the library writes its hash string
    // into.
    char hash[crypto_pwhash_STRBYTES];
    if (sodium().hash(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing the password");
    return QString::fromLatin1(hash);
}

bool hashMatches(const QString& stored, const QString& typed) {
    // Without the library a stored hash cannot be checked, so the typed password is refused.
    if (!sodium().isLoaded())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return sodium().verify(hash.constData(), bytes.constData(),
                           static_cast<unsigned long long>(bytes.size())) == 0;
}

} // namespace

QString ScramblePassword(const QString& password) {
    const QByteArray bytes = encodeCp1250(password);
    QString scrambled;
    // Takes the code page 1250 bytes from last to first. For example, "3" becomes '9' - '3' + '0'
    // = '6' and is written as 54. Bytes that are not ASCII letters or digits keep their own code.
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        int code = static_cast<unsigned char>(*byte);
        if (code >= 'A' && code <= 'Z')
            code += 'a' - 'A';
        else if (code >= 'a' && code <= 'z')
            code -= 'a' - 'A';
        else if (code >= '0' && code <= '9')
            code = '9' - code + '0';
        scrambled += QString::number(code);
    }
    return scrambled;
}

bool isProtectedIn(int protectedSet, int function) {
    // A set of 3 protects ViewEvents (1) and EditEvents (2) but not ShowMessages (4); 8 or a
    // negative value protects nothing.
    return protectedSet >= 0 && protectedSet <= 7 && (protectedSet & function) != 0;
}

PasswordStore::PasswordStore(RegistryStore& registryStore)
    : registry(registryStore) {}

void PasswordStore::SavePassword(const QString& password) {
    registry.write(registryKey, passwordValue, hashOf(password));
}

void PasswordStore::ClearPassword() {
    registry.write(registryKey, passwordValue, QString::fromLatin1(emptyPasswordValue));
}

QString PasswordStore::LoadPassword() const {
    try {
        // A missing value and a failing read both give empty text.
        return registry.read(registryKey, passwordValue).value_or(QString());
    } catch (const std::exception&) {
        return {};
    }
}

bool PasswordStore::isPasswordEmpty() const {
    return LoadPassword() == QLatin1StringView(emptyPasswordValue);
}

bool PasswordStore::PasswordMatches(const QString& typed) {
    const QString stored = LoadPassword();
    // An empty entry never matches, nor does a missing value or a stored "empty".
    if (typed.isEmpty() || stored.isEmpty() || stored == QLatin1StringView(emptyPasswordValue))
        return false;
    if (!isScrambledForm(stored))
        return hashMatches(stored, typed);
    // The old form is checked by scrambling the typed text the same way and comparing the two
    // strings.
    if (ScramblePassword(typed) != stored)
        return false;
    try {
        // Later checks of a correct entry then go through hashMatches.
        SavePassword(typed);
    } catch (const std::exception&) {
        // The old form stays and still works; the next correct entry tries again.
        traceCaughtFailure(QStringLiteral("password: replacing the old stored form"));
    }
    return true;
}

void PasswordStore::SaveProtectedSet(int bits) {
    registry.write(registryKey, statusValue, QString::number(bits));
}

int PasswordStore::LoadProtectedSet() const {
    try {
        bool ok = false;
        // Text that is not a base-10 number, including the empty text of a missing value, gives 0.
        const int bits = registry.read(registryKey, statusValue).value_or(QString()).toInt(&ok, 10);
        return ok ? bits : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
