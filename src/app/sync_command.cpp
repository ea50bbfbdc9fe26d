/*
 * Carries out the command-line sync. It refuses to run while the program runs, reads the calendar
 * settings from the data folder's settings file, gets a password, opens the event database
 * (creating it when missing) and runs one syncEvents pass, then prints its summary. SyncError and
 * DatabaseError become a line on standard error with exit code 1 through fail; other exceptions
 * are not caught here.
 */
#include "app/sync_command.h"

#include "app/startup_sequence.h"
#include "caldav/caldav_client.h"
#include "caldav/calendar_sync.h"
#include "caldav/sync_error.h"
#include "platform/secret_store.h"
#include "platform/terminal_prompt.h"
#include "settings/calendar_sync_settings.h"
#include "settings/language_file.h"
#include "settings/settings_file.h"
#include "store/event_database.h"

#include <QFileInfo>
#include <QTextStream>
#include <QTimeZone>

namespace {

// The password sources are tried in order: the environment variable, then the secret store entry
// for this server and user, then a hidden terminal prompt. A set but empty variable still wins, as
// an empty password. The prompt text gets $USER replaced by the user and a trailing space. An
// empty result from readHiddenLine leads to the "NoPassword" error.
std::optional<QString> commandLinePassword(const CalendarSyncSettings& settings) {
    if (qEnvironmentVariableIsSet(syncPasswordVariable))
        return qEnvironmentVariable(syncPasswordVariable);
    if (std::optional<QString> stored = SecretStore::lookup(settings.server, settings.user))
        return stored;
    return readHiddenLine(languageText(syncTextSection(), QStringLiteral("PasswordPrompt"),
                                       QStringLiteral("Jelszó a naptárkiszolgálóhoz ($USER):"))
                              .replace(QLatin1StringView("$USER"), settings.user) +
                          u' ');
}

// Writes the message and a newline to standard error, and returns 1 so callers can pass it on as
// the exit code.
int fail(const QString& message) {
    QTextStream(stderr) << message << Qt::endl;
    return 1;
}

} // namespace

int syncEventsCommand(const QString& dataFolder, bool programRunning) {
    if (programRunning)
        return fail(languageText(QStringLiteral("ERROR"), QStringLiteral("ProgramRunning"),
                                 QStringLiteral("a program fut, előbb lépj ki belőle")));
    const CalendarSyncSettings settings =
        readCalendarSyncSettings(SettingsFile(dataFolder + QString::fromLatin1(settingsFileName)));
    if (!settings.isConfigured())
        return fail(languageText(syncTextSection(), QStringLiteral("NotConfigured"),
                                 QStringLiteral("Nincs beállítva naptárkiszolgáló!")));
    try {
        const std::optional<QString> password =
            settings.user.isEmpty() ? QString() : commandLinePassword(settings);
        if (!password)
            throw SyncError(QStringLiteral("NoPassword"),
                            QStringLiteral("Nincs megadva jelszó a naptárkiszolgálóhoz!"));
        CalDavClient client({settings.server, settings.user, *password, settings.collection});
        const QString path = databaseFilePath(dataFolder);
        // Creates the database file only when it is missing; an existing file is opened as it is.
        if (!QFileInfo::exists(path))
            EventTable::createFile(path);
        EventTable table;
        table.open(path);
        const SyncCounts counts =
            syncEvents(table, client, QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
        QTextStream(stdout) << syncSummary(counts) << Qt::endl;
        return 0;
    } catch (const SyncError& error) {
        return fail(error.message());
    } catch (const DatabaseError& error) {
        // The localized text is followed by the database error's own text in parentheses.
        return fail(languageText(syncTextSection(), QStringLiteral("DatabaseFailed"),
                                 QStringLiteral("A szinkronizálás eredményét nem sikerült az "
                                                "adatbázisba írni!")) +
                    QStringLiteral(" (") + QString::fromUtf8(error.what()) + u')');
    }
}
