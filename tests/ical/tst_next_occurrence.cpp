/*
 * Tests that the calendar reader, given a rule-based series it takes as a one-off at its next
 * occurrence, reports the same next moment whether it walks the rule from near now or from the
 * series' start. Each row builds a two-event text with changedSeries, reads it twice through
 * nextOf and compares the Budapest wall-clock results. Other cases check that a rule whose next
 * instance lies past what the near-now walk searches comes back at its start. A last case checks
 * that one StepBudget is spent across every event of a text, so a later event can fall back to its
 * start.
 */
#include "ical/calendar_reading.h"

#include <QTest>

namespace {

// Every read and every expected moment uses this zone, so all results are Budapest wall-clock
// times.
const QTimeZone budapest("Europe/Budapest");
// Monday 7 December 2026, 12:00 in Budapest.
const QDateTime monday(QDate(2026, 12, 7), QTime(12, 0), budapest);

// An event with one changed instance, which makes the reader take it as a
// one-off at its next occurrence whatever its rule.
QByteArray changedSeries(const QByteArray& start, const QByteArray& lines) {
    // start is pasted straight after DTSTART, so it carries its own parameters and colon, e.g.
    // ";TZID=Europe/Budapest:19000101T073000" or ":17770707T070000". Each property in lines must
    // end in CRLF. The second VEVENT shares the UID and adds a RECURRENCE-ID, which makes it the
    // changed instance.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
           "BEGIN:VEVENT\r\nUID:series\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:x\r\nDTSTART" +
           start + "\r\n" + lines +
           "END:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:series\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:moved\r\n"
           "RECURRENCE-ID:20000101T000000Z\r\nDTSTART:20000102T000000Z\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n";
}

// Combines only the record's date and time, in Budapest, so two results compare equal when their
// wall-clock date and time agree.
QDateTime moment(const CalendarEvent& event) {
    return QDateTime(event.record.date, event.record.time, budapest);
}

QDateTime nextOf(const QByteArray& text, const QDateTime& now, RuleWalk walk) {
    // Each call gets a fresh default budget, so the two walks compared in one row never share
    // steps.
    StepBudget budget;
    const CalendarReading reading = readCalendar(text, now, budapest, walk, budget);
    // Stops the run unless exactly one event came back and the reader counted it as taken as a
    // one-off; otherwise the comparison would be on an event read another way.
    if (reading.events.size() != 1 || reading.takenAsOneOff != 1)
        qFatal("expected one event taken as a one-off");
    return moment(reading.events.front());
}

} // namespace

class NextOccurrenceTest : public QObject {
    Q_OBJECT

private slots:
    void fromNearNowAsFromStart_data();
    void fromNearNowAsFromStart();
    void beyondTheSteps_data();
    void beyondTheSteps();
    void stepsSharedByTheText();
};

void NextOccurrenceTest::fromNearNowAsFromStart_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QDateTime>("now");

    // Prefix for DTSTART in Budapest local time; rows without it cover floating, UTC, all-day and
    // New York starts.
    const QByteArray zone = ";TZID=Europe/Budapest:";
    // 01:00 on 29 March 2026, an hour and a half before the 02:30 that the spring clock change
    // skips.
    const QDateTime springNight(QDate(2026, 3, 29), QTime(1, 0), budapest);
    // 02:30 on 25 October 2026, a wall-clock time that happens twice as the clocks go back.
    const QDateTime autumnNight(QDate(2026, 10, 25), QTime(2, 30), budapest);

    // Days before 15 October 1582 count as Julian ones in libical's walk.
    QTest::newRow("every third day from 1500")
        << zone + "15000607T073000" << QByteArray("RRULE:FREQ=DAILY;INTERVAL=3\r\n") << monday;
    QTest::newRow("every third day from 1900")
        << zone + "19000101T073000" << QByteArray("RRULE:FREQ=DAILY;INTERVAL=3\r\n") << monday;
    // VALUE=DATE makes the series all-day, with no time of day and no zone.
    QTest::newRow("every 40th day, all day")
        << QByteArray(";VALUE=DATE:18000311") << QByteArray("RRULE:FREQ=DAILY;INTERVAL=40\r\n")
        << monday;
    // A daily rule limited by both BYDAY and BYMONTHDAY matches only Fridays that fall on a 13th,
    // so the walk must pass over many non-matching days.
    QTest::newRow("daily on Fridays the 13th")
        << zone + "19500113T090000" << QByteArray("RRULE:FREQ=DAILY;BYDAY=FR;BYMONTHDAY=13\r\n")
        << monday;
    QTest::newRow("every third week from 1300")
        << zone + "13000105T100000" << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=3\r\n") << monday;
    // Floating time with no zone, starting in 1013.
    QTest::newRow("every fourth week on two days from 1013")
        << QByteArray(":10130814T183000")
        << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=4;BYDAY=FR,SA\r\n") << monday;
    // DTSTART's Wednesday is neither BYDAY day, and the two-week phase is counted from DTSTART's
    // week.
    QTest::newRow("every second week on two days, from a Wednesday")
        << zone + "20010509T100000" << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH\r\n")
        << monday;
    // WKST=SU makes weeks start on Sunday, which changes which weeks the interval of five picks.
    QTest::newRow("every fifth week, weeks from Sunday")
        << zone + "19991230T180000"
        << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=5;BYDAY=SU,MO,SA;WKST=SU\r\n") << monday;
    QTest::newRow("every second month on the 31st")
        << zone + "19990131T083000" << QByteArray("RRULE:FREQ=MONTHLY;INTERVAL=2\r\n") << monday;
    // Months without a 31st give no instance, so seven-month steps from March skip some of their
    // landings.
    QTest::newRow("every seventh month on the 31st")
        << zone + "18000331T083000" << QByteArray("RRULE:FREQ=MONTHLY;INTERVAL=7;BYMONTHDAY=31\r\n")
        << monday;
    QTest::newRow("every fifth month on its second last Friday")
        << zone + "19500101T120000" << QByteArray("RRULE:FREQ=MONTHLY;INTERVAL=5;BYDAY=-2FR\r\n")
        << monday;
    // BYSETPOS=-1 keeps only the last weekday of each month.
    QTest::newRow("last workday of the month")
        << zone + "19800101T160000"
        << QByteArray("RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\n") << monday;
    QTest::newRow("29 February from 1600")
        << zone + "16000229T100000" << QByteArray("RRULE:FREQ=YEARLY\r\n") << monday;
    // Only years that are both a multiple of three after 1904 and leap have a 29 February, i.e.
    // every 12 years: 2012, 2024, then 29 February 2036.
    QTest::newRow("29 February every third year")
        << zone + "19040229T100000" << QByteArray("RRULE:FREQ=YEARLY;INTERVAL=3\r\n") << monday;
    // 2026 is one of the years (1802 + 4 × 56), and its first Monday of December is 7 December
    // itself at 09:00, three hours before now, so both walks must treat an instance just passed
    // alike.
    QTest::newRow("every fourth year on the first Monday of December")
        << zone + "18021206T090000"
        << QByteArray("RRULE:FREQ=YEARLY;INTERVAL=4;BYMONTH=12;BYDAY=1MO\r\n") << monday;
    // Week 50 of 2026 starts on this very Monday, 7 December, so its Wednesday, 9 December, lies
    // two days ahead.
    QTest::newRow("yearly in week 50")
        << zone + "19701207T090000" << QByteArray("RRULE:FREQ=YEARLY;BYWEEKNO=50;BYDAY=WE\r\n")
        << monday;
    QTest::newRow("until after now")
        << zone + "19900102T070000"
        << QByteArray("RRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20261215T000000Z\r\n") << monday;
    // UNTIL ends the series on 30 November, before now, so no instance follows now and both walks
    // must agree on what is reported instead.
    QTest::newRow("until before now")
        << zone + "19900102T070000" << QByteArray("RRULE:FREQ=WEEKLY;UNTIL=20261130\r\n") << monday;
    // 5000 instances two weeks apart cover 10,000 weeks, about 191.7 years from 1900, so the
    // series still runs in 2026 and the near-now walk must end where the counted one does.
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
    // 23:00 UTC on a month's last day is 00:00 on the next month's first day in Budapest winter
    // time, so the Budapest date differs from the rule's day.
    QTest::newRow("UTC") << QByteArray(":19991231T230000Z")
                         << QByteArray("RRULE:FREQ=MONTHLY;BYMONTHDAY=-1\r\n") << monday;
    // 02:30 does not exist on 29 March 2026; libical's walk also moves the
    // instance after the missing one.
    QTest::newRow("daily in the hour summer time skips")
        << zone + "19900102T023000" << QByteArray("RRULE:FREQ=DAILY\r\n") << springNight;
    // Now is 01:00 on 30 March, after the moved instance, so the instance after the shifted one is
    // compared.
    QTest::newRow("daily after the hour summer time skipped")
        << zone + "19900102T023000" << QByteArray("RRULE:FREQ=DAILY\r\n") << springNight.addDays(1);
    QTest::newRow("every second Sunday in the hour summer time skips")
        << zone + "19900107T023000" << QByteArray("RRULE:FREQ=WEEKLY;INTERVAL=2\r\n")
        << springNight.addDays(-7);
    // Now is 28 March 01:00, so the next instance would be 29 March at the missing 02:30.
    QTest::newRow("monthly on the 29th in the hour summer time skips")
        << zone + "19900129T023000" << QByteArray("RRULE:FREQ=MONTHLY;BYMONTHDAY=29\r\n")
        << springNight.addDays(-1);
    // BYHOUR=2,14 gives 02:30 and 14:30 each day, and now sits on the 02:30 that happens twice.
    QTest::newRow("daily in the hour winter time repeats")
        << zone + "19900102T023000" << QByteArray("RRULE:FREQ=DAILY;INTERVAL=1;BYHOUR=2,14\r\n")
        << autumnNight;
    // Rules that never or hardly ever match: those that cannot are passed
    // over, the others searched no further than a few years ahead. UNTIL
    // keeps the walk from the start from searching up to the year 2582.
    QTest::newRow("daily on 30 February")
        << zone + "20200101T073000"
        << QByteArray("RRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;UNTIL=20500101T000000Z\r\n")
        << monday;
    // February 2020 ended before now, so the next 29 February is 2028.
    QTest::newRow("daily on 29 February")
        << zone + "20200101T073000" << QByteArray("RRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29\r\n")
        << monday;
    // Day -29 of February exists only in leap years, where it is 1 February, so the next instance
    // is 1 February 2028.
    QTest::newRow("monthly on the 29th last day of February")
        << zone + "20200101T073000" << QByteArray("RRULE:FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=-29\r\n")
        << monday;
    QTest::newRow("monthly on the 31st of April or June")
        << zone + "20200101T073000"
        << QByteArray("RRULE:FREQ=MONTHLY;BYMONTH=4,6;BYMONTHDAY=31;UNTIL=20500101T000000Z\r\n")
        << monday;
    // Day 60 is 29 February only in leap years (31 + 29); in other years it is 1 March and fails
    // BYMONTH=2, so the next is 29 February 2028.
    QTest::newRow("yearly on the 60th day, in February")
        << zone + "20200101T073000" << QByteArray("RRULE:FREQ=YEARLY;BYYEARDAY=60;BYMONTH=2\r\n")
        << monday;
    // Day -1 in December is 31 December of every year, the next being 31 December 2026.
    QTest::newRow("yearly on the last day, in December")
        << zone + "20200101T073000" << QByteArray("RRULE:FREQ=YEARLY;BYYEARDAY=-1;BYMONTH=12\r\n")
        << monday;
    QTest::newRow("hourly on the 60th day, in January")
        << zone + "20200101T073000"
        << QByteArray("RRULE:FREQ=HOURLY;BYYEARDAY=60;BYMONTH=1;UNTIL=20210101T000000Z\r\n")
        << monday;
    // December 2026, January 2027 and February 2027 each have four Mondays; March 2027 has five
    // (1, 8, 15, 22, 29), so its 29th is the next match.
    QTest::newRow("monthly on the fifth Monday")
        << zone + "20200101T073000" << QByteArray("RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=5\r\n")
        << monday;
    // The set holds only the 1st, so its last member is the 1st of every month; the next is 1
    // January 2027.
    QTest::newRow("monthly on the last of the first day")
        << zone + "20200101T073000" << QByteArray("RRULE:FREQ=MONTHLY;BYMONTHDAY=1;BYSETPOS=-1\r\n")
        << monday;
    // The set per year is 1 and 2 March, and position 2 picks 2 March, the next being 2 March
    // 2027.
    QTest::newRow("yearly on the second of two days in March")
        << zone + "20200101T073000"
        << QByteArray("RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=1,2;BYSETPOS=2\r\n") << monday;
    // Hourly steps from 07:30 keep minute 30, so the first match is 00:30 on 29 February 2028.
    QTest::newRow("hourly on 29 February")
        << zone + "20200101T073000" << QByteArray("RRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=29\r\n")
        << monday;
    // 14 hourly instances from 10:00 fill 10:00 to 23:00 of 29 February 2024, so the count runs
    // out before now.
    QTest::newRow("hourly on 29 February, the last hour in 2024")
        << zone + "20240229T100000"
        << QByteArray("RRULE:FREQ=HOURLY;COUNT=14;BYMONTH=2;BYMONTHDAY=29\r\n") << monday;
    // The 15th instance is the first hour of the next 29 February, 00:00 on 29 February 2028.
    QTest::newRow("hourly on 29 February, one hour in 2028")
        << zone + "20240229T100000"
        << QByteArray("RRULE:FREQ=HOURLY;COUNT=15;BYMONTH=2;BYMONTHDAY=29\r\n") << monday;
    // Seven days are 10,080 minutes, a multiple of 7, so 09:00 on 8 December is an instance.
    QTest::newRow("every seventh minute of nine o'clock")
        << zone + "20261201T090000" << QByteArray("RRULE:FREQ=MINUTELY;INTERVAL=7;BYHOUR=9\r\n")
        << monday;
    // 29 February next falls on a Monday in 2044.
    QTest::newRow("weekly on 29 February on a Monday")
        << zone + "20200101T073000"
        << QByteArray("RRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO\r\n") << monday;
}

// Stepping from near now finds what stepping from DTSTART finds.
void NextOccurrenceTest::fromNearNowAsFromStart() {
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, lines);
    QFETCH(QDateTime, now);
    const QByteArray text = changedSeries(start, lines);
    // Both walks read the same text with the same now; any difference shows the near-now walk
    // started from a wrong point.
    QCOMPARE(nextOf(text, now, RuleWalk::FromNearNow), nextOf(text, now, RuleWalk::FromStart));
}

// Rules whose next instance lies further ahead than the walk from near now
// searches come in at their start, as those that run out of steps.
void NextOccurrenceTest::beyondTheSteps_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QByteArray>("rule");

    // 1 December 2026 07:30, before now, so the expected start differs from any instance after
    // now.
    const QDateTime december(QDate(2026, 12, 1), QTime(7, 30), budapest);
    // Next on Monday 29 February 2044.
    QTest::newRow("minutely, 17 years ahead")
        << december << QByteArray("FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO");
    QTest::newRow("hourly, 17 years ahead")
        << december << QByteArray("FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO");
    // 370,000 days from 1013.
    QTest::newRow("daily, counted from 1013")
        << QDateTime(QDate(1013, 1, 1), QTime(7, 30), budapest)
        << QByteArray("FREQ=DAILY;COUNT=400000");
}

void NextOccurrenceTest::beyondTheSteps() {
    QFETCH(QDateTime, start);
    QFETCH(QByteArray, rule);
    // DTSTART is written as Budapest local time from start, so reading it back gives start exactly
    // when the reader falls back to the series' start.
    const QByteArray text =
        changedSeries(";TZID=Europe/Budapest:" + start.toString(u"yyyyMMdd'T'HHmmss").toLatin1(),
                      "RRULE:" + rule + "\r\n");
    // The walk from near now gives up within its steps, and the reader reports the series' start
    // instead of the true next instance.
    QCOMPARE(nextOf(text, monday, RuleWalk::FromNearNow), start);
}

// The steps are the whole text's: once the first events have spent them, a
// later one comes in at its start.
void NextOccurrenceTest::stepsSharedByTheText() {
    QByteArray events;
    for (const char* uid : {"first", "second"})
        events += QByteArray("BEGIN:VEVENT\r\nUID:") + uid +
                  "\r\nSUMMARY:x\r\nDTSTART;TZID=Europe/Budapest:20260101T073000\r\n"
                  "RRULE:FREQ=DAILY;COUNT=400\r\nEXDATE:20000101T000000Z\r\nEND:VEVENT\r\n";
    // 500 steps cover one walk of the 341 days from 1 January to 8 December but not two.
    StepBudget budget{500};
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" +
                            events + "END:VCALENDAR\r\n";
    const CalendarReading reading = readCalendar(text, monday, budapest, budget);
    QCOMPARE(reading.events.size(), 2u);
    // 07:30 on 7 December passed before now's 12:00, so the first event's next instance is 8
    // December.
    QCOMPARE(moment(reading.events[0]), QDateTime(QDate(2026, 12, 8), QTime(7, 30), budapest));
    // The budget is spent by then, so the second, identical event comes in at its start.
    QCOMPARE(moment(reading.events[1]), QDateTime(QDate(2026, 1, 1), QTime(7, 30), budapest));
}

QTEST_GUILESS_MAIN(NextOccurrenceTest)
#include "tst_next_occurrence.moc"
