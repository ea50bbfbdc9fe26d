#include "browse/database_import.h"

#include "browse/xml_export_format.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "store/event_table.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::vector<EventRecord> readImportFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    return readEventXml(file.readAll());
}

void reportImportFailure(const QString& detail = {}) {
    showErrorMessage(QLatin1StringView(importFailedKey), QString::fromUtf8(importFailedText),
                     detail);
}

} // namespace

void importEvents(EventTable& table, const QString& fileName) {
    table.replaceAll(readImportFile(fileName));
}

int importDatabaseCommand(const QString& databasePath, const QString& fileName,
                          bool programRunning) {
    if (programRunning) {
        reportImportFailure(languageText(QStringLiteral("ERROR"), QStringLiteral("ProgramRunning"),
                                         QStringLiteral("a program fut, előbb lépj ki belőle")));
        return 1;
    }
    try {
        const std::vector<EventRecord> records = readImportFile(fileName);
        if (QFileInfo::exists(databasePath)) {
            EventTable table;
            table.open(databasePath);
            table.replaceAll(records);
        } else {
            EventTable::createFile(databasePath, records);
        }
        return 0;
    } catch (const std::exception&) {
        reportImportFailure();
        return 1;
    }
}
