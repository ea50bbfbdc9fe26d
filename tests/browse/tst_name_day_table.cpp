/*
 * Tests the name-day table: parsing single lines of a month, a day and tab-separated names,
 * merging lines that repeat a date, listing every name in Hungarian order, turning a date into
 * text and back, and finding a date's next occurrence. It also tests loading a list file written
 * in code page 1250 and checks that the shipped list names someone on every day of a leap year.
 * Each test builds its own table, so no state passes between them.
 */
#include "browse/name_day_table.h"
#include "settings/text_encoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class NameDayTableTest : public QObject {
    Q_OBJECT

private slots:
    void oneLine_data();
    void oneLine();
    void fiveNamesADayAtMost();
    void badLinesLeaveTheOthers();
    void namesInHungarianOrder();
    void nextNameDay_data();
    void nextNameDay();
    void readsCodePage1250();
    void missingFile();
    void shippedListIsWellFormed();
};

// Each row gives a line, whether addLine accepts it and, when it does, the month, day and names
// that must come back; rejected rows carry zeros that are never read.
void NameDayTableTest::oneLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QStringList>("names");

    // The name is 3 × 10 + 5 = 35 characters, so the accepted row expects only its first 30.
    const QString thirtyFive = QStringLiteral("Abcdefghij").repeated(3) + QStringLiteral("Klmno");
    QTest::newRow("three names") << "03. 15.\tKristóf\tAnna\tBéla" << true << 3 << 15
                                 << QStringList{"Kristóf", "Anna", "Béla"};
    QTest::newRow("no leading zeros") << "3. 5.\tAnna" << true << 3 << 5 << QStringList{"Anna"};
    QTest::newRow("no blank between") << "10.03.\tAnna" << true << 10 << 3 << QStringList{"Anna"};
    // A trailing tab must not produce an empty name.
    QTest::newRow("ends with a tab") << "01. 02.\tÁbel\t" << true << 1 << 2 << QStringList{"Ábel"};
    QTest::newRow("name with a blank")
        << "01. 02.\tMária Magdolna" << true << 1 << 2 << QStringList{"Mária Magdolna"};
    // 29 February is accepted and 30 February is refused, so February is checked against its
    // leap-year length.
    QTest::newRow("29 February") << "02. 29.\tElemér" << true << 2 << 29 << QStringList{"Elemér"};
    QTest::newRow("name cut to 30")
        << "01. 02.\t" + thirtyFive << true << 1 << 2 << QStringList{thirtyFive.left(30)};
    QTest::newRow("empty line") << "" << false << 0 << 0 << QStringList{};
    QTest::newRow("no tab") << "01. 02. Ábel" << false << 0 << 0 << QStringList{};
    QTest::newRow("one dot") << "01 02.\tÁbel" << false << 0 << 0 << QStringList{};
    QTest::newRow("not numbers") << "ab. cd.\tÁbel" << false << 0 << 0 << QStringList{};
    QTest::newRow("month 13") << "13. 01.\tÁbel" << false << 0 << 0 << QStringList{};
    QTest::newRow("day 32") << "01. 32.\tÁbel" << false << 0 << 0 << QStringList{};
    QTest::newRow("30 February") << "02. 30.\tÁbel" << false << 0 << 0 << QStringList{};
    QTest::newRow("day 0") << "01. 00.\tÁbel" << false << 0 << 0 << QStringList{};
    // Tabs with nothing between them give no names, and a date without names is refused.
    QTest::newRow("no names") << "01. 02.\t\t" << false << 0 << 0 << QStringList{};
}

void NameDayTableTest::oneLine() {
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QStringList, names);

    NameDayTable table;
    QCOMPARE(table.addLine(line), accepted);
    // isEmpty shows whether this one line went in, so a refused line must leave nothing behind in
    // the table.
    QCOMPARE(table.isEmpty(), !accepted);
    if (accepted)
        QCOMPARE(table.names(month, day), names);
}

void NameDayTableTest::fiveNamesADayAtMost() {
    NameDayTable table;
    // The second line repeats C and adds D, E and F, but only A to E are kept: the repeated C is
    // stored once, and F would be a sixth distinct name for the day.
    table.addText(QStringLiteral("05. 01.\tA\tB\tC\n05. 01.\tC\tD\tE\tF\n"));
    QCOMPARE(table.names(5, 1), (QStringList{"A", "B", "C", "D", "E"}));
}

void NameDayTableTest::badLinesLeaveTheOthers() {
    NameDayTable table;
    // A byte order mark starts the text and lines end in CR LF. addText returns 3 for the blank
    // line, month 13 and "garbage", so blank lines count as refused but the empty piece after the
    // last line break does not. The mark must not spoil the first line.
    const QString text = QStringLiteral("\xFEFF"
                                        "01. 01.\tFruzsina\tÁlmos\r\n"
                                        "\r\n"
                                        "13. 01.\tHiba\r\n"
                                        "garbage\r\n"
                                        "01. 02.\tÁbel\r\n");
    QCOMPARE(table.addText(text), 3);
    QCOMPARE(table.names(1, 1), (QStringList{"Fruzsina", "Álmos"}));
    QCOMPARE(table.names(1, 2), QStringList{"Ábel"});
    QCOMPARE(table.allNames(), (QStringList{"Ábel", "Álmos", "Fruzsina"}));
}

void NameDayTableTest::namesInHungarianOrder() {
    NameDayTable table;
    table.addLine(QStringLiteral("01. 01.\tZoltán\tCsilla\tCintia\tÖdön\tOszkár"));
    table.addLine(QStringLiteral("01. 02.\tábris\tDávid\tAdél\tCsilla"));
    // "ábris" comes before "Adél", so case is ignored. Cintia comes before Csilla because cs sorts
    // after c, and Oszkár comes before Ödön because ö follows o. Csilla is listed once, but daysOf
    // gives both of her dates in order.
    QCOMPARE(table.allNames(), (QStringList{"ábris", "Adél", "Cintia", "Csilla", "Dávid", "Oszkár",
                                            "Ödön", "Zoltán"}));
    QCOMPARE(table.daysOf(QStringLiteral("Csilla")), (QList<NameDay>{{1, 1}, {1, 2}}));
}

void NameDayTableTest::nextNameDay_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("expected");

    // Dates are written without leading zeros and without blanks, and nameDayText must reproduce
    // this text exactly. 15 March has already passed by 10 June, so its next occurrence is in the
    // following year.
    QTest::newRow("passed this year") << "3.15." << QDate(2026, 6, 10) << QDate(2027, 3, 15);
    QTest::newRow("later this year") << "7.1." << QDate(2026, 6, 10) << QDate(2026, 7, 1);
    QTest::newRow("today") << "6.10." << QDate(2026, 6, 10) << QDate(2026, 6, 10);
    // In a common year 29 February falls on 28 February. Once that has passed in 2027, the next
    // occurrence is the real 29 February of 2028.
    QTest::newRow("29 Feb in a common year") << "2.29." << QDate(2026, 1, 10) << QDate(2026, 2, 28);
    QTest::newRow("29 Feb passed, leap year next")
        << "2.29." << QDate(2027, 3, 1) << QDate(2028, 2, 29);
    QTest::newRow("29 Feb in a leap year") << "2.29." << QDate(2028, 1, 1) << QDate(2028, 2, 29);
    QTest::newRow("31 Dec, on 1 Jan") << "12.31." << QDate(2026, 1, 1) << QDate(2026, 12, 31);
}

void NameDayTableTest::nextNameDay() {
    QFETCH(QString, day);
    QFETCH(QDate, today);
    QFETCH(QDate, expected);

    const std::optional<NameDay> parsed = parseNameDayText(day);
    QVERIFY(parsed);
    QCOMPARE(nameDayText(*parsed), day);
    QCOMPARE(nextNameDayDate(*parsed, today), expected);
}

void NameDayTableTest::readsCodePage1250() {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("names.lst")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // ő and Ő exist in code page 1250 but not in Latin-1, so they only come back if the loader
    // decodes this code page.
    file.write(encodeCp1250(QStringLiteral("10. 23.\tGyöngyvér\tŐrs\tÜnige\r\n")));
    file.close();

    const std::optional<NameDayTable> table = loadNameDayFile(file.fileName());
    QVERIFY(table);
    QCOMPARE(table->names(10, 23), (QStringList{"Gyöngyvér", "Őrs", "Ünige"}));
}

void NameDayTableTest::missingFile() {
    QTemporaryDir folder;
    // A missing file gives no table at all, not an empty one.
    QVERIFY(!loadNameDayFile(folder.filePath(QStringLiteral("names.lst"))));
}

void NameDayTableTest::shippedListIsWellFormed() {
    // The path is taken from the VOMBREL_SOURCE_DIR environment variable, so this test fails when
    // that variable is unset.
    QFile file(qEnvironmentVariable("VOMBREL_SOURCE_DIR") + QStringLiteral("/resources/names.lst"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    NameDayTable table;
    // addText must refuse none of the list's lines.
    QCOMPARE(table.addText(decodeText(file.readAll())), 0);
    // 2024 is a leap year, so all 366 days are checked, 29 February among them. A failure reports
    // the day as an ISO date.
    for (QDate date(2024, 1, 1); date.year() == 2024; date = date.addDays(1))
        QVERIFY2(!table.names(date.month(), date.day()).isEmpty(),
                 qPrintable(date.toString(Qt::ISODate)));
}

QTEST_GUILESS_MAIN(NameDayTableTest)
#include "tst_name_day_table.moc"
