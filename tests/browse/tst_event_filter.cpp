/*
 * Data-driven tests of the browse filter helpers, with no window: title search matching, building
 * the table filter expression, and parsing and printing the date range text. dateRange changes the
 * process-wide regional formats, so cleanup puts back a default RegionalFormats after every row to
 * keep a dash separator from leaking into the next one.
 */
#include "browse/event_filter.h"
#include "settings/regional_formats.h"

#include <QTest>

class EventFilterTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { applyRegionalFormats(RegionalFormats()); }

    // The search text is split on ';' and a title is accepted when any term occurs in it, ignoring
    // case, accented capitals included. Markup such as <B> stays part of the title being searched.
    // An empty search accepts everything, but a text made only of separators accepts nothing.
    void titleSearch_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("no search") << ""
                                   << "Mozi este" << true;
        QTest::newRow("letter case ignored") << "MOZI"
                                             << "Mozi este" << true;
        QTest::newRow("accented letters lowered too") << "EBÉD"
                                                      << "<B>Ebéd</B>" << true;
        QTest::newRow("first term of two") << "a;b"
                                           << "xay" << true;
        QTest::newRow("second term of two") << "a;b"
                                            << "xby" << true;
        QTest::newRow("neither term") << "a;b"
                                      << "xyz" << false;
        QTest::newRow("closing separator changes nothing") << "abc;"
                                                           << "xabcx" << true;
        QTest::newRow("empty terms match nothing") << ";;"
                                                   << "xyz" << false;
        // A text ending in '+' yields no term at all, so even the identical title "abc+" is
        // refused.
        QTest::newRow("text ending in + has no term") << "abc+"
                                                      << "abc+" << false;
    }
    void titleSearch() {
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(bool, accepted);
        QCOMPARE(titleSearchAccepts(search, title), accepted);
    }

    // Arguments are the chosen category, the any-category label, the built-in names, the tick and
    // the two dates. The date clause appears only when ticked, and the category clause only when a
    // category other than the label is chosen. With both present they are joined by " and ".
    void filterExpression_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("expression");

        QTest::newRow("any category, ticked")
            << "Mindegy" << true << "([Date] >= '2006.10.31' and [Date] <= '2007.10.31')";
        QTest::newRow("built-in category")
            << "Család" << true
            << "([Category] = '0') and ([Date] >= '2006.10.31' and [Date] <= '2007.10.31')";
        QTest::newRow("quote doubled") << "Anna's" << false << "([Category] = 'Anna''s')";
    }
    void filterExpression() {
        QFETCH(QString, category);
        QFETCH(bool, ticked);
        QFETCH(QString, expression);
        // In this list "Család" comes first, and the expected expression filters it as code '0'.
        const QStringList names{"Család", "Egyéb", "Iskola",  "Munka",
                                "Névnap", "Ünnep", "Rejtett", "Születésnap"};
        QCOMPARE(eventFilterExpression(category, QStringLiteral("Mindegy"), names, ticked,
                                       QDate(2006, 10, 31), QDate(2007, 10, 31)),
                 expression);
    }

    // Rows give the date separator, the text in the form "start - end", and the expected dates;
    // the partly typed row holds the blanks a masked edit leaves, which yield no range.
    void dateRange_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("start"); // invalid: the text gives no range
        QTest::addColumn<QDate>("end");

        QTest::newRow("as shown") << "."
                                  << "2026.05.05 - 2027.05.05" << QDate(2026, 5, 5)
                                  << QDate(2027, 5, 5);
        QTest::newRow("reversed stays as typed")
            << "."
            << "2027.05.05 - 2026.05.05" << QDate(2027, 5, 5) << QDate(2026, 5, 5);
        QTest::newRow("partly typed") << "."
                                      << "2026.05.   -     .  .  " << QDate() << QDate();
        QTest::newRow("dash as date separator")
            << "-"
            << "2026-05-05 - 2027-01-31" << QDate(2026, 5, 5) << QDate(2027, 1, 31);
    }
    void dateRange() {
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        RegionalFormats formats;
        formats.dateSeparator = separator.at(0);
        // The same separator goes into both the separator and the short format, e.g. "-" gives
        // "yyyy-mm-dd".
        formats.shortDateFormat = QStringLiteral("yyyy%1mm%1dd").arg(separator);
        applyRegionalFormats(formats);
        const auto range = parseDateRange(text);
        QCOMPARE(range.has_value(), start.isValid());
        if (range) {
            QCOMPARE(range->first, start);
            QCOMPARE(range->second, end);
        }
        // Round trip only for rows with start before end: dateRangeText(end, start) must give back
        // the text, earlier date first, so the reversed row is left out.
        if (start.isValid() && start < end)
            QCOMPARE(dateRangeText(end, start), text);
    }
};

QTEST_GUILESS_MAIN(EventFilterTest)
#include "tst_event_filter.moc"
