/*
 * Tests the date arithmetic in occurrences.h: weekday sets, whether a record's moment has passed,
 * moving a repeating record to its next date, when a reminder's warning window opens, and the
 * first date of a weekly record. Every function takes the present as explicit today and now
 * arguments. Each row fixes its own moment, so no clock or database is involved. Rows are built
 * with sampleRecord, whose record sits at 2026-05-04 10:00, and repeating, which sets the kind,
 * start date and time, and optionally the interval and weekday set.
 */
#include "store/event_fixtures.h"
#include "store/occurrences.h"

#include <QTest>

// Registered so AdvanceOutcome can serve as a column type in advance_data.
Q_DECLARE_METATYPE(AdvanceOutcome)

class OccurrencesTest : public QObject {
    Q_OBJECT

private slots:
    void weekdaySet_data();
    void weekdaySet();
    void isPastComparesDateThenTime_data();
    void isPastComparesDateThenTime();
    void advance_data();
    void advance();
    void advanceLandsAfterThePresent_data();
    void advanceLandsAfterThePresent();
    void warningMoment_data();
    void warningMoment();
    void warningDue_data();
    void warningDue();
    void firstWeeklyDate_data();
    void firstWeeklyDate();
};

// In a weekday set each digit is a day from 1 for Sunday to 7 for Saturday, so Monday is 2 and
// Friday is 6.
void OccurrencesTest::weekdaySet_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("inSet");
    QTest::addColumn<QDate>("next");

    // 2026-05-04 is a Monday (2), 2026-05-08 a Friday (6).
    QTest::newRow("Monday in 26") << "26" << QDate(2026, 5, 4) << true << QDate(2026, 5, 8);
    // Characters other than digits are skipped, so "2x6" still holds Monday and Friday: Friday 8
    // May is in the set and the next day in it is Monday 11 May.
    QTest::newRow("stray character between digits")
        << "2x6" << QDate(2026, 5, 8) << true << QDate(2026, 5, 11);
    // The search for the next day starts after the given date, so with only Monday set, Monday 4
    // May leads to Monday 11 May.
    QTest::newRow("given date never counts")
        << "2" << QDate(2026, 5, 4) << true << QDate(2026, 5, 11);
    QTest::newRow("Sunday is 1") << "1" << QDate(2026, 5, 9) << false << QDate(2026, 5, 10);
    QTest::newRow("Saturday is 7") << "7" << QDate(2026, 5, 9) << true << QDate(2026, 5, 16);
    // Digits outside 1 to 7 are ignored, which leaves only 3, Tuesday: Monday is not in the set
    // and the next match is Tuesday 5 May.
    QTest::newRow("0, 8 and 9 never match")
        << "0893" << QDate(2026, 5, 4) << false << QDate(2026, 5, 5);
}

void OccurrencesTest::weekdaySet() {
    QFETCH(QString, set);
    QFETCH(QDate, date);
    QFETCH(bool, inSet);
    QFETCH(QDate, next);
    QCOMPARE(weekdayInSet(set, date), inSet);
    QCOMPARE(nextWeekdayInSet(set, date), std::optional(next));
}

void OccurrencesTest::isPastComparesDateThenTime_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("past");
    // The record is at 2026-05-04 10:00.
    QTest::newRow("day before") << QDate(2026, 5, 3) << QTime(23, 0) << false;
    QTest::newRow("same day, earlier") << QDate(2026, 5, 4) << QTime(9, 59, 59) << false;
    // A moment equal to the record's is not yet past; only a later second counts.
    QTest::newRow("at the moment") << QDate(2026, 5, 4) << QTime(10, 0) << false;
    QTest::newRow("one second later") << QDate(2026, 5, 4) << QTime(10, 0, 1) << true;
    // The date is compared first, so 01:00 on the next day is past even though the time is earlier
    // than 10:00.
    QTest::newRow("day after, earlier time") << QDate(2026, 5, 5) << QTime(1, 0) << true;
}

void OccurrencesTest::isPastComparesDateThenTime() {
    QFETCH(QDate, today);
    QFETCH(QTime, now);
    QFETCH(bool, past);
    QCOMPARE(isPast(sampleRecord(), today, now), past);
}

void OccurrencesTest::advance_data() {
    QTest::addColumn<EventRecord>("record");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<AdvanceOutcome>("outcome");
    QTest::addColumn<QDate>("date");

    const QTime eight(8, 0);
    const QDate monday(2026, 5, 4);
    // A record that does not repeat keeps its date however far behind it is.
    QTest::newRow("one-off stays") << sampleRecord() << QDate(2026, 6, 1) << eight
                                   << AdvanceOutcome::Unchanged << QDate(2026, 5, 4);
    // Any kind value outside 0 to 5 behaves like no repeat.
    QTest::newRow("kind outside 0-5 stays like a one-off")
        << repeating(RepeatKind(9), QDate(2026, 1, 1), eight) << monday << QTime(9, 0)
        << AdvanceOutcome::Unchanged << QDate(2026, 1, 1);
    // A repeating record whose moment is still ahead is left alone.
    QTest::newRow("not yet past stays") << repeating(RepeatKind::Days, monday, eight) << monday
                                        << QTime(7, 0) << AdvanceOutcome::Unchanged << monday;
    // The record moves to the first date whose moment lies after now. At 07:30 today's 08:00 is
    // still to come, so it lands today; at 09:00 it lands tomorrow.
    QTest::newRow("days: before its time moves to today")
        << repeating(RepeatKind::Days, QDate(2026, 4, 20), eight) << monday << QTime(7, 30)
        << AdvanceOutcome::Moved << monday;
    QTest::newRow("days: after its time moves to tomorrow")
        << repeating(RepeatKind::Days, QDate(2026, 4, 20), eight) << monday << QTime(9, 0)
        << AdvanceOutcome::Moved << QDate(2026, 5, 5);
    // Steps of 3 from 24 April give 27 April, 30 April, 3 May and 6 May. The moment on 3 May at
    // 08:00 is gone, so the result is 6 May, two days after Monday.
    QTest::newRow("nDays 3 from ten days ago lands two days on")
        << repeating(RepeatKind::NDays, monday.addDays(-10), eight, 3) << monday << QTime(9, 0)
        << AdvanceOutcome::Moved << monday.addDays(2);
    // Steps of 3 from 25 April give 28 April, 1 May and 4 May itself; at 07:00 today's 08:00 is
    // still ahead, so today is kept.
    QTest::newRow("nDays landing on today before its time stays today")
        << repeating(RepeatKind::NDays, monday.addDays(-9), eight, 3) << monday << QTime(7, 0)
        << AdvanceOutcome::Moved << monday;
    // At exactly 08:00 the landing moment does not count as after the present, so the date steps
    // on three days to 7 May.
    QTest::newRow("nDays landing on today at its time steps on")
        << repeating(RepeatKind::NDays, monday.addDays(-9), eight, 3) << monday << eight
        << AdvanceOutcome::Moved << monday.addDays(3);
    // Steps of 7 from Sunday 1 January 1950 stay on Sundays. Sunday 3 May at 08:00 has passed, so
    // the result is Sunday 10 May.
    QTest::newRow("nDays over decades")
        << repeating(RepeatKind::NDays, QDate(1950, 1, 1), eight, 7) << monday << QTime(9, 0)
        << AdvanceOutcome::Moved << QDate(2026, 5, 10);
    // An interval of zero or below cannot move forward, so the outcome is NeverInFuture and the
    // stored date is kept.
    QTest::newRow("nDays interval 0 never reaches the future")
        << repeating(RepeatKind::NDays, QDate(2026, 4, 1), eight, 0) << monday << QTime(9, 0)
        << AdvanceOutcome::NeverInFuture << QDate(2026, 4, 1);
    QTest::newRow("nDays negative interval")
        << repeating(RepeatKind::NDays, QDate(2026, 4, 1), eight, -3) << monday << QTime(9, 0)
        << AdvanceOutcome::NeverInFuture << QDate(2026, 4, 1);
    // A step of 3,000,000 days would pass the year 9999, so the record also stays where it is.
    QTest::newRow("nDays whose next date is past the year 9999")
        << repeating(RepeatKind::NDays, QDate(2026, 4, 1), eight, 3'000'000) << monday
        << QTime(9, 0) << AdvanceOutcome::NeverInFuture << QDate(2026, 4, 1);
    // A yearly record in 9999 has no later year to move to.
    QTest::newRow("years from the last storable year")
        << repeating(RepeatKind::Years, QDate(9999, 3, 1), eight) << QDate(9999, 5, 1)
        << QTime(9, 0) << AdvanceOutcome::NeverInFuture << QDate(9999, 3, 1);
    // Weekly records take their next date from the weekday set. On Monday after 08:00 with only
    // Monday set the result is the following Monday; before 08:00 it is today.
    QTest::newRow("weeks: Monday only, on a Monday after its time")
        << repeating(RepeatKind::Weeks, QDate(2026, 4, 27), eight, 1, "2") << monday << QTime(9, 0)
        << AdvanceOutcome::Moved << QDate(2026, 5, 11);
    QTest::newRow("weeks: Monday only, on a Monday before its time")
        << repeating(RepeatKind::Weeks, QDate(2026, 4, 27), eight, 1, "2") << monday << QTime(7, 0)
        << AdvanceOutcome::Moved << monday;
    // From Tuesday 5 May, with Monday and Friday set, the next day is Friday 8 May.
    QTest::newRow("weeks: Monday and Friday from a Tuesday")
        << repeating(RepeatKind::Weeks, QDate(2026, 4, 27), eight, 1, "26") << QDate(2026, 5, 5)
        << QTime(7, 0) << AdvanceOutcome::Moved << QDate(2026, 5, 8);
    // No set at all, or a set without a digit from 1 to 7, leaves no weekday to land on.
    QTest::newRow("weeks: empty set never reaches the future")
        << repeating(RepeatKind::Weeks, QDate(2026, 4, 27), eight) << monday << QTime(9, 0)
        << AdvanceOutcome::NeverInFuture << QDate(2026, 4, 27);
    QTest::newRow("weeks: only 0, 8, 9 and letters")
        << repeating(RepeatKind::Weeks, QDate(2026, 4, 27), eight, 1, "089x") << monday
        << QTime(9, 0) << AdvanceOutcome::NeverInFuture << QDate(2026, 4, 27);
    // The clamped day is kept: 31 January becomes 28 February, then 28 March and 28 April, the
    // first after 1 April. Unclamped stepping would give 30 April.
    QTest::newRow("months: 31 January clamps to 28 February and stays clamped")
        << repeating(RepeatKind::Months, QDate(2026, 1, 31), eight) << QDate(2026, 4, 1)
        << QTime(9, 0) << AdvanceOutcome::Moved << QDate(2026, 4, 28);
    // In 2028 February has 29 days, so 31 January clamps to 29 February, the first date after 2
    // February.
    QTest::newRow("months: 31 January in a leap year clamps to 29")
        << repeating(RepeatKind::Months, QDate(2028, 1, 31), eight) << QDate(2028, 2, 2)
        << QTime(9, 0) << AdvanceOutcome::Moved << QDate(2028, 2, 29);
    QTest::newRow("months: today before its time")
        << repeating(RepeatKind::Months, QDate(2026, 3, 4), eight) << monday << QTime(7, 0)
        << AdvanceOutcome::Moved << monday;
    // 2009 has no 29 February, so the yearly step lands on the 28th.
    QTest::newRow("years: 29 February 2008 to 28 February 2009")
        << repeating(RepeatKind::Years, QDate(2008, 2, 29), eight) << QDate(2008, 3, 1)
        << QTime(9, 0) << AdvanceOutcome::Moved << QDate(2009, 2, 28);
    // Once clamped, the date stays on 28 February through 2012, even though 2012 has a 29th.
    QTest::newRow("years: stays on the 28th in a leap year")
        << repeating(RepeatKind::Years, QDate(2008, 2, 29), eight) << QDate(2012, 1, 1)
        << QTime(9, 0) << AdvanceOutcome::Moved << QDate(2012, 2, 28);
    // From 1 January 2026, with 10 December as today, the next yearly date is 1 January 2027.
    QTest::newRow("years: fixed feast seeded after its day moves a year on")
        << repeating(RepeatKind::Years, QDate(2026, 1, 1), QTime(23, 59)) << QDate(2026, 12, 10)
        << QTime(9, 0) << AdvanceOutcome::Moved << QDate(2027, 1, 1);
}

void OccurrencesTest::advance() {
    QFETCH(EventRecord, record);
    QFETCH(QDate, today);
    QFETCH(QTime, now);
    QFETCH(AdvanceOutcome, outcome);
    QFETCH(QDate, date);
    // The leading :: picks the free function; inside the class, advance alone would name this
    // slot. The same holds for warningMoment, warningDue and firstWeeklyDate below.
    const Advancement result = ::advance(record, today, now);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.date, date);
}

void OccurrencesTest::advanceLandsAfterThePresent_data() {
    // The kind is stored as an int and turned back with RepeatKind(kind) in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("interval");
    for (const auto& [name, kind, interval] :
         {std::tuple{"days", RepeatKind::Days, 1}, std::tuple{"nDays 1", RepeatKind::NDays, 1},
          std::tuple{"nDays 5", RepeatKind::NDays, 5},
          std::tuple{"nDays 365", RepeatKind::NDays, 365},
          std::tuple{"weeks", RepeatKind::Weeks, 1}, std::tuple{"months", RepeatKind::Months, 1},
          std::tuple{"years", RepeatKind::Years, 1}})
        QTest::newRow(name) << static_cast<int>(kind) << interval;
}

void OccurrencesTest::advanceLandsAfterThePresent() {
    QFETCH(int, kind);
    QFETCH(int, interval);
    // Every stored day of a year against a few moments of the present: the
    // result is never in the past and never more than one interval ahead.
    const QDate today(2027, 3, 1);
    // The three times fall before, at and after the stored 12:00, and the last second of the day
    // is included.
    for (const QTime now : {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59)}) {
        // Every stored day from 1 December 2025 to 28 February 2027 is tried. Set "135" (Sunday,
        // Tuesday, Thursday) gives Weeks days to land on.
        for (QDate stored(2025, 12, 1); stored < today; stored = stored.addDays(1)) {
            const EventRecord record =
                repeating(RepeatKind(kind), stored, QTime(12, 0), interval, QStringLiteral("135"));
            const Advancement result = ::advance(record, today, now);
            QCOMPARE(result.outcome, AdvanceOutcome::Moved);
            EventRecord moved = record;
            moved.date = result.date;
            // Landing on today at exactly the stored time also fails, since the result must lie
            // strictly after the present. On failure, the stored date is printed.
            QVERIFY2(!isPast(moved, today, now) && !(result.date == today && now == record.time),
                     qPrintable(stored.toString(Qt::ISODate)));
            // One year ahead is the bound for every kind, including Years and NDays 365.
            QVERIFY(result.date <= today.addYears(1));
        }
    }
}

void OccurrencesTest::warningMoment_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    // The lead is given as days, hours and minutes, which are subtracted from the event's moment.
    QTest::addColumn<QList<int>>("lead");
    QTest::addColumn<QDate>("warningDate");
    QTest::addColumn<QTime>("warningTime");
    QTest::newRow("no lead") << QDate(2026, 5, 4) << QTime(10, 0) << QList<int>{0, 0, 0}
                             << QDate(2026, 5, 4) << QTime(10, 0);
    QTest::newRow("one hour") << QDate(2026, 5, 4) << QTime(10, 0) << QList<int>{0, 1, 0}
                              << QDate(2026, 5, 4) << QTime(9, 0);
    QTest::newRow("two days at 00:30") << QDate(2026, 5, 4) << QTime(0, 30) << QList<int>{2, 0, 0}
                                       << QDate(2026, 5, 2) << QTime(0, 30);
    // Subtraction crosses midnight: 00:10 on 1 March minus 20 minutes is 23:50 on 28 February,
    // since 2026 is not a leap year.
    QTest::newRow("minutes cross midnight")
        << QDate(2026, 3, 1) << QTime(0, 10) << QList<int>{0, 0, 20} << QDate(2026, 2, 28)
        << QTime(23, 50);
    // 23 hours 59 minutes before 23:59 is 00:00 on the same day.
    QTest::newRow("feast lead opens at midnight")
        << QDate(2026, 12, 24) << QTime(23, 59) << QList<int>{0, 23, 59} << QDate(2026, 12, 24)
        << QTime(0, 0);
    // Going back 364 days from 1 January 2027 gives 2 January 2026; 23:59 more gives 1 January
    // 2026 at 00:01.
    QTest::newRow("longest lead") << QDate(2027, 1, 1) << QTime(0, 0) << QList<int>{364, 23, 59}
                                  << QDate(2026, 1, 1) << QTime(0, 1);
}

void OccurrencesTest::warningMoment() {
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QList<int>, lead);
    QFETCH(QDate, warningDate);
    QFETCH(QTime, warningTime);
    const WarningMoment moment = ::warningMoment(date, time, lead[0], lead[1], lead[2]);
    QCOMPARE(moment.date, warningDate);
    QCOMPARE(moment.time, warningTime);
}

void OccurrencesTest::warningDue_data() {
    QTest::addColumn<EventRecord>("record");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("due");

    // With a one-hour lead the window runs from 09:00 through 10:00 inclusive and is closed at
    // 10:00:01.
    EventRecord hourLead = sampleRecord(); // 2026-05-04 10:00
    hourLead.showTimeHour = 1;
    const EventRecord noLead = sampleRecord();
    const QDate day(2026, 5, 4);
    QTest::newRow("lead: just before the window") << hourLead << day << QTime(8, 59, 59) << false;
    QTest::newRow("lead: window opens") << hourLead << day << QTime(9, 0) << true;
    QTest::newRow("lead: at the moment") << hourLead << day << QTime(10, 0) << true;
    QTest::newRow("lead: no grace") << hourLead << day << QTime(10, 0, 1) << false;
    // With no lead, the window opens at the moment and stays open for 50 seconds, through
    // 10:00:50.
    QTest::newRow("no lead: before") << noLead << day << QTime(9, 59, 59) << false;
    QTest::newRow("no lead: at the moment") << noLead << day << QTime(10, 0) << true;
    QTest::newRow("no lead: end of grace") << noLead << day << QTime(10, 0, 50) << true;
    QTest::newRow("no lead: after grace") << noLead << day << QTime(10, 0, 51) << false;
    QTest::newRow("no lead: day after") << noLead << day.addDays(1) << QTime(10, 0) << false;

    // A two-day lead opens at 00:30 on 2 May and stays open across the whole of 3 May.
    EventRecord twoDays = sampleRecord(QStringLiteral("Két nap"), day, QTime(0, 30));
    twoDays.showTimeDay = 2;
    QTest::newRow("two days: opens two days earlier at 00:30")
        << twoDays << QDate(2026, 5, 2) << QTime(0, 30) << true;
    QTest::newRow("two days: not a minute earlier")
        << twoDays << QDate(2026, 5, 2) << QTime(0, 29) << false;
    QTest::newRow("two days: the day between")
        << twoDays << QDate(2026, 5, 3) << QTime(12, 0) << true;

    // Setting last makes the record never due, even inside its window.
    EventRecord warned = hourLead;
    warned.last = true;
    QTest::newRow("already warned is never due") << warned << day << QTime(9, 30) << false;

    // The 50-second grace runs across midnight: 23:59:30 plus 50 seconds is 00:00:20 the next day,
    // still due; 00:00:21 is not.
    const EventRecord lateNoLead = sampleRecord(QStringLiteral("Éjfél"), day, QTime(23, 59, 30));
    QTest::newRow("grace reaching past midnight: at the moment")
        << lateNoLead << day << QTime(23, 59, 40) << true;
    QTest::newRow("grace reaching past midnight: next day")
        << lateNoLead << day.addDays(1) << QTime(0, 0, 20) << true;
    QTest::newRow("grace reaching past midnight: ended")
        << lateNoLead << day.addDays(1) << QTime(0, 0, 21) << false;
}

void OccurrencesTest::warningDue() {
    QFETCH(EventRecord, record);
    QFETCH(QDate, today);
    QFETCH(QTime, now);
    QFETCH(bool, due);
    QCOMPARE(::warningDue(record, today, now), due);
}

// Today is Monday 4 May. With Monday set and its time still ahead, today is the first date; at
// exactly the time it is the following Monday. An empty set gives no date, which the test compares
// as an invalid QDate.
void OccurrencesTest::firstWeeklyDate_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QDate>("first");
    const QDate monday(2026, 5, 4);
    QTest::newRow("today, time to come") << "2" << QTime(10, 0) << QTime(9, 0) << monday;
    QTest::newRow("today, time gone") << "2" << QTime(10, 0) << QTime(10, 0) << monday.addDays(7);
    QTest::newRow("another day") << "6" << QTime(10, 0) << QTime(9, 0) << QDate(2026, 5, 8);
    QTest::newRow("no weekday") << "" << QTime(10, 0) << QTime(9, 0) << QDate();
}

void OccurrencesTest::firstWeeklyDate() {
    QFETCH(QString, set);
    QFETCH(QTime, time);
    QFETCH(QTime, now);
    QFETCH(QDate, first);
    const std::optional<QDate> date = ::firstWeeklyDate(set, time, QDate(2026, 5, 4), now);
    QCOMPARE(date.value_or(QDate()), first);
}

QTEST_GUILESS_MAIN(OccurrencesTest)
#include "tst_occurrences.moc"
