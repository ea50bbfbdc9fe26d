/*
 * Tests FilterExpression, which parses text filters such as [Category] = 'x' combined with and, or
 * and not, and matches them against a record. One fixture record is checked against data rows of
 * expressions that must accept or reject it. A second table lists expressions whose construction
 * must throw FilterSyntaxError, including nesting and chains far longer than the accepted rows.
 * Date values are read in the format set by applyRegionalFormats, so cleanup restores the default
 * RegionalFormats after each test; without that, the regional change in one test would reach the
 * others.
 */
#include "settings/regional_formats.h"
#include "store/event_fixtures.h"
#include "store/filter_expression.h"

#include <QTest>

class FilterExpressionTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void matches_data();
    void matches();
    void refuses_data();
    void refuses();
    void datesFollowTheRegionalFormat();
};

namespace {

// The fixture is dated 2006-11-05 18:30 with ID 5 and repeat 5. Its category holds an apostrophe
// for the doubled-quote rows, and its title holds accented letters for the case rows.
EventRecord filterFixture() {
    EventRecord record =
        sampleRecord(QStringLiteral("Anna születésnapja"), QDate(2006, 11, 5), QTime(18, 30));
    record.id = 5;
    record.category = QStringLiteral("Kert's");
    record.repeat = 5;
    return record;
}

} // namespace

void FilterExpressionTest::cleanup() {
    applyRegionalFormats(RegionalFormats());
}

void FilterExpressionTest::matches_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("matches");
    // An empty expression builds a filter that matches any record.
    QTest::newRow("empty accepts all") << "" << true;
    QTest::newRow("bare ID") << "ID = 5" << true;
    QTest::newRow("bare ID, other") << "ID = 6" << false;
    // Inside a quoted value a quote is written twice, so 'Kert''s' reads as Kert's; the
    // single-quote form is in refuses_data.
    QTest::newRow("quote written twice") << "([Category] = 'Kert''s')" << true;
    QTest::newRow("text without regard to case") << "[category] = 'KERT''S'" << true;
    QTest::newRow("accented letters without regard to case")
        << "[Title] = 'ANNA SZÜLETÉSNAPJA'" << true;
    QTest::newRow("category code") << "([Category] = '0')" << false;
    // Both date bounds are inclusive: the fixture's day 2006.11.05 matches as the start and as the
    // end, while a start one day later excludes it. The dotted year-first form is accepted under
    // the default regional formats.
    QTest::newRow("date range, inclusive start")
        << "([Date] >= '2006.11.05' and [Date] <= '2007.10.31')" << true;
    QTest::newRow("date range, inclusive end")
        << "([Date] >= '2006.10.31' and [Date] <= '2006.11.05')" << true;
    QTest::newRow("date range, outside")
        << "([Date] >= '2006.11.06' and [Date] <= '2007.10.31')" << false;
    // A separator after the day is accepted, so 2006.11.05. equals 2006.11.05.
    QTest::newRow("date with trailing separator") << "[Date] = '2006.11.05.'" << true;
    QTest::newRow("category and date as the editor builds them")
        << "([Category] = 'Kert''s') And ([Date] >= '2006.10.31' and [Date] <= '2007.10.31')"
        << true;
    QTest::newRow("or") << "[Repeat] = 0 or [Repeat] = 5" << true;
    QTest::newRow("not") << "not ([Repeat] = 5)" << false;
    // This reads as (ID = 1 and ID = 2) or ID = 5, which is true. If or bound closer, it would be
    // ID = 1 and (ID = 2 or ID = 5), which is false.
    QTest::newRow("and binds closer than or") << "ID = 1 and ID = 2 or ID = 5" << true;
    // A value may come first. This reads as Date before 2006.11.06, true for the fixture's
    // 2006.11.05.
    QTest::newRow("value on the left") << "'2006.11.06' > [Date]" << true;
    QTest::newRow("time") << "[Time] >= '18:30'" << true;
    QTest::newRow("not equal") << "[Repeat] <> 5" << false;
    QTest::newRow("boolean") << "[Important] = 'true'" << true;
    // 50 nested parentheses, 50 nots and a chain of 500 ands are all accepted; the refused rows
    // use 100000.
    QTest::newRow("nested parentheses within the limit")
        << QString(50, u'(') + "ID = 5" + QString(50, u')') << true;
    QTest::newRow("not within the limit") << QStringLiteral("not ").repeated(50) + "ID = 5" << true;
    QTest::newRow("long chain within the limit")
        << QStringLiteral("ID = 5 and ").repeated(500) + "ID = 5" << true;
}

void FilterExpressionTest::matches() {
    QFETCH(QString, expression);
    QFETCH(bool, matches);
    QCOMPARE(FilterExpression(expression).matches(filterFixture()), matches);
}

void FilterExpressionTest::refuses_data() {
    QTest::addColumn<QString>("expression");
    QTest::newRow("quote not written twice") << "([Category] = 'Kert's')";
    QTest::newRow("unclosed text") << "[Category] = 'Kert";
    QTest::newRow("unknown field") << "[Colour] = 'red'";
    QTest::newRow("missing parenthesis") << "([Category] = '0'";
    QTest::newRow("no operator") << "[Category] '0'";
    // Each comparison needs exactly one field and one value, so two values or two fields are
    // refused.
    QTest::newRow("two values") << "'a' = 'b'";
    QTest::newRow("two fields") << "[Date] = [OriginalDate]";
    QTest::newRow("not a date") << "[Date] >= '2006-13-45'";
    QTest::newRow("date as a number") << "[Date] = 2006";
    QTest::newRow("text for a number") << "ID = 'five'";
    QTest::newRow("dangling and") << "ID = 5 and";
    QTest::newRow("unknown operator") << "ID == 5";
    // FilterSyntaxError is expected for nesting 100000 deep, for 100000 unclosed parentheses, and
    // for a 100000-long chain of ors.
    QTest::newRow("100000 nested parentheses")
        << QString(100000, u'(') + "ID = 5" + QString(100000, u')');
    QTest::newRow("100000 unclosed parentheses") << QString(100000, u'(');
    QTest::newRow("100000 nots") << QStringLiteral("not ").repeated(100000) + "ID = 5";
    QTest::newRow("chain of 100000 ors")
        << QStringLiteral("ID = 5 or ").repeated(100000) + "ID = 5";
}

void FilterExpressionTest::refuses() {
    QFETCH(QString, expression);
    // Building the filter is what throws; matches is never reached.
    QVERIFY_THROWS_EXCEPTION(FilterSyntaxError, FilterExpression{expression});
}

void FilterExpressionTest::datesFollowTheRegionalFormat() {
    RegionalFormats formats;
    // With '/' and day-first order, '05/11/2006' is 5 November 2006, the fixture's day, and the
    // dotted default form is then refused.
    formats.dateSeparator = u'/';
    formats.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    applyRegionalFormats(formats);
    QVERIFY(FilterExpression("[Date] = '05/11/2006'").matches(filterFixture()));
    QVERIFY_THROWS_EXCEPTION(FilterSyntaxError, FilterExpression("[Date] = '2006.11.05'"));
}

QTEST_GUILESS_MAIN(FilterExpressionTest)
#include "tst_filter_expression.moc"
