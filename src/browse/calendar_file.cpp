/*
 * Reads, writes and reports iCalendar files for an event table, both inside the program and from
 * the command line. An import reads the whole file into memory and hands the bytes to
 * importCalendar. An export first checks that the target is not the table's own database, then
 * replaces the file with what calendarFile builds from the table's events. The two command
 * functions refuse while the program runs, open the database themselves, catch any std::exception,
 * pass it to the matching report function and return 0 or 1. Both flows use the system time zone
 * and the clock's now.
 */
#include "browse/calendar_file.h"

#include "browse/database_export.h"
#include "ical/ical_mapping.h"
#include "platform/clock.h"
#include "platform/file_replace.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "store/event_database.h"
#include "store/event_table.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimeZone>

namespace {

// Larger files are refused rather than read into memory.
constexpr qint64 largestCalendarFile = 256LL * 1024 * 1024;

// Opening fails with a std::runtime_error that carries the file name and Qt's error string, so the
// caller can show the text as it is.
QByteArray readCalendarFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            (fileName + QStringLiteral(": ") + file.errorString()).toStdString());
    // The size is checked before readAll, so an oversized file is never loaded. A file of exactly
    // the limit still passes, because the test is a strict greater-than.
    if (file.size() > largestCalendarFile)
        throw std::runtime_error((fileName + QStringLiteral(": too large")).toStdString());
    return file.readAll();
}

// Both commands show this text when they refuse to run; languageText is given the section, the key
// and a built-in text.
QString programRunningText() {
    return languageText(QStringLiteral("ERROR"), QStringLiteral("ProgramRunning"),
                        QStringLiteral("a program fut, előbb lépj ki belőle"));
}

// The database at databasePath, created with its built-in feasts when missing.
void openOrCreate(EventTable& table, const QString& databasePath, const Clock& clock) {
    // An existing file is opened as it is. A missing one is created, with an empty last argument.
    if (QFileInfo::exists(databasePath))
        table.open(databasePath);
    else
        createEventDatabase(table, databasePath, clock, {});
}

} // namespace

void exportCalendarFile(EventTable& table, const QString& fileName, const Clock& clock) {
    // The check runs before anything is written. reportCalendarExportFailure recognises this
    // exception type and hands it to reportExportFailure.
    if (isSameFile(fileName, table.path()))
        throw ExportOntoDatabaseError();
    replaceFileContents(
        fileName, calendarFile(calendarEventsOf(table), QTimeZone::systemTimeZone(), clock.now()));
}

CalendarImportReport importCalendarFile(EventTable& table, const QString& fileName,
                                        const Clock& clock) {
    // Read errors propagate before the table is touched, so a missing or oversized file changes
    // nothing stored.
    const QByteArray text = readCalendarFile(fileName);
    return importCalendar(table, text, clock.now(), QTimeZone::systemTimeZone());
}

QString calendarImportSummary(const CalendarImportReport& report) {
    // The placeholders are replaced after the lookup, so a translated text may place them in any
    // order. A placeholder missing from the text simply leaves its number out.
    return languageText(QStringLiteral("CALENDAR FILE"), QStringLiteral("Imported"),
                        QStringLiteral("Naptárfájl beimportálva: $ADDED új esemény, $CHANGED "
                                       "módosított, ebből $ONEOFF egyszeri eseményként "
                                       "felvéve, $REFUSED elutasítva."))
        .replace(QStringLiteral("$ADDED"), QString::number(report.added))
        .replace(QStringLiteral("$CHANGED"), QString::number(report.changed))
        .replace(QStringLiteral("$ONEOFF"), QString::number(report.takenAsOneOff))
        .replace(QStringLiteral("$REFUSED"), QString::number(report.refused));
}

void reportCalendarImportFailure(const QString& reason) {
    showErrorMessage(QLatin1StringView(calendarImportFailedKey),
                     QString::fromUtf8(calendarImportFailedText), reason);
}

void reportCalendarExportFailure(const std::exception& error, const QString& fileName) {
    // A database target is reported by the general export report, without the file-name detail
    // built below.
    if (dynamic_cast<const ExportOntoDatabaseError*>(&error) != nullptr) {
        reportExportFailure(error, fileName);
        return;
    }
    QString detail = fileName;
    // A FileWriteError contributes its own reason(). Any other exception contributes its what()
    // text, decoded as UTF-8.
    if (const auto* writeError = dynamic_cast<const FileWriteError*>(&error))
        detail += QStringLiteral(": ") + writeError->reason();
    else
        detail += QStringLiteral(": ") + QString::fromUtf8(error.what());
    showErrorMessage(QLatin1StringView(calendarExportFailedKey),
                     QString::fromUtf8(calendarExportFailedText), detail);
}

int importCalendarCommand(const QString& databasePath, const QString& fileName, bool programRunning,
                          const Clock& clock) {
    // The refusal comes before the file or the database is touched.
    if (programRunning) {
        reportCalendarImportFailure(programRunningText());
        return 1;
    }
    try {
        // The file is read and checked before a missing database is made.
        const QByteArray text = readCalendarFile(fileName);
        // The parsed result is discarded; this call only throws on a bad file. importCalendar
        // below parses the same bytes again.
        readCalendar(text, clock.now(), QTimeZone::systemTimeZone());
        EventTable table;
        openOrCreate(table, databasePath, clock);
        const CalendarImportReport report =
            importCalendar(table, text, clock.now(), QTimeZone::systemTimeZone());
        // The summary goes to standard output, unlike failures, which go through showErrorMessage.
        QTextStream(stdout) << calendarImportSummary(report) << Qt::endl;
        return 0;
    } catch (const std::exception& error) {
        // Every std::exception, including those thrown while opening or creating the database,
        // ends here with exit code 1.
        reportCalendarImportFailure(QString::fromUtf8(error.what()));
        return 1;
    }
}

int exportCalendarCommand(const QString& databasePath, const QString& fileName, bool programRunning,
                          const Clock& clock) {
    if (programRunning) {
        // The refusal is shown directly under the export key, because reportCalendarExportFailure
        // would prefix a file name to the message.
        showErrorMessage(QLatin1StringView(calendarExportFailedKey),
                         QString::fromUtf8(calendarExportFailedText), programRunningText());
        return 1;
    }
    try {
        EventTable table;
        // Unlike the import, the export opens the database and never creates it.
        table.open(databasePath);
        exportCalendarFile(table, fileName, clock);
        return 0;
    } catch (const std::exception& error) {
        reportCalendarExportFailure(error, fileName);
        return 1;
    }
}
