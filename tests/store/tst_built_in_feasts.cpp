/*
 * Tests builtInFeastRecords, the feast events seeded at a given moment. The list holds fifteen
 * yearly fixed feasts dated in the seeding year, then four movable feasts, each listed one-off for
 * movableFeastYears consecutive years. Movable dates are compared with a tab-separated table of
 * test data, and texts are checked for their markup and accents. A language file set with
 * setCurrentLanguage can replace a text by its key. cleanup releases the language after every
 * slot, so an override never reaches the next one.
 */
#include "settings/language_file.h"
#include "store/built_in_feasts.h"
#include "store/occurrences.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class BuiltInFeastsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void fixedFeastsComeFirstInTheYearOfSeeding();
    void everyRecordHasTheFeastValues();
    void movableFeastsMatchTheTable_data();
    void movableFeastsMatchTheTable();
    void pentecostIs49DaysAfterEaster();
    void textsHaveTheirAccents_data();
    void textsHaveTheirAccents();
    void textsComeFromTheLanguageFile();
    void feastWindowIsItsWholeDay_data();
    void feastWindowIsItsWholeDay();
};

namespace {

// The moment is 10 December, so fixed feasts whose 2026 date has already passed, such as 1
// January, still carry the seeding year.
const QDateTime seedingMoment(QDate(2026, 12, 10), QTime(10, 15, 30));

// Year -> Easter, Pentecost, Mother's Day, Children's Day, from the table of
// independently computed dates.
QMap<int, QList<QDate>> movableDateTable() {
    // If the file cannot be opened the map is empty, and the size check of 34 then fails.
    QFile file(QFINDTESTDATA("easter_2007_2040.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<int, QList<QDate>> table;
    // Skips the header line. Each later line holds a year followed by ISO dates in the column
    // order above.
    file.readLine();
    while (!file.atEnd()) {
        const QList<QByteArray> cells = file.readLine().trimmed().split('\t');
        QList<QDate> dates;
        for (qsizetype column = 1; column < cells.size(); ++column)
            dates << QDate::fromString(QString::fromLatin1(cells[column]), Qt::ISODate);
        table.insert(cells[0].toInt(), dates);
    }
    return table;
}

} // namespace

void BuiltInFeastsTest::cleanup() {
    releaseCurrentLanguage();
}

void BuiltInFeastsTest::fixedFeastsComeFirstInTheYearOfSeeding() {
    const std::vector<EventRecord> records = builtInFeastRecords(seedingMoment);
    // 15 fixed feasts plus 4 movable feasts for 14 years each gives 71.
    QCOMPARE(int(records.size()), 71);
    const QList<QDate> fixedDates = {{2026, 1, 1},   {2026, 1, 22},  {2026, 2, 14}, {2026, 3, 8},
                                     {2026, 3, 15},  {2026, 4, 1},   {2026, 4, 22}, {2026, 6, 21},
                                     {2026, 8, 20},  {2026, 10, 23}, {2026, 11, 1}, {2026, 11, 2},
                                     {2026, 12, 24}, {2026, 12, 25}, {2026, 12, 26}};
    for (qsizetype index = 0; index < fixedDates.size(); ++index) {
        QCOMPARE(records[index].date, fixedDates[index]);
        QCOMPARE(records[index].repeat, int(RepeatKind::Years));
    }
    // Indexes 12 to 14 are 24 to 26 December, and the first and last of them share a title.
    QCOMPARE(records[12].title, records[14].title);
    QVERIFY(records[12].title.contains(QStringLiteral("Karácsony")));
    // Movable feasts are one-off records, one per year, rather than repeating records.
    for (std::size_t index = 15; index < records.size(); ++index)
        QCOMPARE(records[index].repeat, int(RepeatKind::None));
}

void BuiltInFeastsTest::everyRecordHasTheFeastValues() {
    for (const EventRecord& record : builtInFeastRecords(seedingMoment)) {
        QCOMPARE(record.id, qint64(0));
        QCOMPARE(record.category, QStringLiteral("5"));
        QCOMPARE(record.time, QTime(23, 59));
        QCOMPARE(record.originalDate, record.date);
        QCOMPARE(record.originalTime, record.time);
        QCOMPARE(record.selectedDays, QString());
        QCOMPARE(record.repeatDayNr, 0);
        QCOMPARE(record.showTimeDay, 0);
        QCOMPARE(record.showTimeHour, 23);
        QCOMPARE(record.showTimeMinute, 59);
        QVERIFY(record.important);
        QCOMPARE(record.source, 0);
        QCOMPARE(record.deleteTime, 15);
        QVERIFY(!record.last);
        // The warning date and time of every record equal the seeding moment.
        QCOMPARE(record.admonishDate, seedingMoment.date());
        QCOMPARE(record.admonishTime, seedingMoment.time());
        QVERIFY(recordProblem(record).isEmpty());
    }
}

void BuiltInFeastsTest::movableFeastsMatchTheTable_data() {
    QTest::addColumn<int>("seedingYear");
    // Every seeding year whose fourteen years the table covers.
    for (int year = 2007; year + movableFeastYears - 1 <= 2040; ++year)
        QTest::addRow("seeded in %d", year) << year;
}

void BuiltInFeastsTest::movableFeastsMatchTheTable() {
    QFETCH(int, seedingYear);
    const QMap<int, QList<QDate>> table = movableDateTable();
    QCOMPARE(table.size(), 34);
    const std::vector<EventRecord> records =
        builtInFeastRecords(QDateTime(QDate(seedingYear, 3, 1), QTime(8, 0)));
    const QStringList keys = {"Húsvét", "Pünkösd", "Anyák napja", "Gyermeknap"};
    for (int feast = 0; feast < 4; ++feast) {
        for (int offset = 0; offset < movableFeastYears; ++offset) {
            // Movable records follow the 15 fixed ones in blocks of 14 per feast, one per year
            // from the seeding year. For example, Pentecost at offset 2 sits at index 15 + 14 + 2
            // = 31.
            const EventRecord& record = records[15 + feast * movableFeastYears + offset];
            QCOMPARE(record.date, table.value(seedingYear + offset).value(feast));
            QVERIFY(record.title.contains(keys[feast]));
        }
    }
}

void BuiltInFeastsTest::pentecostIs49DaysAfterEaster() {
    // Easter 2017 falls on 16 April, and 49 days later is 4 June.
    QCOMPARE(easterSunday(2017), QDate(2017, 4, 16));
    QCOMPARE(pentecostSunday(2017), QDate(2017, 6, 4));
}

void BuiltInFeastsTest::textsHaveTheirAccents_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("Marc8") << "Marc8" << QStringList{"nőnap", "nőket", "nőismerőseikről"};
    QTest::newRow("Aprl1") << "Aprl1" << QStringList{"időjárásból"};
    QTest::newRow("Feb14") << "Feb14" << QStringList{"időkben"};
    QTest::newRow("Nov1") << "Nov1" << QStringList{"ünnepéből"};
    // The double blank is checked as written, so spacing in the text must be kept exactly.
    QTest::newRow("Aprl22") << "Aprl22" << QStringList{"figyelmet  környezetünk"};
    // Keys without a distinctive word only repeat the shared prefix check.
    for (const char* key : {"Jan1", "Jan22", "Marc15", "Jun21", "Aug20", "Okt23", "Nov2",
                            "Dec24-26", "UnleavenedBread", "Pentecost", "MothersDay", "ChildsDay"})
        QTest::newRow(key) << key << QStringList{"<B>$YEAR. "};
}

void BuiltInFeastsTest::textsHaveTheirAccents() {
    QFETCH(QString, key);
    QFETCH(QStringList, words);
    const QString text = builtInFeastText(key.toLatin1().constData());
    QVERIFY(text.startsWith(QStringLiteral("<B>$YEAR. ")));
    QVERIFY(text.contains(QStringLiteral("</B><BR><BR>")));
    QVERIFY(text.endsWith(QStringLiteral("$NSD$NSG")));
    for (const QString& word : words)
        QVERIFY2(text.contains(word), qPrintable(word));
}

void BuiltInFeastsTest::textsComeFromTheLanguageFile() {
    QTemporaryDir folder;
    QFile file(folder.filePath("test.lng"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only Jan1 is overridden in the BUILT TEXT section.
    file.write("[BUILT TEXT]\nJan1=<B>New Year</B>$NSD$NSG\n");
    file.close();
    setCurrentLanguage(file.fileName());
    const std::vector<EventRecord> records = builtInFeastRecords(seedingMoment);
    QCOMPARE(records[0].title, QStringLiteral("<B>New Year</B>$NSD$NSG"));
    // A key missing from the language file keeps its built-in text.
    QVERIFY(records[1].title.contains(QStringLiteral("Kultúra")));
}

void BuiltInFeastsTest::feastWindowIsItsWholeDay_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("due");
    // The 23:59 time marks the whole day: the warning is due from midnight through 23:59:00, and
    // not one second before or after.
    QTest::newRow("evening before") << QDate(2026, 12, 23) << QTime(23, 59, 59) << false;
    QTest::newRow("midnight") << QDate(2026, 12, 24) << QTime(0, 0) << true;
    QTest::newRow("23:59") << QDate(2026, 12, 24) << QTime(23, 59) << true;
    QTest::newRow("after 23:59") << QDate(2026, 12, 24) << QTime(23, 59, 1) << false;
}

void BuiltInFeastsTest::feastWindowIsItsWholeDay() {
    QFETCH(QDate, today);
    QFETCH(QTime, now);
    QFETCH(bool, due);
    // Index 12 is Christmas Eve, 24 December 2026.
    const EventRecord christmasEve = builtInFeastRecords(seedingMoment)[12];
    QCOMPARE(warningDue(christmasEve, today, now), due);
}

QTEST_GUILESS_MAIN(BuiltInFeastsTest)
#include "tst_built_in_feasts.moc"
