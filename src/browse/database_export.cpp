/*
 * Names the export file, writes every event of a table as XML through a whole-file replace, and
 * turns each kind of failure into its error message. The command-line export ties these together
 * and gives an exit code.
 */
#include "browse/database_export.h"

#include "browse/xml_export_format.h"
#include "platform/file_replace.h"
#include "settings/message_dialog.h"
#include "store/event_table.h"

#include <QFileInfo>

ExportOntoDatabaseError::ExportOntoDatabaseError()
    : std::runtime_error("the export file is the event database") {}

QString exportBaseName(const QString& userName) {
    return userName.isEmpty() ? QStringLiteral("exported") : userName;
}

QString exportFilePath(const QString& folder, const QString& baseName, QStringView suffix) {
    // "/data" and "/data/" both give "/data/exported.xml" for the base name "exported".
    const QString separator = folder.endsWith(u'/') ? QString() : QStringLiteral("/");
    return folder + separator + baseName + suffix.toString();
}

bool isExportFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void exportEvents(const EventTable& table, const QString& fileName) {
    // Checked before any writing, so the database is never replaced by its own export.
    if (isSameFile(fileName, table.path()))
        throw ExportOntoDatabaseError();
    replaceFileContents(fileName, writeEventXml(table.allRecords()));
}

void reportExportFailure(const std::exception& error, const QString& fileName) {
    // Tested from the most specific error down; any other exception is reported with the file name
    // only, without its text.
    if (dynamic_cast<const ExportOntoDatabaseError*>(&error))
        showErrorMessage(QLatin1StringView(exportOntoDatabaseKey),
                         QString::fromUtf8(exportOntoDatabaseText), fileName);
    else if (const auto* writeError = dynamic_cast<const FileWriteError*>(&error))
        showErrorMessage(QLatin1StringView(exportFailedKey), QString::fromUtf8(exportFailedText),
                         fileName + QStringLiteral(": ") + writeError->reason());
    else
        showErrorMessage(QLatin1StringView(exportFailedKey), QString::fromUtf8(exportFailedText),
                         fileName);
}

int exportDatabaseCommand(const QString& databasePath, const QString& fileName) {
    try {
        EventTable table;
        table.open(databasePath, EventTable::Access::ReadOnly);
        exportEvents(table, fileName);
        return 0;
    } catch (const std::exception& error) {
        reportExportFailure(error, fileName);
        return 1;
    }
}
