#include "browse/database_export.h"

#include "browse/xml_export_format.h"
#include "settings/message_dialog.h"
#include "store/event_table.h"

#include <QFileInfo>
#include <QSaveFile>

QString exportBaseName(const QString& userName) {
    return userName.isEmpty() ? QStringLiteral("exported") : userName;
}

QString exportFilePath(const QString& folder, const QString& baseName) {
    const QString separator = folder.endsWith(u'/') ? QString() : QStringLiteral("/");
    return folder + separator + baseName + QStringLiteral(".xml");
}

bool isExportFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void exportEvents(const EventTable& table, const QString& fileName) {
    const QByteArray document = writeEventXml(table.allRecords());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() ||
        !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

int exportDatabaseCommand(const QString& databasePath, const QString& fileName) {
    try {
        EventTable table;
        table.open(databasePath, EventTable::Access::ReadOnly);
        exportEvents(table, fileName);
        return 0;
    } catch (const std::exception&) {
        showErrorMessage(QLatin1StringView(exportFailedKey), QString::fromUtf8(exportFailedText),
                         fileName);
        return 1;
    }
}
