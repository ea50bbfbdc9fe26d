/*
 * Looks up and stores a password in the desktop's secret store through libsecret, whose functions
 * are resolved by name from a library loaded on first use. A fixed schema files each password
 * under two string attributes, server and user. Both calls pass the same attribute pairs, so a
 * lookup finds what store saved. When any function cannot be resolved, lookup returns nothing and
 * store returns false.
 */
#include "platform/secret_store.h"

#include "platform/loaded_library.h"

// glib names a member "signals", which Qt's keyword macro would replace.
#undef signals
#include <libsecret/secret.h>

namespace {

SecretSchema makeSchema() {
    // Zero-initialising leaves the unused attribute slots with no name, which ends the attribute
    // list for libsecret.
    SecretSchema schema{};
    schema.name = "hu.vombrel.etirnel.CalendarServer";
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}

const SecretSchema* passwordSchema() {
    // The schema is built once, on first call, and the pointer stays valid for the rest of the
    // program.
    static const SecretSchema schema = makeSchema();
    return &schema;
}

// libsecret and the GIO and GObject libraries under it, loaded the first time
// a password is looked up or stored: a program that never syncs a calendar
// does not map them. All empty when the library cannot be loaded.
struct SecretLibrary {
    decltype(&secret_password_lookup_sync) lookup = nullptr;
    decltype(&secret_password_store_sync) store = nullptr;
    decltype(&secret_password_free) freePassword = nullptr;
    decltype(&g_error_free) freeError = nullptr;

    bool isLoaded() const { return lookup && store && freePassword && freeError; }
};

const SecretLibrary& secretLibrary() {
    static const SecretLibrary functions = [] {
        // The library object is static, so it lives as long as the function pointers drawn from
        // it.
        static const LoadedLibrary library("libsecret-1.so.0");
        return SecretLibrary{
            .lookup =
                library.function<decltype(SecretLibrary::lookup)>("secret_password_lookup_sync"),
            .store = library.function<decltype(SecretLibrary::store)>("secret_password_store_sync"),
            .freePassword =
                library.function<decltype(SecretLibrary::freePassword)>("secret_password_free"),
            .freeError = library.function<decltype(SecretLibrary::freeError)>("g_error_free"),
        };
    }();
    return functions;
}

} // namespace

std::optional<QString> SecretStore::lookup(const QString& server, const QString& user) {
    const SecretLibrary& secret = secretLibrary();
    if (!secret.isLoaded())
        return std::nullopt;
    GError* error = nullptr;
    // The attributes go as name and value pairs ended by nullptr. The UTF-8 temporaries last until
    // the end of the full expression, so their pointers stay valid during the call.
    gchar* found =
        secret.lookup(passwordSchema(), nullptr, &error, "server", server.toUtf8().constData(),
                      "user", user.toUtf8().constData(), nullptr);
    // The error is only freed, so a failure and a missing password both end as nullopt.
    if (error != nullptr)
        secret.freeError(error);
    if (found == nullptr)
        return std::nullopt;
    QString password = QString::fromUtf8(found);
    // The text is copied into the QString before the library's string is freed.
    secret.freePassword(found);
    return password;
}

bool SecretStore::store(const QString& server, const QString& user, const QString& password) {
    const SecretLibrary& secret = secretLibrary();
    if (!secret.isLoaded())
        return false;
    GError* error = nullptr;
    const QString label = QStringLiteral("Vombrel e-Tirnel: %1 (%2)").arg(server, user);
    const gboolean stored =
        secret.store(passwordSchema(), SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(),
                     password.toUtf8().constData(), nullptr, &error, "server",
                     server.toUtf8().constData(), "user", user.toUtf8().constData(), nullptr);
    if (error != nullptr)
        secret.freeError(error);
    // A gboolean is compared with FALSE, because any nonzero value means true.
    return stored != FALSE;
}
