#include "platform/secret_store.h"

// glib names a member "signals", which Qt's keyword macro would replace.
#undef signals
#include <libsecret/secret.h>

namespace {

SecretSchema makeSchema() {
    SecretSchema schema{};
    schema.name = "hu.vombrel.etirnel.CalendarServer";
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}

const SecretSchema* passwordSchema() {
    static const SecretSchema schema = makeSchema();
    return &schema;
}

} // namespace

std::optional<QString> SecretStore::lookup(const QString& server, const QString& user) {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(passwordSchema(), nullptr, &error, "server",
                                               server.toUtf8().constData(), "user",
                                               user.toUtf8().constData(), nullptr);
    if (error != nullptr)
        g_error_free(error);
    if (found == nullptr)
        return std::nullopt;
    QString password = QString::fromUtf8(found);
    secret_password_free(found);
    return password;
}

bool SecretStore::store(const QString& server, const QString& user, const QString& password) {
    GError* error = nullptr;
    const QString label = QStringLiteral("Vombrel e-Tirnel: %1 (%2)").arg(server, user);
    const gboolean stored = secret_password_store_sync(
        passwordSchema(), SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(),
        password.toUtf8().constData(), nullptr, &error, "server", server.toUtf8().constData(),
        "user", user.toUtf8().constData(), nullptr);
    if (error != nullptr)
        g_error_free(error);
    return stored != FALSE;
}
