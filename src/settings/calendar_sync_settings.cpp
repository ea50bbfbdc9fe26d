/*
 * Maps the calendar sync settings to and from section [CALENDAR] of a SettingsFile, one key per
 * field. Reading returns the stored texts as they are, while writing trims two of them first.
 */
#include "settings/calendar_sync_settings.h"

#include "settings/settings_file.h"

namespace {

const QString section = QStringLiteral("CALENDAR");
const QString serverKey = QStringLiteral("Server");
const QString userKey = QStringLiteral("User");
const QString collectionKey = QStringLiteral("Collection");

} // namespace

// The braced list fills the fields in declaration order: server, user, collection.
CalendarSyncSettings readCalendarSyncSettings(const SettingsFile& settings) {
    return {settings.readText(section, serverKey), settings.readText(section, userKey),
            settings.readText(section, collectionKey)};
}

void writeCalendarSyncSettings(const SettingsFile& settings, const CalendarSyncSettings& values) {
    // Server and collection are trimmed before they are stored; the user name is stored exactly as
    // typed.
    settings.writeText(section, serverKey, values.server.trimmed());
    settings.writeText(section, userKey, values.user);
    settings.writeText(section, collectionKey, values.collection.trimmed());
}
