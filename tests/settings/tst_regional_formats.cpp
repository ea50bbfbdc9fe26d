/*
 * Runs the date and time formatting, parsing and part-of-day helpers through table-driven Qt Test
 * cases. Each *_data slot declares columns and rows, and the matching slot then runs once per row,
 * reading the row's values with QFETCH. A row uses either a default-constructed RegionalFormats,
 * whose Hungarian month, day and am/pm names the expected strings assume, or one of the two
 * builders below. Each builder fills only the fields its rows depend on. formatThenParse links the
 * two directions: text a formatter produces must parse back to the same value.
 */
#include "settings/clock_snapshot.h"
#include "settings/regional_formats.h"

#include <QTest>

namespace {

// Sets '-' as the date separator, a year-first short date, a 12-hour long time and AM/PM markers,
// so rows that pick English formats can show these fields overriding the defaults.
RegionalFormats englishFormats() {
    RegionalFormats formats;
    formats.dateSeparator = u'-';
    formats.shortDateFormat = QStringLiteral("yyyy-mm-dd");
    formats.longTimeFormat = QStringLiteral("h:mm:ss am/pm");
    formats.timeAmString = QStringLiteral("AM");
    formats.timePmString = QStringLiteral("PM");
    formats.longMonthNames[0] = QStringLiteral("January");
    return formats;
}

// Sets a day-first short date with '/' separators, so parsing shows that field order comes from
// shortDateFormat rather than being fixed as year first.
RegionalFormats dayFirstFormats() {
    RegionalFormats formats;
    formats.dateSeparator = u'/';
    formats.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    return formats;
}

} // namespace

class RegionalFormatsTest : public QObject {
    Q_OBJECT

private slots:
    void format_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("expected");

        // This morning has a one-digit hour, month and day, so padded and unpadded tokens differ:
        // 'h' gives 8, 'mm' gives 03 and 'd' gives 5.
        const QDateTime morning(QDate(2007, 3, 5), QTime(8, 4, 9));
        const QDateTime evening(QDate(2026, 12, 24), QTime(23, 59, 0));
        QTest::newRow("short date") << "yyyy.mm.dd" << morning << false << "2007.03.05";
        QTest::newRow("long date") << "yyyy mmmm d." << morning << false << "2007 Március 5.";
        QTest::newRow("long time") << "h:mm:ss" << morning << false << "8:04:09";
        QTest::newRow("hh:nn") << "hh:nn" << evening << false << "23:59";
        // The '/' in the picture is replaced by the formats' dateSeparator, so with '-' the
        // picture yyyy/mm/dd prints 2026-12-24.
        QTest::newRow("separators from the formats")
            << "yyyy/mm/dd" << evening << true << "2026-12-24";
        QTest::newRow("day names") << "ddd dddd" << evening << false << "Csü Csütörtök";
        QTest::newRow("short month name")
            << "mmm" << QDateTime(QDate(2026, 9, 1), QTime()) << false << "Szep";
        // In 12-hour form 23:59 becomes 11:59, with the marker taken from timePmString.
        QTest::newRow("afternoon marker") << "h:mm am/pm" << evening << true << "11:59 PM";
        // Noon prints as 12, not 0, and takes the afternoon marker of the default formats.
        QTest::newRow("noon in 12 hours")
            << "h am/pm" << QDateTime(QDate(2026, 1, 1), QTime(12, 0)) << false << "12 Du";
        // Text in single or double quotes is copied without its quotes and is not read as tokens.
        // 'mm' stays mm, "d" stays d, and only the bare d prints 5.
        QTest::newRow("quoted text is copied") << "'mm'\"d\" d" << morning << false << "mmd 5";
        // yy keeps the last two digits of 2007, and single m and d drop leading zeros.
        QTest::newRow("two-digit year") << "yy.m.d" << morning << false << "07.3.5";
    }

    void format() {
        QFETCH(QString, picture);
        QFETCH(QDateTime, moment);
        QFETCH(bool, english);
        QFETCH(QString, expected);
        QCOMPARE(formatDateTime(picture, moment.date(), moment.time(),
                                english ? englishFormats() : RegionalFormats()),
                 expected);
    }

    // Formats come from language files; one that names itself (or another
    // that names it back) unfolds once instead of without end.
    void formatsNamingFormats_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");

        // ddddd expands to shortDateFormat. The ddddd nested inside that expansion prints nothing,
        // leaving 2026.12.24 and the trailing blank.
        QTest::newRow("short date naming itself") << "ddddd"
                                                  << "2026.12.24 ";
        QTest::newRow("long date naming itself") << "dddddd"
                                                 << " 24";
        // tt expands to longTimeFormat 'hh:nn tt t'. Inside that expansion both tt and t print
        // nothing, so 23:59 is followed only by the two blanks.
        QTest::newRow("long time naming both times") << "tt"
                                                     << "23:59  ";
        // t expands to shortTimeFormat 'tt h'. The nested tt prints nothing, so only the blank and
        // hour 23 remain.
        QTest::newRow("short time naming the long one") << "t"
                                                        << " 23";
    }

    void formatsNamingFormats() {
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        RegionalFormats formats;
        formats.shortDateFormat = QStringLiteral("yyyy.mm.dd ddddd");
        formats.longDateFormat = QStringLiteral("dddddd d");
        formats.longTimeFormat = QStringLiteral("hh:nn tt t");
        formats.shortTimeFormat = QStringLiteral("tt h");
        QCOMPARE(formatDateTime(picture, QDate(2026, 12, 24), QTime(23, 59), formats), expected);
    }

    void parseDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("formats"); // 0 Hungarian, 1 English, 2 day first
        QTest::addColumn<QDate>("expected");

        QTest::newRow("plain") << "1980.01.01" << 0 << QDate(1980, 1, 1);
        // A separator after the last part is accepted, and the next row shows surrounding blanks
        // are accepted too.
        QTest::newRow("trailing separator") << "1980.01.01." << 0 << QDate(1980, 1, 1);
        QTest::newRow("blanks around") << "  2008.2.29 " << 0 << QDate(2008, 2, 29);
        // Text that splits into three numbers but names no real date is rejected, because 2007 is
        // not a leap year.
        QTest::newRow("29 February of a common year") << "2007.02.29" << 0 << QDate();
        QTest::newRow("month 13") << "2007.13.01" << 0 << QDate();
        // Blanks in place of a part make the text unreadable; they are not read as a default.
        QTest::newRow("blank month places") << "1980.  .01." << 0 << QDate();
        QTest::newRow("two parts") << "1980.01" << 0 << QDate();
        QTest::newRow("a word") << "tegnap" << 0 << QDate();
        QTest::newRow("empty") << "" << 0 << QDate();
        QTest::newRow("english") << "2026-12-24" << 1 << QDate(2026, 12, 24);
        // Only the chosen formats' separator is accepted, so '.' is rejected when the formats use
        // '-'.
        QTest::newRow("foreign separator") << "2026.12.24" << 1 << QDate();
        QTest::newRow("day first") << "24/12/2026" << 2 << QDate(2026, 12, 24);
    }

    void parseDates() {
        QFETCH(QString, text);
        QFETCH(int, formats);
        QFETCH(QDate, expected);
        const RegionalFormats chosen = formats == 0   ? RegionalFormats()
                                       : formats == 1 ? englishFormats()
                                                      : dayFirstFormats();
        // value_or turns a rejected text into an invalid QDate, so failing rows compare against
        // QDate().
        QCOMPARE(parseDate(text, chosen).value_or(QDate()), expected);
    }

    void parseTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected");

        QTest::newRow("hours and minutes") << "12:00" << QTime(12, 0);
        QTest::newRow("with seconds") << "8:04:09" << QTime(8, 4, 9);
        // The afternoon marker adds 12 hours to 11:30. In the next row the morning marker turns
        // hour 12 into 0.
        QTest::newRow("after noon marker") << "11:30 Du" << QTime(23, 30);
        QTest::newRow("midnight in 12 hours") << "12:05 De" << QTime(0, 5);
        QTest::newRow("hour 24") << "24:00" << QTime();
        QTest::newRow("minute 60") << "10:60" << QTime();
        QTest::newRow("only hours") << "10" << QTime();
        QTest::newRow("a word") << "dél" << QTime();
    }

    void parseTimes() {
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        // parseTime is called here without formats, so these rows rely on the default markers Du
        // and De.
        QCOMPARE(parseTime(text).value_or(QTime()), expected);
    }

    void formatThenParse() {
        // 29 February exists only in leap years, so any swapped field or lost day would fail to
        // read back.
        const QDate date(2024, 2, 29);
        for (const RegionalFormats& formats :
             {RegionalFormats(), englishFormats(), dayFirstFormats()})
            QCOMPARE(parseDate(formatShortDate(date, formats), formats).value_or(QDate()), date);
        const QTime time(23, 5, 7);
        // The English form sends 23:05:07 through the PM marker, and the default form keeps it in
        // 24 hours.
        for (const RegionalFormats& formats : {RegionalFormats(), englishFormats()})
            QCOMPARE(parseTime(formatLongTime(time, formats), formats).value_or(QTime()), time);
    }

    void partOfDayBoundaries_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("expected");

        // Rows sit on each side of every boundary: night through 3, morning 4 to 9, daytime 10 to
        // 16, evening 17 to 22, and night again from 23.
        QTest::newRow("00") << 0 << int(PartOfDay::Night);
        QTest::newRow("02") << 2 << int(PartOfDay::Night);
        QTest::newRow("03") << 3 << int(PartOfDay::Night);
        QTest::newRow("04") << 4 << int(PartOfDay::Morning);
        QTest::newRow("09") << 9 << int(PartOfDay::Morning);
        QTest::newRow("10") << 10 << int(PartOfDay::Daytime);
        QTest::newRow("16") << 16 << int(PartOfDay::Daytime);
        QTest::newRow("17") << 17 << int(PartOfDay::Evening);
        QTest::newRow("22") << 22 << int(PartOfDay::Evening);
        QTest::newRow("23") << 23 << int(PartOfDay::Night);
    }

    void partOfDayBoundaries() {
        QFETCH(int, hour);
        QFETCH(int, expected);
        QCOMPARE(int(partOfDay(hour)), expected);
    }
};

// Generates main() without a GUI application. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(RegionalFormatsTest)
#include "tst_regional_formats.moc"
