/*
 * Tests the XML export and import of the event database. It checks that a round trip keeps every
 * field value and that the document layout is fixed. A refused import must leave the database byte
 * for byte as it was, and a failed export must keep the file it would have replaced. The command
 * wrappers are also checked: their exit codes, their Hungarian messages, their refusal to export
 * onto the database by any path or link, and how import replaces the events. init gives every test
 * function and data row a fresh temporary folder, and all files are made inside it.
 */
#include "browse/database_export.h"
#include "browse/database_import.h"
#include "browse/xml_export_format.h"
#include "store/event_database.h"
#include "store/event_fixtures.h"
#include "store/event_table.h"
#include "support/file_size_limit.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class XmlExportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void roundTripKeepsEveryValue_data();
    void roundTripKeepsEveryValue();
    void documentNamesEveryFieldInOrder();
    void refusedFileLeavesTheEventsUnchanged_data();
    void refusedFileLeavesTheEventsUnchanged();
    void failedExportLeavesAnExistingFile();
    void exportCommand();
    void exportCommandOnAFullDiskKeepsTheOldFile();
    void exportOntoTheDatabaseIsRefused_data();
    void exportOntoTheDatabaseIsRefused();
    void importCommandReplacesTheEvents();
    void importCommandRefusesWhileTheProgramRuns();
    void importCommandWithABadFileChangesNothing();

private:
    // The file name this produces is database.dat, as the folder listing in
    // exportCommandOnAFullDiskKeepsTheOldFile shows.
    QString databasePath() const { return databaseFilePath(folder->path()); }
    QString xmlPath() const { return folder->filePath(QStringLiteral("export.xml")); }
    // Overwrites export.xml. A failed QVERIFY inside this helper returns only from the helper, so
    // the calling test goes on after the failure is recorded.
    void writeXml(const QByteArray& content) const;
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    QByteArray fileBytes(const QString& path) const;

    // Replaced in init. Replacing it destroys the previous QTemporaryDir, which removes that
    // folder and everything in it.
    std::unique_ptr<QTemporaryDir> folder;
};

namespace {

// All three dates are set to 1 January of year 1 and all three times to midnight; every other
// field keeps EventRecord's default.
EventRecord smallest(qint64 id) {
    EventRecord record;
    record.id = id;
    record.date = record.admonishDate = record.originalDate = QDate(1, 1, 1);
    record.time = record.admonishTime = record.originalTime = QTime(0, 0);
    return record;
}

// The title mixes markup, a placeholder, quotes, an ampersand, CR LF, a tab and "]]>" with a
// two-byte UTF-8 letter. It is padded with ű and cut to 1024 characters, the longest accepted,
// since 1025 is refused below. The category fills its 30-character field, and the integers sit at
// their type limits.
EventRecord largest(qint64 id) {
    EventRecord record;
    record.id = id;
    record.title = (QStringLiteral("<B>Kedves $USERNAME!</B>\r\n  'a' \"b\" & c\t]]> ő\r\n") +
                    QString(1024, u'ű'))
                       .left(1024);
    record.category = QString(30, u'Ő');
    record.repeat = 5;
    record.date = record.admonishDate = record.originalDate = QDate(9999, 12, 31);
    record.time = record.admonishTime = record.originalTime = QTime(23, 59, 59);
    record.selectedDays = QStringLiteral("1234567");
    record.repeatDayNr = std::numeric_limits<int>::min();
    record.showTimeDay = 364;
    record.showTimeHour = 23;
    record.showTimeMinute = 59;
    record.important = record.last = true;
    record.source = std::numeric_limits<int>::max();
    record.deleteTime = -15;
    return record;
}

// Copies into a vector so that QCOMPARE compares whole records and their order.
std::vector<EventRecord> recordsOf(const EventTable& table) {
    return {table.allRecords().begin(), table.allRecords().end()};
}

} // namespace

void XmlExportTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void XmlExportTest::writeXml(const QByteArray& content) const {
    QFile file(xmlPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray XmlExportTest::fileBytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows cover an empty table, the minimum values, and the maximum values at ID 2^31 − 1, the
// largest accepted ID, since 2147483648 is refused. They also cover IDs that are neither
// consecutive nor ascending.
void XmlExportTest::roundTripKeepsEveryValue_data() {
    QTest::addColumn<QList<EventRecord>>("records");
    QTest::newRow("no events") << QList<EventRecord>{};
    QTest::newRow("empty and smallest values") << QList<EventRecord>{smallest(1)};
    QTest::newRow("largest values")
        << QList<EventRecord>{largest(std::numeric_limits<qint32>::max())};
    QTest::newRow("IDs with gaps")
        << QList<EventRecord>{withId(sampleRecord(), 7), largest(40), smallest(3)};
}

void XmlExportTest::roundTripKeepsEveryValue() {
    QFETCH(QList<EventRecord>, records);
    const std::vector<EventRecord> source(records.begin(), records.end());
    const QString sourcePath = folder->filePath(QStringLiteral("source.dat"));
    EventTable::createFile(sourcePath, source);
    EventTable exported;
    exported.open(sourcePath);
    // A filter of ID = 0 would hide every row, so the round trip only passes if all records are
    // still exported.
    exported.setFilter(QStringLiteral("ID = 0"));
    exported.setFiltered(true); // the export ignores the view
    exportEvents(exported, xmlPath());

    // The database starts with a different event under ID 1, which the import must replace rather
    // than merge.
    EventTable::createFile(databasePath(), {withId(sampleRecord("elveszik"), 1)});
    EventTable imported;
    imported.open(databasePath());
    importEvents(imported, xmlPath());
    QCOMPARE(recordsOf(imported), recordsOf(exported));
    // Closing and reopening shows that the imported records reached the file, not just the open
    // table.
    imported.close();
    imported.open(databasePath());
    QCOMPARE(recordsOf(imported), recordsOf(exported));

    // Exporting the imported events writes the same document again.
    const QString again = folder->filePath(QStringLiteral("again.xml"));
    exportEvents(imported, again);
    QCOMPARE(fileBytes(again), fileBytes(xmlPath()));
}

// Each field's declaration is searched for starting from the last match, so a field out of
// eventFields order fails the test. position must be above 0 because the XML declaration comes
// first.
void XmlExportTest::documentNamesEveryFieldInOrder() {
    const EventRecord record = withId(sampleRecord(QStringLiteral("Egy\r\nKettő")), 12);
    const QString document = QString::fromUtf8(writeEventXml(std::vector{record}));
    QVERIFY(document.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    qsizetype position = document.indexOf(QStringLiteral("<EventTable version=\"1\">"));
    QVERIFY(position > 0);
    for (const FieldDefinition& field : eventFields) {
        QString expected = QStringLiteral("<Field name=\"%1\" type=\"").arg(field.name);
        const qsizetype found = document.indexOf(expected, position);
        QVERIFY2(found > position, field.name);
        position = found;
    }
    // Title declares its size and ID its autoinc type. CR LF in an attribute is written as the
    // character references &#13;&#10;, dates as ISO, times with seconds, and booleans as true or
    // false.
    for (const char* piece :
         {"<Field name=\"Title\" type=\"string\" size=\"1024\"/>",
          "<Field name=\"ID\" type=\"autoinc\"/>", "ID=\"12\"", "Title=\"Egy&#13;&#10;Kettő\"",
          "Date=\"2026-05-04\"", "Time=\"10:00:00\"", "Important=\"true\"", "Last=\"false\""})
        QVERIFY2(document.contains(QString::fromUtf8(piece)), piece);
}

// Each row is a document that import must refuse. Most are a valid two-event document with one
// change.
void XmlExportTest::refusedFileLeavesTheEventsUnchanged_data() {
    QTest::addColumn<QByteArray>("document");
    const EventRecord first = withId(sampleRecord(QStringLiteral("új")), 1);
    const EventRecord second = largest(2);
    const QByteArray good = writeEventXml(std::vector{first, second});
    // Only the first match is replaced. A missing pattern yields "not found", which the test
    // rejects, so a pattern that stops matching cannot pass a document through unchanged.
    const auto changed = [&good](const char* from, const char* to) {
        QByteArray copy = good;
        const qsizetype at = copy.indexOf(from);
        return at < 0 ? QByteArray("not found") : copy.replace(at, qstrlen(from), to);
    };
    QTest::newRow("not XML") << QByteArray("ID;Title\n1;Fogorvos\n");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("foreign XML") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>");
    // Two thirds of the bytes cuts the document inside the event data.
    QTest::newRow("truncated") << good.left(good.size() * 2 / 3);
    QTest::newRow("truncated before the last end tag") << good.left(good.lastIndexOf("</"));
    QTest::newRow("unknown version") << changed("version=\"1\"", "version=\"2\"");
    QTest::newRow("field missing") << changed("<Field name=\"Source\" type=\"integer\"/>", "");
    QTest::newRow("field of another type")
        << changed("name=\"Repeat\" type=\"integer\"", "name=\"Repeat\" type=\"string\"");
    QTest::newRow("field of another size") << changed("size=\"30\"", "size=\"31\"");
    QTest::newRow("event without a field") << changed(" Source=\"0\"", "");
    QTest::newRow("event with an unknown field") << changed(" Source=\"0\"", " Colour=\"0\"");
    QTest::newRow("impossible date") << changed("Date=\"2026-05-04\"", "Date=\"2026-02-30\"");
    QTest::newRow("date in another form") << changed("Date=\"2026-05-04\"", "Date=\"2026.05.04\"");
    QTest::newRow("empty date") << changed("Date=\"2026-05-04\"", "Date=\"\"");
    QTest::newRow("impossible time") << changed("Time=\"10:00:00\"", "Time=\"24:00:00\"");
    // 2147483648 is one past the largest 32-bit signed integer.
    QTest::newRow("integer too large") << changed("Source=\"0\"", "Source=\"2147483648\"");
    QTest::newRow("integer with a sign") << changed("Source=\"0\"", "Source=\"+1\"");
    QTest::newRow("boolean spelt otherwise") << changed("Last=\"false\"", "Last=\"no\"");
    QTest::newRow("lead hours out of range")
        << changed("ShowTimeHour=\"0\"", "ShowTimeHour=\"24\"");
    QTest::newRow("title too long")
        << changed("Title=\"új\"", "Title=\"" + QByteArray(1025, 'x') + "\"");
    // The second event takes ID 1, which the first event already holds.
    QTest::newRow("ID twice") << changed("ID=\"2\"", "ID=\"1\"");
    QTest::newRow("ID zero") << changed("ID=\"2\"", "ID=\"0\"");
    QTest::newRow("ID beyond 32 bits") << changed("ID=\"2\"", "ID=\"2147483648\"");
    // IDs are refused past 32 bits even though they are stored as qint64.
    QTest::newRow("ID at the 64-bit limit") << changed("ID=\"2\"", "ID=\"9223372036854775807\"");
    QTest::newRow("repeat kind too large") << changed("Repeat=\"0\"", "Repeat=\"99\"");
    QTest::newRow("repeat kind below 0") << changed("Repeat=\"0\"", "Repeat=\"-1\"");
    QTest::newRow("text between events") << changed("<Events>", "<Events>szöveg");
    QTest::newRow("another element") << changed("<Events>", "<Events><Note/>");
    // A document type declaration is refused even though the entity it defines is never used.
    QTest::newRow("document type declaration")
        << changed("<EventTable", "<!DOCTYPE EventTable [<!ENTITY x \"y\">]><EventTable");
    QTest::newRow("second root") << good + "<EventTable version=\"1\"/>";
}

// The open table must still show only the kept event after the exception. The file must also be
// byte-identical once the table is closed.
void XmlExportTest::refusedFileLeavesTheEventsUnchanged() {
    QFETCH(QByteArray, document);
    QVERIFY(document != "not found");
    const EventRecord kept = withId(sampleRecord(QStringLiteral("megmarad")), 9);
    EventTable::createFile(databasePath(), {kept});
    const QByteArray before = fileBytes(databasePath());
    writeXml(document);

    EventTable table;
    table.open(databasePath());
    QVERIFY_THROWS_EXCEPTION(EventXmlError, importEvents(table, xmlPath()));
    QCOMPARE(recordsOf(table), std::vector{kept});
    table.close();
    QCOMPARE(fileBytes(databasePath()), before);
}

// Character 1 cannot appear in XML 1.0, even as a character reference, so the export throws
// EventXmlError and the earlier export.xml keeps its bytes.
void XmlExportTest::failedExportLeavesAnExistingFile() {
    EventTable::createFile(databasePath(),
                           {withId(sampleRecord(QStringLiteral("vezérlő\x01karakter")), 1)});
    EventTable table;
    table.open(databasePath());
    writeXml("régi export");
    QVERIFY_THROWS_EXCEPTION(EventXmlError, exportEvents(table, xmlPath()));
    QCOMPARE(fileBytes(xmlPath()), QByteArray("régi export"));
    // A target inside a missing folder gives std::runtime_error instead.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             exportEvents(table, folder->filePath("nincs/export.xml")));
}

// Without a database the command returns 1 and names the target path in its message. It creates
// neither the export nor the database.
void XmlExportTest::exportCommand() {
    MessageRecorder messages;
    const QString missing = folder->filePath(QStringLiteral("x.xml"));
    QCOMPARE(exportDatabaseCommand(databasePath(), missing), 1);
    QCOMPARE(messages.texts(),
             QStringList{"Nem sikerült az adatbázis exportálása (" + missing + ")"});
    QVERIFY(!QFile::exists(missing));
    QVERIFY(!QFile::exists(databasePath()));

    const EventRecord record = withId(sampleRecord(), 3);
    EventTable::createFile(databasePath(), {record});
    // Another EventTable holds the database open during the export, and the export still succeeds.
    EventTable running; // the program holds the database open meanwhile
    running.open(databasePath());
    QCOMPARE(exportDatabaseCommand(databasePath(), xmlPath()), 0);
    QCOMPARE(readEventXml(fileBytes(xmlPath())), std::vector{record});
}

// Each largest record has a 1024-character title of mostly two-byte letters, so two records cannot
// fit in 4096 bytes. The export fails, export.xml is unchanged, and the listing, hidden files
// included, shows no leftover temporary file.
void XmlExportTest::exportCommandOnAFullDiskKeepsTheOldFile() {
    EventTable::createFile(databasePath(), {largest(1), largest(2)});
    writeXml("régi export");
    const int exitCode = runWithFileSizeLimit(4096, [this] {
        MessageRecorder quiet;
        return exportDatabaseCommand(databasePath(), xmlPath());
    });
    QCOMPARE(exitCode, 1);
    QCOMPARE(fileBytes(xmlPath()), QByteArray("régi export"));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"database.dat", "export.xml"}));

    MessageRecorder messages;
    // Writing to /dev/full fails with a message giving the path and the system's error text.
    QCOMPARE(exportDatabaseCommand(databasePath(), QStringLiteral("/dev/full")), 1);
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(messages.texts().first(),
             "Nem sikerült az adatbázis exportálása (/dev/full: No space left on device)");
}

void XmlExportTest::exportOntoTheDatabaseIsRefused_data() {
    QTest::addColumn<QString>("target"); // "soft" and "hard" make a link of that name
    QTest::newRow("the database itself") << "database.dat";
    // %1 becomes the temporary folder's own name, so the path leaves the folder and comes back
    // into it.
    QTest::newRow("by a longer path") << "./../%1/database.dat";
    QTest::newRow("through a symbolic link") << "soft";
    QTest::newRow("through a hard link") << "hard";
}

void XmlExportTest::exportOntoTheDatabaseIsRefused() {
    QFETCH(QString, target);
    const EventRecord record = withId(sampleRecord(), 1);
    EventTable::createFile(databasePath(), {record});
    const QByteArray before = fileBytes(databasePath());
    if (target.contains(u'%'))
        target = target.arg(QFileInfo(folder->path()).fileName());
    const QString path = folder->filePath(target);
    if (target == u"soft")
        QVERIFY(QFile::link(databasePath(), path));
    else if (target == u"hard")
        QCOMPARE(::link(QFile::encodeName(databasePath()).constData(),
                        QFile::encodeName(path).constData()),
                 0);

    MessageRecorder messages;
    // In every case the command returns 1 with exactly one message naming the given path. The
    // database is untouched and opens with its one record.
    QCOMPARE(exportDatabaseCommand(databasePath(), path), 1);
    QCOMPARE(messages.texts(),
             QStringList{"Az exportált file nem lehet maga az eseményadatbázis! (" + path + ")"});
    QCOMPARE(fileBytes(databasePath()), before);
    EventTable table;
    table.open(databasePath());
    QCOMPARE(recordsOf(table), std::vector{record});
}

// The first import creates the database. The second import replaces event 5 with event 8 and does
// not add to it, and neither import prints anything.
void XmlExportTest::importCommandReplacesTheEvents() {
    const EventRecord record = largest(5);
    writeXml(writeEventXml(std::vector{record}));
    MessageRecorder messages;
    // Without a database the import creates one holding the file's events.
    QCOMPARE(importDatabaseCommand(databasePath(), xmlPath(), false), 0);
    EventTable table;
    table.open(databasePath());
    QCOMPARE(recordsOf(table), std::vector{record});
    table.close();

    const EventRecord other = smallest(8);
    writeXml(writeEventXml(std::vector{other}));
    QCOMPARE(importDatabaseCommand(databasePath(), xmlPath(), false), 0);
    table.open(databasePath());
    QCOMPARE(recordsOf(table), std::vector{other});
    QVERIFY(messages.messages.isEmpty());
}

void XmlExportTest::importCommandRefusesWhileTheProgramRuns() {
    const EventRecord record = withId(sampleRecord(), 1);
    EventTable::createFile(databasePath(), {record});
    const QByteArray before = fileBytes(databasePath());
    const EventRecord other = largest(2);
    writeXml(writeEventXml(std::vector{other}));
    MessageRecorder messages;
    // With the third argument true the import returns 1 with one message, and the database keeps
    // its bytes.
    QCOMPARE(importDatabaseCommand(databasePath(), xmlPath(), true), 1);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().first().startsWith("Nem sikerült beimportálni az adatbázist! ("));
    QCOMPARE(fileBytes(databasePath()), before);
}

// The document stops after <Fields>, so with no database the import fails and creates none.
void XmlExportTest::importCommandWithABadFileChangesNothing() {
    MessageRecorder messages;
    writeXml("<EventTable version=\"1\"><Fields>");
    QCOMPARE(importDatabaseCommand(databasePath(), xmlPath(), false), 1);
    QVERIFY(!QFile::exists(databasePath()));

    const EventRecord record = withId(sampleRecord(), 1);
    EventTable::createFile(databasePath(), {record});
    const QByteArray before = fileBytes(databasePath());
    // The other two imports use a missing file, then the same broken document, each against an
    // existing database.
    QCOMPARE(importDatabaseCommand(databasePath(), folder->filePath("nincs.xml"), false), 1);
    QCOMPARE(importDatabaseCommand(databasePath(), xmlPath(), false), 1);
    // Each refusal says why: the file that cannot be read, or where the
    // document breaks off.
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), 3);
    for (const QString& text : texts)
        QVERIFY2(text.startsWith(QStringLiteral("Nem sikerült beimportálni az adatbázist! (")),
                 qPrintable(text));
    QVERIFY(texts[0].contains(QStringLiteral("line 1: ")));
    QVERIFY(texts[1].contains(QStringLiteral("nincs.xml")));
    QCOMPARE(fileBytes(databasePath()), before);
}

QTEST_GUILESS_MAIN(XmlExportTest)
#include "tst_xml_export.moc"
