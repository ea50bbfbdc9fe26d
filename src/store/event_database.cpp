/*
 * Opens, creates and seeds the event database file, and reports its failures. openEventDatabase
 * creates the file when none exists; otherwise it opens the file and then adds the movable feasts
 * for the current and the next year. createEventDatabase writes the numbered built-in feasts and
 * the set of seeded years in a single createFile call. A fatal failure goes through
 * endAfterDatabaseFailure, which shows the message, runs the shut-down callback and throws
 * FatalDatabaseError. A failure to add feasts only shows builtFeastMessage, and the opened table
 * stays in use.
 */
#include "store/event_database.h"

#include "platform/clock.h"
#include "settings/message_dialog.h"
#include "store/built_in_feasts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace {

// The built-in feasts of a new database, with the IDs 1, 2, ... in seeding order.
std::vector<EventRecord> numberedFeastRecords(const QDateTime& moment) {
    // IDs count up from 1 in the order builtInFeastRecords returns the records, so the file is
    // created with its IDs already set.
    std::vector<EventRecord> records = builtInFeastRecords(moment);
    qint64 id = 0;
    for (EventRecord& record : records)
        record.id = ++id;
    return records;
}

// A Feast-category record with no repeat counts here, whether it was seeded or made by the user.
bool isOneOffFeast(const EventRecord& record) {
    return record.category == categoryCode(EventCategory::Feast) &&
           record.repeat == static_cast<int>(RepeatKind::None);
}

// A file written before the feast years were kept was seeded for a run of
// years; the years from its first to its last one-off feast count as seeded.
std::set<int> seededYearsOfOlderFile(const EventTable& table) {
    // Example: one-off feasts in 2020 and 2023 give {2020, 2021, 2022, 2023}. The years in the gap
    // are filled in so they are never seeded again. A file with no such feast gives an empty set.
    std::set<int> years;
    for (const EventRecord& record : table.allRecords()) {
        if (isOneOffFeast(record))
            years.insert(record.date.year());
    }
    if (years.empty())
        return years;
    std::set<int> run;
    for (int year = *years.begin(); year <= *years.rbegin(); ++year)
        run.insert(year);
    return run;
}

// Matches on date and title only, so a feast held under the same day and text is not added twice.
// Each call scans every record.
bool holdsSameFeast(const EventTable& table, const EventRecord& feast) {
    return std::ranges::any_of(table.allRecords(), [&feast](const EventRecord& record) {
        return isOneOffFeast(record) && record.date == feast.date && record.title == feast.title;
    });
}

} // namespace

FatalDatabaseError::FatalDatabaseError(const QString& key, const QString& detail)
    : std::runtime_error((key + QStringLiteral(": ") + detail).toStdString())
    , messageKey(key) {}

void showDatabaseMessage(const DatabaseMessage& message, const QString& detail) {
    showErrorMessage(QLatin1StringView(message.key), QString::fromUtf8(message.defaultText),
                     detail);
}

void endAfterDatabaseFailure(const DatabaseMessage& message, const QString& detail,
                             const ShutDownAndExit& shutDownAndExit) {
    showDatabaseMessage(message, detail);
    if (shutDownAndExit)
        shutDownAndExit();
    throw FatalDatabaseError(QLatin1StringView(message.key), detail);
}

QString databaseFilePath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("database.dat"));
}

void openEventDatabase(EventTable& table, const QString& path, const Clock& clock,
                       const ShutDownAndExit& shutDownAndExit) {
    // Only a missing file is seeded. An existing file is never recreated, even when it cannot be
    // opened.
    if (!QFileInfo::exists(path)) {
        createEventDatabase(table, path, clock, shutDownAndExit);
        return;
    }
    try {
        table.open(path);
    } catch (const DatabaseError&) {
        // endAfterDatabaseFailure never returns normally, so feasts are only ever added to a table
        // that opened.
        endAfterDatabaseFailure(databaseOpenMessage, path, shutDownAndExit);
    }
    try {
        // A failure here is shown but not fatal, and the database stays open without the new
        // feasts.
        addMissingMovableFeasts(table, clock.now());
    } catch (const DatabaseError&) {
        showDatabaseMessage(builtFeastMessage, path);
    }
}

void createEventDatabase(EventTable& table, const QString& path, const Clock& clock,
                         const ShutDownAndExit& shutDownAndExit) {
    // Drops whatever the table held before, so the open below makes the new file the table's.
    table.close();
    const QDateTime now = clock.now();
    std::set<int> feastYears;
    // Example: a clock in 2025 records the years 2025 to 2038 as seeded.
    for (int offset = 0; offset < movableFeastYears; ++offset)
        feastYears.insert(now.date().year() + offset);
    try {
        // Created with its feasts in one step: an interrupted first start
        // leaves no database rather than one with part of the feasts.
        EventTable::createFile(path, numberedFeastRecords(now), feastYears);
        table.open(path);
    } catch (const DatabaseError&) {
        endAfterDatabaseFailure(databaseSaveMessage, path, shutDownAndExit);
    }
}

void addMissingMovableFeasts(EventTable& table, const QDateTime& now) {
    const std::optional<std::set<int>> kept = table.feastYears();
    // A file that keeps its feast years uses that set. An older file has the set rebuilt from its
    // one-off feasts.
    std::set<int> years = kept ? *kept : seededYearsOfOlderFile(table);
    std::vector<EventRecord> records;
    for (const int year : {now.date().year(), now.date().year() + 1}) {
        // insert returns false for a year already seeded. That year is skipped, so feasts the user
        // deleted are not brought back.
        if (!years.insert(year).second)
            continue;
        for (const EventRecord& feast : movableFeastRecords(year, now)) {
            if (!holdsSameFeast(table, feast))
                records.push_back(feast);
        }
    }
    // Nothing is written when both years were already kept. An older file is always given its
    // years, even with no new records, so that later starts read them from the file.
    if (kept && *kept == years)
        return;
    table.addFeastYears(years, records);
}

void postOrEnd(EventTable& table, const ShutDownAndExit& shutDownAndExit) {
    try {
        table.post();
    } catch (const DatabaseError&) {
        // The file's path is the detail shown with the message.
        endAfterDatabaseFailure(databaseSaveMessage, table.path(), shutDownAndExit);
    }
}
