#include "ical/calendar_reading.h"

#include <QTest>

namespace {

const QTimeZone budapest("Europe/Budapest");
// Monday 7 December 2026, 12:00 in Budapest.
const QDateTime monday(QDate(2026, 12, 7), QTime(12, 0), budapest);

// An event with one changed instance, which makes the reader take it as a
// one-off at its next occurrence whatever its rule.
QByteArray changedSeries(const QByteArray& start, const QByteArray& lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
           "BEGIN:VEVENT\r\nUID:series\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:x\r\nDTSTART" +
           start + "\r\n" + lines +
           "END:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:series\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:moved\r\n"
           "RECURRENCE-ID:20000101T000000Z\r\nDTSTART:20000102T000000Z\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n";
}

QDateTime nextOf(const QByteArray& text, const QDateTime& now, RuleWalk walk) {
    const CalendarReading reading = readCalendar(text, now, budapest, walk);
    if (reading.events.size() != 1 || reading.takenAsOneOff != 1)
        qFatal("expected one event taken as a one-off");
    const EventRecord& record = reading.events.front().record;
    return QDateTime(record.date, record.time, budapest);
}

} // namespace

class NextOccurrenceTest : public QObject {
    Q_OBJECT

private slots:
    void fromNearNowAsFromStart_data();
    void fromNearNowAsFromStart();
};

void NextOccurrenceTest::fromNearNowAsFromStart_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QDateTime>("now");

    const QByteArray zone = ";TZID=Europe/Budapest:";
    const QDateTime springNight(QDate(2026, 3, 29), QTime(1, 0), budapest);
    const QDateTime autumnNight(QDate(2026, 10, 25), QTime(2, 30), budapest);

    // Days before 15 October 1582 count as Julian ones in libical's walk.
    QTest::newRow("every third day from 1500")
        << zone + "15000607T073000" << QByteArray("RRULE:FREQ=DAILY;INTERVAL=3\r\n") << monday;
    QTest::newRow("every third day from 1900")
        << zone + "19000101T073000" << QByteArray("RRULE:FREQ=DAILY;INTERVAL=3\r\n") << monday;
    QTest::newRow("every 40th day, all day")
        << QByteArray(";VALUE=DATE:18000311") << QByteArray("RRULE:FREQ=DAILY;INTERVAL=40\r\n")
        << monday;
    QTest::newRow("daily on Fridays the 13th")
        << zone + "19500113T090000" << QByteArray("RRULE:FREQ=DAILY;BYDAY=FR;BYMONTHDAY=13\r\n")
        << monday;
    QTest::newRow("every third week from 1300")
        << zone + "13000105T100000" << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=3\r\n") << monday;
    QTest::newRow("every fourth week on two days from 1013")
        << QByteArray(":10130814T183000")
        << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=4;BYDAY=FR,SA\r\n") << monday;
    QTest::newRow("every second week on two days, from a Wednesday")
        << zone + "20010509T100000" << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH\r\n")
        << monday;
    QTest::newRow("every fifth week, weeks from Sunday")
        << zone + "19991230T180000"
        << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=5;BYDAY=SU,MO,SA;WKST=SU\r\n") << monday;
    QTest::newRow("every second month on the 31st")
        << zone + "19990131T083000" << QByteArray("RRULE:FREQ=MONTHLY;INTERVAL=2\r\n") << monday;
    QTest::newRow("every seventh month on the 31st")
        << zone + "18000331T083000" << QByteArray("RRULE:FREQ=MONTHLY;INTERVAL=7;BYMONTHDAY=31\r\n")
        << monday;
    QTest::newRow("every fifth month on its second last Friday")
        << zone + "19500101T120000" << QByteArray("RRULE:FREQ=MONTHLY;INTERVAL=5;BYDAY=-2FR\r\n")
        << monday;
    QTest::newRow("last workday of the month")
        << zone + "19800101T160000"
        << QByteArray("RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\n") << monday;
    QTest::newRow("29 February from 1600")
        << zone + "16000229T100000" << QByteArray("RRULE:FREQ=YEARLY\r\n") << monday;
    QTest::newRow("29 February every third year")
        << zone + "19040229T100000" << QByteArray("RRULE:FREQ=YEARLY;INTERVAL=3\r\n") << monday;
    QTest::newRow("every fourth year on the first Monday of December")
        << zone + "18021206T090000"
        << QByteArray("RRULE:FREQ=YEARLY;INTERVAL=4;BYMONTH=12;BYDAY=1MO\r\n") << monday;
    QTest::newRow("yearly in week 50")
        << zone + "19701207T090000" << QByteArray("RRULE:FREQ=YEARLY;BYWEEKNO=50;BYDAY=WE\r\n")
        << monday;
    QTest::newRow("until after now")
        << zone + "19900102T070000"
        << QByteArray("RRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20261215T000000Z\r\n") << monday;
    QTest::newRow("until before now")
        << zone + "19900102T070000" << QByteArray("RRULE:FREQ=WEEKLY;UNTIL=20261130\r\n") << monday;
    QTest::newRow("count") << zone + "19000102T070000"
                           << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=5000\r\n") << monday;
    QTest::newRow("next instance excluded")
        << zone + "19000101T073000"
        << QByteArray(
               "RRULE:FREQ=DAILY;INTERVAL=3\r\nEXDATE;TZID=Europe/Budapest:20261209T073000\r\n")
        << monday;
    QTest::newRow("a date before the next instance")
        << zone + "19000101T073000"
        << QByteArray(
               "RRULE:FREQ=DAILY;INTERVAL=3\r\nRDATE;TZID=Europe/Budapest:20261208T100000\r\n")
        << monday;
    // 20:00 in New York is 02:00 on the next day here.
    QTest::newRow("every other day in New York")
        << QByteArray(";TZID=America/New_York:19500102T200000")
        << QByteArray("RRULE:FREQ=DAILY;INTERVAL=2\r\n") << monday;
    QTest::newRow("floating time") << QByteArray(":17770707T070000")
                                   << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=4\r\n") << monday;
    QTest::newRow("UTC") << QByteArray(":19991231T230000Z")
                         << QByteArray("RRULE:FREQ=MONTHLY;BYMONTHDAY=-1\r\n") << monday;
    // 02:30 does not exist on 29 March 2026; libical's walk also moves the
    // instance after the missing one.
    QTest::newRow("daily in the hour summer time skips")
        << zone + "19900102T023000" << QByteArray("RRULE:FREQ=DAILY\r\n") << springNight;
    QTest::newRow("daily after the hour summer time skipped")
        << zone + "19900102T023000" << QByteArray("RRULE:FREQ=DAILY\r\n") << springNight.addDays(1);
    QTest::newRow("every second Sunday in the hour summer time skips")
        << zone + "19900107T023000" << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=2\r\n")
        << springNight.addDays(-7);
    QTest::newRow("monthly on the 29th in the hour summer time skips")
        << zone + "19900129T023000" << QByteArray("RRULE:FREQ=MONTHLY;BYMONTHDAY=29\r\n")
        << springNight.addDays(-1);
    QTest::newRow("daily in the hour winter time repeats")
        << zone + "19900102T023000" << QByteArray("RRULE:FREQ=DAILY;INTERVAL=1;BYHOUR=2,14\r\n")
        << autumnNight;
}

// Stepping from near now finds what stepping from DTSTART finds.
void NextOccurrenceTest::fromNearNowAsFromStart() {
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, lines);
    QFETCH(QDateTime, now);
    const QByteArray text = changedSeries(start, lines);
    QCOMPARE(nextOf(text, now, RuleWalk::FromNearNow), nextOf(text, now, RuleWalk::FromStart));
}

QTEST_GUILESS_MAIN(NextOccurrenceTest)
#include "tst_next_occurrence.moc"
