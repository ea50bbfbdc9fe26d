/*
 * Imports events into an event table from an XML export, replacing all of them, or from an
 * iCalendar file, adding to them. The command-line import reads the whole file before it opens or
 * creates the database. The editor's import runs through the callbacks of ImportSteps, any of
 * which but chooseFile may be left empty, and restarts the timer after the import, done or
 * refused.
 */
#include "browse/database_import.h"

#include "browse/calendar_file.h"
#include "browse/xml_export_format.h"
#include "settings/ini_file.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/settings_file.h"
#include "store/event_table.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The whole file is read and parsed before the table is touched; a failed open names the file and
// Qt's reason.
std::vector<EventRecord> readImportFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            (fileName + QStringLiteral(": ") + file.errorString()).toStdString());
    return readEventXml(file.readAll());
}

bool askOverwrite() {
    return askQuestion(languageText(QStringLiteral("WARNING"), QStringLiteral("DataBaseOverwrite"),
                                    QStringLiteral("Az adatbázis felül lesz írva! Biztos, hogy "
                                                   "folytatod?")));
}

// A failed settings write is reported here and not passed on, so the import still counts as done.
void rememberImportFile(const SettingsFile& settings, const QString& fileName) {
    try {
        settings.writeText(QLatin1StringView(importSection), QLatin1StringView(importFileKey),
                           fileName);
    } catch (const IniWriteError&) {
        showErrorMessage(QStringLiteral("SettingsSave"),
                         QStringLiteral("Nem sikerült kimenteni a beállításokat!"),
                         settings.path());
    }
}

} // namespace

void importEvents(EventTable& table, const QString& fileName) {
    table.replaceAll(readImportFile(fileName));
}

void reportImportFailure(const QString& reason) {
    showErrorMessage(QLatin1StringView(importFailedKey), QString::fromUtf8(importFailedText),
                     reason);
}

int importDatabaseCommand(const QString& databasePath, const QString& fileName,
                          bool programRunning) {
    // Refused before the import file is even read.
    if (programRunning) {
        reportImportFailure(languageText(QStringLiteral("ERROR"), QStringLiteral("ProgramRunning"),
                                         QStringLiteral("a program fut, előbb lépj ki belőle")));
        return 1;
    }
    try {
        const std::vector<EventRecord> records = readImportFile(fileName);
        // An existing database has its events replaced; a missing one is created holding the
        // records.
        if (QFileInfo::exists(databasePath)) {
            EventTable table;
            table.open(databasePath);
            table.replaceAll(records);
        } else {
            EventTable::createFile(databasePath, records);
        }
        return 0;
    } catch (const std::exception& error) {
        reportImportFailure(QString::fromUtf8(error.what()));
        return 1;
    }
}

// The suffix test ignores case, so "Holidays.ICS" counts. Otherwise the first 64 bytes are
// checked, after leading white space or after a UTF-8 byte order mark; a file that cannot be
// opened is taken as XML, and the import then reports its error.
bool isCalendarFile(const QString& fileName) {
    static const QStringList suffixes{u"ics"_qs, u"ical"_qs, u"ifb"_qs, u"icalendar"_qs};
    if (suffixes.contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive))
        return true;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(64);
    return start.trimmed().startsWith("BEGIN:VCALENDAR") || start.startsWith("\xEF\xBB\xBF"
                                                                             "BEGIN:VCALENDAR");
}

ImportResult importFromEditor(EventTable& table, const SettingsFile& settings,
                              const ImportSteps& steps) {
    // An empty mayEdit means no password check.
    if (steps.mayEdit && !steps.mayEdit())
        return ImportResult::Cancelled;
    const QString startPath =
        settings.readText(QLatin1StringView(importSection), QLatin1StringView(importFileKey));
    const QString fileName = steps.chooseFile(startPath);
    if (fileName.isEmpty())
        return ImportResult::Cancelled;
    // Without a clock every file goes to the XML import, even one named .ics.
    const bool calendar = steps.clock != nullptr && isCalendarFile(fileName);
    // Asked whatever the editor's filter shows: the import replaces every event.
    if (!calendar && table.totalCount() > 0 && !askOverwrite())
        return ImportResult::Cancelled;

    // Without pauseTimer the timer counts as stopped, so resumeTimer is told it did not run.
    const bool timerWasRunning = steps.pauseTimer ? steps.pauseTimer() : false;
    ImportResult result = ImportResult::Imported;
    try {
        if (calendar)
            ShowMsgDialog(calendarImportSummary(importCalendarFile(table, fileName, *steps.clock)),
                          MsgKind::Information, MsgButton::Ok);
        else
            importEvents(table, fileName);
    } catch (const std::exception& error) {
        if (calendar)
            reportCalendarImportFailure(QString::fromUtf8(error.what()));
        else
            reportImportFailure(QString::fromUtf8(error.what()));
        result = ImportResult::Refused;
    }
    // Only a done import is remembered, so the dialog next starts at the last good file.
    if (result == ImportResult::Imported)
        rememberImportFile(settings, fileName);
    // Maintenance and the refresh run after a refused import too, and the timer resumes last.
    if (steps.runMaintenance)
        steps.runMaintenance();
    if (steps.refreshWindows)
        steps.refreshWindows();
    if (steps.resumeTimer)
        steps.resumeTimer(timerWasRunning);
    return result;
}
