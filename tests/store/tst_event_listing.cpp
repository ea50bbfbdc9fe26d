/*
 * Tests the listing of events: expandTitleForList turns a stored title into one display line for a
 * fixed event date, time and user name. listEventsCommand and listEvents write one tab-separated
 * line per record into a QString through a QTextStream. Each listing case builds its database with
 * EventTable::createFile in a temporary folder and, where a user name is needed, writes a
 * settings.ini beside it.
 */
#include "store/event_database.h"
#include "store/event_fixtures.h"
#include "store/event_listing.h"
#include "store/title_display.h"
#include "support/message_recorder.h"

#include <QTemporaryDir>
#include <QTest>

class EventListingTest : public QObject {
    Q_OBJECT

private slots:
    void titleForList_data();
    void titleForList();
    void listingIsInDateTimeTitleOrderOneLineEach();
    void listingLeavesTheViewAsItWas();
    void listingWithoutADatabaseFails();
};

void EventListingTest::titleForList_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("shown");
    // Each tag becomes one space, so "<B>" and "</B>" add the spaces at both ends of the result.
    QTest::newRow("markup becomes spaces") << "<B>Szia $USERNAME</B>"
                                           << "Anna"
                                           << " Szia Anna ";
    QTest::newRow("line breaks markup") << "Egy<BR><BR>kettő"
                                        << ""
                                        << "Egy  kettő";
    // With a '>' before the first '<', the markup step leaves the whole title unchanged, tags
    // included.
    QTest::newRow("> before < stops the markup step") << "a > b <B>c</B>"
                                                      << ""
                                                      << "a > b <B>c</B>";
    QTest::newRow("no date header or greeting tokens") << "$NSG$NSDFogorvos$NSD"
                                                       << ""
                                                       << "Fogorvos";
    // Tokens take the event's own date and time, 5 March 2007 9:05; the minute is printed as 5
    // with no leading zero.
    QTest::newRow("event's own date, month by name") << "$YEAR. $MONTH $DAY. $HOUR:$MINUTE"
                                                     << ""
                                                     << "2007. Március 5. 9:5";
    QTest::newRow("lower-case token stays") << "$year"
                                            << ""
                                            << "$year";
    // The user name is put in once, and the tokens it holds are not expanded again.
    QTest::newRow("a user name holding a token ends") << "$USERNAME"
                                                      << "$USERNAME$YEAR"
                                                      << "$USERNAME$YEAR";
}

void EventListingTest::titleForList() {
    QFETCH(QString, title);
    QFETCH(QString, userName);
    QFETCH(QString, shown);
    QCOMPARE(expandTitleForList(title, QDate(2007, 3, 5), QTime(9, 5), userName), shown);
}

namespace {

// Starts from sampleRecord with the given title, date and time, then sets the id, category and
// repeat that the listing columns show.
EventRecord stored(qint64 id, const QString& title, const QDate& date, const QTime& time,
                   const QString& category, int repeat) {
    EventRecord record = sampleRecord(title, date, time);
    record.id = id;
    record.category = category;
    record.repeat = repeat;
    return record;
}

} // namespace

// Ids 1 and 2 tie on date and time, so the title puts id 2 first. Category codes 5 and 7 are shown
// by name while "Kert" is shown as stored, and repeats 0, 3 and 5 are shown by name.
void EventListingTest::listingIsInDateTimeTitleOrderOneLineEach() {
    QTemporaryDir folder;
    EventTable::createFile(
        databaseFilePath(folder.path()),
        {stored(1, "b\r\nmásodik sor\r\n", QDate(2026, 5, 4), QTime(9, 0), "Kert", 3),
         stored(2, "<B>$USERNAME</B> napja", QDate(2026, 5, 4), QTime(9, 0), "7", 5),
         stored(3, "korábbi", QDate(2026, 5, 3), QTime(23, 0), "5", 0)});
    QFile settings(folder.filePath("settings.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // The [ORDER] Name key supplies the user name that replaces $USERNAME in id 2's title.
    settings.write("[ORDER]\nName=Anna\n");
    settings.close();

    QString output;
    QTextStream out(&output);
    QCOMPARE(listEventsCommand(folder.path(), out), 0);
    // The hour is not zero-padded (9:00:00), and the CR LF pairs of id 1's title end as one space
    // inside with nothing at the end.
    QCOMPARE(output, QStringLiteral("2026.05.03\t23:00:00\tÜnnep\tSoha\tkorábbi\n"
                                    "2026.05.04\t9:00:00\tSzületésnap\tÉvente\t Anna  napja\n"
                                    "2026.05.04\t9:00:00\tKert\tHetente\tb második sor\n"));
}

void EventListingTest::listingLeavesTheViewAsItWas() {
    QTemporaryDir folder;
    const QString path = databaseFilePath(folder.path());
    EventTable::createFile(path, {stored(1, "b", QDate(2026, 1, 1), QTime(9, 0), "1", 0),
                                  stored(2, "a", QDate(2026, 1, 2), QTime(9, 0), "1", 0)});
    EventTable table;
    table.open(path);
    // The table is filtered to one record before listing.
    table.setFilter(QStringLiteral("ID = 2"));
    table.setFiltered(true);
    QString output;
    QTextStream out(&output);
    listEvents(table, {}, out);
    // Two lines are written although the view shows one record, so listEvents lists all records,
    // not the filtered view.
    QCOMPARE(output.count(u'\n'), 2);
    // Afterwards the filter is still on, no sort fields remain and one record is visible, so the
    // caller's view is left as it was.
    QVERIFY(table.isFiltered());
    QCOMPARE(table.sortFields(), QString());
    QCOMPARE(table.recordCount(), 1);
}

void EventListingTest::listingWithoutADatabaseFails() {
    QTemporaryDir folder;
    MessageRecorder messages;
    QString output;
    QTextStream out(&output);
    // With no database file the command returns 1, writes nothing, records one message naming the
    // path, and creates no file.
    QCOMPARE(listEventsCommand(folder.path(), out), 1);
    QVERIFY(output.isEmpty());
    QCOMPARE(messages.texts(), QStringList{"Nem sikerült megnyitni az adatbázist! (" +
                                           databaseFilePath(folder.path()) + ")"});
    QVERIFY(!QFile::exists(databaseFilePath(folder.path())));
}

QTEST_GUILESS_MAIN(EventListingTest)
#include "tst_event_listing.moc"
