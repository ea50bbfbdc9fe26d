#include "store/event_database.h"

#include "platform/clock.h"
#include "settings/message_dialog.h"
#include "store/built_in_feasts.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Seeds the built-in feasts one post at a time. A failed post ends the
// program; any other failure stops the seeding and gives false.
bool seedBuiltInFeasts(EventTable& table, const QDateTime& moment,
                       const ShutDownAndExit& shutDownAndExit) {
    try {
        for (const EventRecord& record : builtInFeastRecords(moment)) {
            table.append();
            table.buffer() = record;
            postOrEnd(table, shutDownAndExit);
        }
        return true;
    } catch (const FatalDatabaseError&) {
        throw;
    } catch (const std::exception&) {
        table.cancel();
        return false;
    }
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
    if (!QFileInfo::exists(path)) {
        createEventDatabase(table, path, clock, shutDownAndExit);
        return;
    }
    try {
        table.open(path);
    } catch (const DatabaseError&) {
        endAfterDatabaseFailure(databaseOpenMessage, path, shutDownAndExit);
    }
}

void createEventDatabase(EventTable& table, const QString& path, const Clock& clock,
                         const ShutDownAndExit& shutDownAndExit) {
    table.close();
    try {
        EventTable::createFile(path);
        table.open(path);
    } catch (const DatabaseError&) {
        endAfterDatabaseFailure(databaseSaveMessage, path, shutDownAndExit);
    }
    if (!seedBuiltInFeasts(table, clock.now(), shutDownAndExit))
        showDatabaseMessage(builtFeastMessage);
}

void postOrEnd(EventTable& table, const ShutDownAndExit& shutDownAndExit) {
    try {
        table.post();
    } catch (const DatabaseError&) {
        endAfterDatabaseFailure(databaseSaveMessage, table.path(), shutDownAndExit);
    }
}
