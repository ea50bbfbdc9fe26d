/*
 * Tests the conversion between stored event records and iCalendar text in both directions.
 * calendarObject writes one CalendarEvent for a zone and stamp; readCalendar parses text against a
 * present moment and zone, returning the events together with counts of refused components and of
 * rules taken as one-offs, or throwing CalendarFormatError. Results are compared through Mapped,
 * which keeps the fields the mapping carries and blanks those with no meaning for the record's
 * repeat kind. Every reading case uses Monday noon in Budapest as the present, so next occurrences
 * are reckoned from it.
 */
#include "ical/ical_mapping.h"

#include "store/event_fixtures.h"

#include <QTest>

namespace {

// The local zone for both writing and reading; its summer time is what the UTC-time and
// change-night cases exercise.
const QTimeZone budapest("Europe/Budapest");
// A fixed DTSTAMP keeps the written text the same on every run; it must come out in UTC form.
const QDateTime stamp(QDate(2026, 12, 1), QTime(8, 0), QTimeZone::utc());
// The present of the reading cases: Monday 7 December 2026, 12:00 in Budapest.
const QDateTime now(QDate(2026, 12, 7), QTime(12, 0), budapest);

// Wraps property lines in a one-event calendar whose uid is test-1, the uid the reading checks
// expect; each line passed in must end in CR LF.
QByteArray calendar(const QByteArray& eventLines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\nBEGIN:VEVENT\r\n"
           "UID:test-1\r\nDTSTAMP:20261201T080000Z\r\n" +
           eventLines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The fields the mapping carries; the rest is set as the event dialog sets it.
struct Mapped {
    QString title;
    QString category;
    int repeat;
    QDate date;
    QTime time;
    // Weekday digits, 1 for Sunday through 7 for Saturday: 26 is Monday and Friday.
    QString selectedDays;
    // Interval in days, meaningful only for the every-N-days kind.
    int repeatDayNr;
    // Lead before the event, kept as days, hours and minutes.
    int leadDays;
    int leadHours;
    int leadMinutes;
    friend bool operator==(const Mapped&, const Mapped&) = default;
};

// Blanks selectedDays unless weekly and sets the interval to 1 unless every-N-days, so leftovers
// from other kinds never fail a comparison: a daily record with days set still matches one read
// back with none.
Mapped mapped(const EventRecord& record) {
    const bool nDays = record.repeat == static_cast<int>(RepeatKind::NDays);
    const bool weekly = record.repeat == static_cast<int>(RepeatKind::Weeks);
    return {record.title,
            record.category,
            record.repeat,
            record.date,
            record.time,
            weekly ? record.selectedDays : QString(),
            nDays ? record.repeatDayNr : 1,
            record.showTimeDay,
            record.showTimeHour,
            record.showTimeMinute};
}

// Renders a Mapped on one line for failure output; QTest::toString gives a buffer the test
// framework frees.
char* describe(const Mapped& value) {
    return QTest::toString(QStringLiteral("%1|%2|repeat %3|%4 %5|days %6|every %7|lead %8 %9 %10")
                               .arg(value.title, value.category)
                               .arg(value.repeat)
                               .arg(value.date.toString(Qt::ISODate), value.time.toString())
                               .arg(value.selectedDays)
                               .arg(value.repeatDayNr)
                               .arg(value.leadDays)
                               .arg(value.leadHours)
                               .arg(value.leadMinutes));
}

// Aborts the whole run, not just the case, when the reading holds other than one event, since
// every caller needs exactly one.
CalendarEvent single(const CalendarReading& reading) {
    if (reading.events.size() != 1)
        qFatal("expected one event, read %d", static_cast<int>(reading.events.size()));
    return reading.events.front();
}

} // namespace

namespace QTest {
// Lets QCOMPARE print both sides of a failed Mapped comparison.
template <> char* toString(const Mapped& value) {
    return describe(value);
}
} // namespace QTest

class IcalMappingTest : public QObject {
    Q_OBJECT

private slots:
    void recordRoundTrip_data();
    void recordRoundTrip();
    void writtenRule_data();
    void writtenRule();
    void textRoundTrip_data();
    void textRoundTrip();
    void reading_data();
    void reading();
    void refusedAndOneOffCounts();
    void notCalendarText_data();
    void notCalendarText();
    void zoneOfTheWrittenTimes();
};

// Records covering each repeat kind, leads up to 364 days 23 hours 59 minutes, seconds in the
// time, a time in the hour skipped by the change to summer time, multi-line titles with
// markup-like text, and every category code.
void IcalMappingTest::recordRoundTrip_data() {
    QTest::addColumn<EventRecord>("record");
    const QDate monday(2026, 12, 14);
    const auto lead = [](EventRecord record, int days, int hours, int minutes) {
        record.showTimeDay = days;
        record.showTimeHour = hours;
        record.showTimeMinute = minutes;
        return record;
    };
    QTest::newRow("one-off") << sampleRecord();
    QTest::newRow("daily") << repeating(RepeatKind::Days, monday, QTime(7, 30));
    QTest::newRow("every 3 days") << repeating(RepeatKind::NDays, monday, QTime(7, 30), 3);
    QTest::newRow("every 365 days") << repeating(RepeatKind::NDays, monday, QTime(7, 30), 365);
    QTest::newRow("weekly Monday and Friday")
        << repeating(RepeatKind::Weeks, monday, QTime(18, 0), 1, QStringLiteral("26"));
    QTest::newRow("weekly every day")
        << repeating(RepeatKind::Weeks, monday, QTime(18, 0), 1, QStringLiteral("1234567"));
    QTest::newRow("monthly on the 28th")
        << repeating(RepeatKind::Months, QDate(2026, 12, 28), QTime(9, 15));
    QTest::newRow("yearly") << repeating(RepeatKind::Years, QDate(2027, 3, 15), QTime(0, 0));
    // Days that shorter months lack keep the program's rule through its own mark.
    QTest::newRow("monthly on the 31st")
        << repeating(RepeatKind::Months, QDate(2027, 1, 31), QTime(9, 15));
    QTest::newRow("yearly on 29 February")
        << repeating(RepeatKind::Years, QDate(2028, 2, 29), QTime(9, 15));
    QTest::newRow("lead minutes") << lead(sampleRecord(), 0, 0, 59);
    QTest::newRow("lead hours") << lead(sampleRecord(), 0, 23, 0);
    QTest::newRow("lead days") << lead(sampleRecord(), 364, 0, 0);
    QTest::newRow("longest lead") << lead(
        repeating(RepeatKind::Years, QDate(2027, 3, 15), QTime(8, 0)), 364, 23, 59);
    QTest::newRow("lead on a weekly event")
        << lead(repeating(RepeatKind::Weeks, monday, QTime(8, 0), 1, QStringLiteral("7")), 1, 2, 3);
    QTest::newRow("seconds of the time") << sampleRecord(u"Óra"_qs, monday, QTime(10, 0, 42));
    QTest::newRow("night of the change to summer time")
        << sampleRecord(u"Éjjel"_qs, QDate(2027, 3, 28), QTime(2, 30));
    QTest::newRow("two lines") << sampleRecord(u"Első sor\r\nMásodik, <B>vastag</B>; $YEAR\r\n"_qs);
    // Category 7 repeating yearly is the birthday kind that a BIRTHDAY category also reads as.
    EventRecord birthday = sampleRecord(u"Anya\r\n"_qs);
    birthday.category = QStringLiteral("7");
    birthday.repeat = static_cast<int>(RepeatKind::Years);
    QTest::newRow("birthday category") << birthday;
    for (int code = 0; code < categoryCount; ++code) {
        EventRecord record = sampleRecord();
        record.category = QString::number(code);
        QTest::addRow("category %d", code) << record;
    }
    EventRecord own = sampleRecord();
    // A comma in it is kept; a space after the comma is not (libical drops it).
    own.category = u"Kert,virágok; ház\\"_qs;
    QTest::newRow("category of the user's own") << own;
}

// An event written and read back is the event it was.
void IcalMappingTest::recordRoundTrip() {
    QFETCH(EventRecord, record);
    // Stored titles end every line with CR LF, as the event dialog writes them.
    if (!record.title.endsWith(u"\r\n"_qs))
        record.title += u"\r\n"_qs;
    // The uid is written and read back as it stands.
    const CalendarEvent event{QStringLiteral("uid-42@example.org"), record};
    const QByteArray text = calendarObject(event, budapest, stamp);
    // Read back with the same zone it was written in, so no time shifts.
    const CalendarReading reading = readCalendar(text, now, budapest);
    // Every record here maps to a kind directly: nothing refused, no rule taken as a one-off.
    QCOMPARE(reading.takenAsOneOff, 0);
    QCOMPARE(reading.refused, 0);
    const CalendarEvent back = single(reading);
    QCOMPARE(back.uid, event.uid);
    QCOMPARE(mapped(back.record), mapped(record));
}

// The RRULE written for each kind, if any. Characters other than weekday digits 1 to 7 are
// ignored: x2 6 gives MO,FR, while 089 names no weekday and so writes no rule.
void IcalMappingTest::writtenRule_data() {
    QTest::addColumn<EventRecord>("record");
    QTest::addColumn<QByteArray>("line");
    const QDate monday(2026, 12, 14);
    QTest::newRow("one-off") << sampleRecord() << QByteArray();
    QTest::newRow("daily") << repeating(RepeatKind::Days, monday, QTime(8, 0))
                           << QByteArray("RRULE:FREQ=DAILY\r\n");
    QTest::newRow("every 3 days") << repeating(RepeatKind::NDays, monday, QTime(8, 0), 3)
                                  << QByteArray("RRULE:FREQ=DAILY;INTERVAL=3\r\n");
    QTest::newRow("weekly") << repeating(RepeatKind::Weeks, monday, QTime(8, 0), 1, u"x2 6"_qs)
                            << QByteArray("RRULE:FREQ=WEEKLY;BYDAY=MO,FR\r\n");
    QTest::newRow("monthly") << repeating(RepeatKind::Months, monday, QTime(8, 0))
                             << QByteArray("RRULE:FREQ=MONTHLY\r\n");
    QTest::newRow("monthly on the 30th, marked")
        << repeating(RepeatKind::Months, QDate(2026, 11, 30), QTime(8, 0))
        << QByteArray("RRULE:FREQ=MONTHLY\r\nX-VOMBREL-SHORT-MONTH:LAST-DAY\r\n");
    QTest::newRow("yearly") << repeating(RepeatKind::Years, monday, QTime(8, 0))
                            << QByteArray("RRULE:FREQ=YEARLY\r\n");
    // Records that can never repeat are written as what they do: one moment.
    QTest::newRow("interval 0") << repeating(RepeatKind::NDays, monday, QTime(8, 0), 0)
                                << QByteArray();
    QTest::newRow("weekly without weekday")
        << repeating(RepeatKind::Weeks, monday, QTime(8, 0), 1, u"089"_qs) << QByteArray();
    QTest::newRow("unknown kind") << repeating(RepeatKind(9), monday, QTime(8, 0)) << QByteArray();
}

void IcalMappingTest::writtenRule() {
    QFETCH(EventRecord, record);
    QFETCH(QByteArray, line);
    const QByteArray object = calendarObject({u"u"_qs, record}, budapest, stamp);
    // Searches only from the event on, so nothing written before it, such as the zone definition,
    // adds to the count.
    const QByteArray text = object.mid(object.indexOf("BEGIN:VEVENT"));
    // Exactly one rule where one is expected, none otherwise.
    QCOMPARE(text.count("RRULE"), line.isEmpty() ? 0 : 1);
    if (!line.isEmpty())
        QVERIFY2(text.contains(line), text.constData());
}

// Rules, alarms and categories another program might write that fit the record's kinds.
void IcalMappingTest::textRoundTrip_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::newRow("daily") << QByteArray("RRULE:FREQ=DAILY\r\n");
    QTest::newRow("every 10 days") << QByteArray("RRULE:FREQ=DAILY;INTERVAL=10\r\n");
    QTest::newRow("weekly") << QByteArray("RRULE:FREQ=WEEKLY;BYDAY=SU,TU,SA\r\n");
    QTest::newRow("monthly") << QByteArray("RRULE:FREQ=MONTHLY\r\n");
    QTest::newRow("yearly") << QByteArray("RRULE:FREQ=YEARLY\r\n");
    QTest::newRow("lead 1 day 2 hours 3 minutes")
        << QByteArray("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                      "TRIGGER:-P1DT2H3M\r\nEND:VALARM\r\n");
    QTest::newRow("lead 15 minutes") << QByteArray("BEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                                   "DESCRIPTION:x\r\nTRIGGER:-PT15M\r\n"
                                                   "END:VALARM\r\n");
    QTest::newRow("categories") << QByteArray("CATEGORIES:Birthday\r\n");
}

// What another program writes in a form our kinds express comes back as it was.
void IcalMappingTest::textRoundTrip() {
    QFETCH(QByteArray, lines);
    const QByteArray text =
        calendar("DTSTART;TZID=Europe/Budapest:20261208T090000\r\nSUMMARY:x\r\n" + lines);
    const CalendarEvent event = single(readCalendar(text, now, budapest));
    const QByteArray written = calendarObject(event, budapest, stamp);
    // Splitting at LF leaves each CR on its line, so line plus LF is the full CR LF line; wrapper
    // lines and alarm ACTION and DESCRIPTION lines need not come back as written.
    for (const QByteArray& line : lines.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("BEGIN") && !line.startsWith("END") &&
            !line.startsWith("ACTION") && !line.startsWith("DESCRIPTION"))
            QVERIFY2(written.contains(line + '\n'), written.constData());
    }
}

// The at helper fills in what the reading gives by default: title x with CR LF, category Other,
// interval 1, no lead.
void IcalMappingTest::reading_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<Mapped>("expected");
    QTest::addColumn<bool>("oneOff");
    const QString other = categoryCode(EventCategory::Other);
    const auto at = [&](const QDate& date, const QTime& time, int repeat = 0) {
        return Mapped{u"x\r\n"_qs, other, repeat, date, time, {}, 1, 0, 0, 0};
    };
    const QDate tuesday(2026, 12, 8);
    const QTime nine(9, 0);
    const QByteArray start = "SUMMARY:x\r\nDTSTART;TZID=Europe/Budapest:20261208T090000\r\n";

    // An all-day start reads as midnight, and its alarm gives no lead.
    QTest::newRow("all-day: midnight, no lead")
        << QByteArray("SUMMARY:x\r\nDTSTART;VALUE=DATE:20261224\r\nBEGIN:VALARM\r\n"
                      "ACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n")
        << at(QDate(2026, 12, 24), QTime(0, 0)) << false;
    QTest::newRow("all-day yearly birthday")
        << QByteArray("SUMMARY:x\r\nDTSTART;VALUE=DATE:19800503\r\nRRULE:FREQ=YEARLY\r\n"
                      "CATEGORIES:BIRTHDAY,Family\r\n")
        << Mapped{u"x\r\n"_qs, u"7"_qs, 5, QDate(1980, 5, 3), QTime(0, 0), {}, 1, 0, 0, 0} << false;
    // 07:00 UTC in summer is 09:00 in Budapest, at UTC+2.
    QTest::newRow("UTC time") << QByteArray("SUMMARY:x\r\nDTSTART:20260701T070000Z\r\n")
                              << at(QDate(2026, 7, 1), nine) << false;
    // A time with no zone is taken as local.
    QTest::newRow("floating time")
        << QByteArray("SUMMARY:x\r\nDTSTART:20261208T090000\r\n") << at(tuesday, nine) << false;
    // A zone given only by name, with no zone definition in the text, is still resolved.
    QTest::newRow("zone known by name only")
        << QByteArray("SUMMARY:x\r\nDTSTART;TZID=America/New_York:20261207T200000\r\n")
        << at(tuesday, QTime(2, 0)) << false;
    // 20:00 on Monday in New York is 02:00 on Tuesday here: the weekdays move along.
    QTest::newRow("weekly from another zone")
        << QByteArray("SUMMARY:x\r\nDTSTART;TZID=America/New_York:20261207T200000\r\n"
                      "RRULE:FREQ=WEEKLY;BYDAY=MO,SA\r\n")
        << Mapped{u"x\r\n"_qs, other, 3, tuesday, QTime(2, 0), u"13"_qs, 1, 0, 0, 0} << false;
    // Tuesday is digit 3.
    QTest::newRow("weekly without BYDAY: the weekday of DTSTART")
        << start + "RRULE:FREQ=WEEKLY\r\n"
        << Mapped{u"x\r\n"_qs, other, 3, tuesday, nine, u"3"_qs, 1, 0, 0, 0} << false;
    // BYMONTHDAY and BYMONTH that only restate the start's own day and month are read as the plain
    // kinds, 4 monthly and 5 yearly.
    QTest::newRow("monthly naming its day") << start + "RRULE:FREQ=MONTHLY;BYMONTHDAY=8\r\n"
                                            << at(tuesday, nine, 4) << false;
    QTest::newRow("yearly naming its day")
        << start + "RRULE:FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=8\r\n"
        << at(tuesday, nine, 5) << false;
    // With no SUMMARY the title stays empty, without CR LF.
    QTest::newRow("no summary, no category")
        << QByteArray("DTSTART;TZID=Europe/Budapest:20261208T090000\r\n")
        << Mapped{{}, other, 0, tuesday, nine, {}, 1, 0, 0, 0} << false;
    // A category given by its display text maps to its code.
    QTest::newRow("category by display name")
        << start + u"CATEGORIES:munka\r\n"_qs.toUtf8()
        << Mapped{u"x\r\n"_qs, u"3"_qs, 0, tuesday, nine, {}, 1, 0, 0, 0} << false;
    // Only a trigger before the start, measured from the start, becomes a lead.
    QTest::newRow("alarm after the start: no lead")
        << start + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:PT5M\r\n"
                   "END:VALARM\r\n"
        << at(tuesday, nine) << false;
    QTest::newRow("alarm before the end: no lead")
        << start + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                   "TRIGGER;RELATED=END:-PT5M\r\nEND:VALARM\r\n"
        << at(tuesday, nine) << false;
    // Two weeks give 14 lead days.
    QTest::newRow("lead of two weeks")
        << start + "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-P2W\r\nEND:VALARM\r\n"
        << Mapped{u"x\r\n"_qs, other, 0, tuesday, nine, {}, 1, 14, 0, 0} << false;
    // 365 days is more than the record's longest lead, so no lead is kept.
    QTest::newRow("lead longer than a year: none")
        << start + "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-P365D\r\nEND:VALARM\r\n"
        << at(tuesday, nine) << false;

    // Rules our kinds cannot express: the next occurrence from now (Monday
    // 7 December 2026, 12:00) as a one-off.
    const QByteArray weekly = "SUMMARY:x\r\nDTSTART;TZID=Europe/Budapest:20261102T100000\r\n";
    // The present is the first Monday of its month, so the second Monday is a week later.
    QTest::newRow("second Monday") << weekly + "RRULE:FREQ=MONTHLY;BYDAY=2MO\r\n"
                                   << at(QDate(2026, 12, 14), QTime(10, 0)) << true;
    // The start is five Mondays before the present, so ten weekly occurrences still have one left
    // next Monday.
    QTest::newRow("COUNT") << weekly + "RRULE:FREQ=WEEKLY;COUNT=10\r\n"
                           << at(QDate(2026, 12, 14), QTime(10, 0)) << true;
    // Today's 10:00 is before noon, so the next daily occurrence is tomorrow's.
    QTest::newRow("UNTIL") << weekly + "RRULE:FREQ=DAILY;UNTIL=20261231T090000Z\r\n"
                           << at(QDate(2026, 12, 8), QTime(10, 0)) << true;
    // Next Monday is excluded, so the Monday after it is taken.
    QTest::newRow("EXDATE")
        << weekly + "RRULE:FREQ=WEEKLY\r\nEXDATE;TZID=Europe/Budapest:20261214T100000\r\n"
        << at(QDate(2026, 12, 21), QTime(10, 0)) << true;
    // Extra dates with no rule: the first one still ahead.
    QTest::newRow("RDATE only")
        << weekly + "RDATE;TZID=Europe/Budapest:20261209T110000,20261210T110000\r\n"
        << at(QDate(2026, 12, 9), QTime(11, 0)) << true;
    // Every other week from the start lands on next Monday.
    QTest::newRow("every second week") << weekly + "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n"
                                       << at(QDate(2026, 12, 14), QTime(10, 0)) << true;
    // Hourly from 10:00 today gives noon itself: an occurrence at the present moment counts.
    QTest::newRow("every hour")
        << QByteArray("SUMMARY:x\r\nDTSTART;TZID=Europe/Budapest:20261207T100000\r\n"
                      "RRULE:FREQ=HOURLY\r\n")
        << at(QDate(2026, 12, 7), QTime(12, 0)) << true;
    // Without the mark, months lacking a 31st are skipped, so the next is the present month's
    // 31st.
    QTest::newRow("monthly on the 31st skips short months")
        << QByteArray("SUMMARY:x\r\nDTSTART;TZID=Europe/Budapest:20261031T100000\r\n"
                      "RRULE:FREQ=MONTHLY\r\n")
        << at(QDate(2026, 12, 31), QTime(10, 0)) << true;
    // Without the mark, the next occurrence is the leap day of the next leap year.
    QTest::newRow("yearly on 29 February")
        << QByteArray("SUMMARY:x\r\nDTSTART;TZID=Europe/Budapest:20240229T100000\r\n"
                      "RRULE:FREQ=YEARLY\r\n")
        << at(QDate(2028, 2, 29), QTime(10, 0)) << true;
    // A mark named for another program is not honoured.
    QTest::newRow("the 31st with another program's mark")
        << QByteArray("SUMMARY:x\r\nDTSTART;TZID=Europe/Budapest:20261031T100000\r\n"
                      "RRULE:FREQ=MONTHLY\r\nX-OTHER-SHORT-MONTH:LAST-DAY\r\n")
        << at(QDate(2026, 12, 31), QTime(10, 0)) << true;
    // All three occurrences are past, so the start itself is kept.
    QTest::newRow("finished series: its start") << weekly + "RRULE:FREQ=DAILY;COUNT=3\r\n"
                                                << at(QDate(2026, 11, 2), QTime(10, 0)) << true;
}

// Besides the mapping, each read event carries the flags and dates the event dialog gives a new
// one, with admonishDate on the present's date.
void IcalMappingTest::reading() {
    QFETCH(QByteArray, lines);
    QFETCH(Mapped, expected);
    QFETCH(bool, oneOff);
    const CalendarReading reading = readCalendar(calendar(lines), now, budapest);
    QCOMPARE(reading.refused, 0);
    QCOMPARE(reading.takenAsOneOff, oneOff ? 1 : 0);
    const CalendarEvent event = single(reading);
    QCOMPARE(event.uid, u"test-1"_qs);
    QCOMPARE(mapped(event.record), expected);
    // Stored as the event dialog stores a new event.
    QVERIFY(event.record.important);
    QVERIFY(!event.record.last);
    QCOMPARE(event.record.originalDate, event.record.date);
    QCOMPARE(event.record.admonishDate, now.date());
}

// Also: a byte order mark before the text is skipped.
void IcalMappingTest::refusedAndOneOffCounts() {
    // Two components without a usable start are refused; the RECURRENCE-ID component joins its
    // series instead of becoming an event, and that series is taken as a one-off at its next
    // occurrence, its own start the day after the present; the VTODO is neither read nor counted.
    const QByteArray text =
        "\xEF\xBB\xBF"
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
        "BEGIN:VEVENT\r\nUID:no-start\r\nSUMMARY:a\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:bad-start\r\nDTSTART:2026130X\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:kept\r\nDTSTART:20261208T090000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:changed\r\nDTSTART:20261208T090000\r\nRRULE:FREQ=DAILY\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:changed\r\nRECURRENCE-ID:20261209T090000\r\n"
        "DTSTART:20261209T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:task\r\nDTSTART:20261208T090000\r\nEND:VTODO\r\n"
        "END:VCALENDAR\r\n";
    const CalendarReading reading = readCalendar(text, now, budapest);
    QCOMPARE(reading.refused, 2);
    QCOMPARE(reading.takenAsOneOff, 1);
    QCOMPARE(reading.events.size(), std::size_t(2));
    QCOMPARE(reading.events[0].uid, u"kept"_qs);
    QCOMPARE(reading.events[1].uid, u"changed"_qs);
    QCOMPARE(reading.events[1].record.repeat, 0);
    QCOMPARE(reading.events[1].record.date, QDate(2026, 12, 8));
}

// Each must throw: empty text, XML, an event with no calendar around it, binary bytes, and a
// vCard.
void IcalMappingTest::notCalendarText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("XML export") << QByteArray("<?xml version=\"1.0\"?>\n<DATAPACKET/>\n");
    QTest::newRow("a bare event") << QByteArray(
        "BEGIN:VEVENT\r\nDTSTART:20261208T090000\r\nEND:VEVENT\r\n");
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe", 4);
    QTest::newRow("vcard") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n");
}

void IcalMappingTest::notCalendarText() {
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(CalendarFormatError, readCalendar(text, now, budapest));
}

// Times are written in the local zone under its own name, with its rules.
void IcalMappingTest::zoneOfTheWrittenTimes() {
    // A local 10:00 is written with TZID and a zone definition; with UTC as the zone the same time
    // takes a Z suffix and no definition.
    const QByteArray text = calendarObject({u"u"_qs, sampleRecord()}, budapest, stamp);
    QVERIFY2(text.contains("DTSTART;TZID=Europe/Budapest:20260504T100000\r\n"), text.constData());
    QVERIFY2(text.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Budapest\r\n"), text.constData());
    QVERIFY(text.contains("DTSTAMP:20261201T080000Z\r\n"));
    const QByteArray utc = calendarObject({u"u"_qs, sampleRecord()}, QTimeZone::utc(), stamp);
    QVERIFY2(utc.contains("DTSTART:20260504T100000Z\r\n"), utc.constData());
    QVERIFY(!utc.contains("VTIMEZONE"));
}

QTEST_GUILESS_MAIN(IcalMappingTest)
#include "tst_ical_mapping.moc"
