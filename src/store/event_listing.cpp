/*
 * Prints the whole event table as tab-separated lines for the command line. listEventsCommand
 * opens the data folder's database read-only and reads the ORDER setting, defaulting to "Name". It
 * passes that setting to listEvents as the user name for titles. listEvents clears the filter,
 * sorts by eventListOrder and walks the table from first to eof. The guard restores the table's
 * view on return.
 */
#include "store/event_listing.h"

#include "settings/regional_formats.h"
#include "settings/settings_file.h"
#include "store/event_database.h"
#include "store/event_table.h"
#include "store/title_display.h"
#include "store/view_settings_guard.h"

#include <QDir>

void listEvents(EventTable& table, const QString& userName, QTextStream& out) {
    const ViewSettingsGuard guard(table);
    table.setFiltered(false);
    table.setSortFields(QLatin1StringView(eventListOrder));
    // The display names are read once for the whole listing and then looked up by code for each
    // row, instead of being read from the language file for every record.
    const QStringList categories = categoryDisplayNames();
    const QStringList repeats = repeatDisplayNames();
    for (table.first(); !table.eof(); table.next()) {
        const EventRecord& record = table.current();
        out << formatShortDate(record.date) << u'\t' << formatLongTime(record.time) << u'\t'
            << categoryDisplayName(record.category, categories) << u'\t'
            << repeatDisplayName(record.repeat, repeats) << u'\t'
            << titleOnOneLine(record.title, record.date, record.time, userName) << u'\n';
    }
    out.flush();
}

int listEventsCommand(const QString& dataFolder, QTextStream& out) {
    const QString path = databaseFilePath(dataFolder);
    EventTable table;
    try {
        table.open(path, EventTable::Access::ReadOnly);
    } catch (const DatabaseError&) {
        showDatabaseMessage(databaseOpenMessage, path);
        return 1;
    }
    const SettingsFile settings(QDir(dataFolder).filePath(QStringLiteral("settings.ini")));
    listEvents(table, settings.readText(QStringLiteral("ORDER"), QStringLiteral("Name")), out);
    return 0;
}
