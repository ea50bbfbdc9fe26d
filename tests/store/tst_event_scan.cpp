/*
 * Tests EventScan, which warns about due records through queueMessage and moves repeating records
 * on, driven by runMaintenance calls under a FakeClock in Budapest time. ScanFixture builds a
 * numbered database in a temporary folder, sorts the table by date, time and title, and collects
 * reminders and the ids passed to cannotAdvance. The cases cover warning windows, reminder texts
 * and order, clocks set back, summer-time changes and the last-check time kept in settings. A
 * randomized case runs Visit::WhenDue and Visit::EveryStep side by side on the same clock moves
 * and requires equal reminders, records and files.
 */
#include "settings/settings_file.h"
#include "store/event_scan.h"
#include "store/event_table.h"
#include "support/fake_clock.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

namespace {

// Holds the arguments of one queueMessage call; the defaulted equality lets whole reminder lists
// be compared.
struct Reminder {
    QString text;
    int animation = 0;
    int category = 0;
    bool holdEnd = false;
    friend bool operator==(const Reminder&, const Reminder&) = default;
};

// Category "1", interval 1, important and a delete time of 15. The admonish and original dates and
// times equal the event's own, so each record starts consistent with its date.
EventRecord makeRecord(const QString& title, int repeat, const QDate& date, const QTime& time) {
    EventRecord record;
    record.title = title;
    record.category = QStringLiteral("1");
    record.repeat = repeat;
    record.date = date;
    record.time = time;
    record.repeatDayNr = 1;
    record.important = true;
    record.deleteTime = 15;
    record.admonishDate = date;
    record.admonishTime = time;
    record.originalDate = date;
    record.originalTime = time;
    return record;
}

// Every local time the tests build goes through this zone, so the 29 March and 25 October 2026
// summer-time changes apply.
const QTimeZone budapest("Europe/Budapest");

// A database in a temporary folder, a clock in Budapest and a scan whose
// reminders are collected.
struct ScanFixture {
    // Members are initialized in declaration order, so table, clock, settings, both collection
    // lists and visit exist before scan, which takes references to them and is built last.
    QTemporaryDir folder;
    FakeClock clock;
    EventTable table;
    // The scan reads and writes its last-check keys in this file; storedLastCheck writes into it
    // before the first run.
    SettingsFile settings{folder.filePath(QStringLiteral("settings.ini"))};
    QList<Reminder> reminders;
    QList<qint64> neverInFuture;
    EventScan::Visit visit;
    EventScan scan{
        table, clock,
        EventScan::Hooks{
            .queueMessage =
                [this](const QString& text, int animation, int category, bool hold) {
                    reminders.append({text, animation, category, hold});
                },
            .userName = [] { return QStringLiteral("Anna"); },
            .cannotAdvance = [this](const EventRecord& record) { neverInFuture.append(record.id); },
        },
        visit};

    ScanFixture(const std::vector<EventRecord>& records, const QDateTime& start,
                EventScan::Visit visitRecords = EventScan::Visit::WhenDue)
        : clock(start)
        , visit(visitRecords) {
        // Ids 1 to n follow the position in the list given, so record(1) is the first record
        // passed in.
        std::vector<EventRecord> numbered = records;
        for (std::size_t index = 0; index < numbered.size(); ++index)
            numbered[index].id = qint64(index) + 1;
        const QString path = folder.filePath(QStringLiteral("database.dat"));
        EventTable::createFile(path, numbered);
        // The table is opened only after the file is written, and it is sorted before any scan
        // runs.
        table.open(path);
        table.setSortFields(QStringLiteral("Date;Time;Title"));
    }

    // Runs a maintenance step every second until the given moment.
    void runUntil(const QDateTime& end) {
        // Each loop advances the clock by one second before running, so the first step runs at
        // start plus one second and the last at or just past end.
        while (clock.now() < end) {
            clock.advance(1000);
            scan.runMaintenance(settings);
        }
    }
    // Dereferences findById without a check, so the id must exist in the table.
    const EventRecord& record(qint64 id) const { return *table.findById(id); }
};

QDateTime at(const QDate& date, const QTime& time) {
    return QDateTime(date, time, budapest);
}

// A table of records around start: ties in date, time and title, leads,
// warned and unwarned records, every kind of repeat, and records that can
// never move on.
std::vector<EventRecord> randomRecords(QRandomGenerator& random, const QDateTime& start) {
    // Two titles differ only in case, so ties in date and time are broken by title in both
    // fixtures.
    const QStringList titles{QStringLiteral("alma"), QStringLiteral("Alma"),
                             QStringLiteral("körte"), QStringLiteral("szilva")};
    std::vector<EventRecord> records;
    // Between 5 and 39 records, since the upper bound of bounded is excluded.
    const int count = random.bounded(5, 40);
    for (int index = 0; index < count; ++index) {
        // Half of them come within minutes of the start, where the ticks pass.
        const bool near = random.bounded(2) == 0;
        // Near records lie from one minute before to just under five minutes after start; far
        // records lie up to three days either side at a five-minute time.
        const QDate date = near ? start.date() : start.date().addDays(random.bounded(-3, 4));
        const QTime time = near ? start.time().addSecs(random.bounded(-60, 300))
                                : QTime(random.bounded(24), 5 * random.bounded(12));
        EventRecord record =
            makeRecord(titles[random.bounded(titles.size())], random.bounded(6), date, time);
        // Intervals from 0 to 3, so some records have interval 0, which the test below shows can
        // never move on.
        record.repeatDayNr = random.bounded(4);
        // One record in five has an empty weekday set, the rest a single digit from 1 to 7.
        record.selectedDays =
            random.bounded(5) == 0 ? QString() : QString::number(random.bounded(1, 8));
        record.last = random.bounded(4) == 0;
        // One record in three gets a lead of up to 30 minutes, 2 hours and 1 day.
        if (random.bounded(3) == 0) {
            record.showTimeMinute = random.bounded(31);
            record.showTimeHour = random.bounded(3);
            record.showTimeDay = random.bounded(2);
        }
        records.push_back(record);
    }
    return records;
}

// While it lives, temporary files go to memory when the system offers a
// memory file system: the walk of every step syncs each record it writes.
class TemporaryFilesInMemory {
public:
    // TMPDIR is read at construction and put back by the destructor, so it must be created before
    // the fixtures whose QTemporaryDir should pick it up, and it cannot be copied, which would
    // restore it twice.
    TemporaryFilesInMemory()
        : previous(qgetenv("TMPDIR")) {
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            qputenv("TMPDIR", "/dev/shm");
    }
    ~TemporaryFilesInMemory() { qputenv("TMPDIR", previous); }
    TemporaryFilesInMemory(const TemporaryFilesInMemory&) = delete;
    TemporaryFilesInMemory& operator=(const TemporaryFilesInMemory&) = delete;

private:
    QByteArray previous;
};

// The next move of the clock in milliseconds: mostly a tick, sometimes a
// pause, a long absence, a small step back or a clock set back.
qint64 randomClockMove(QRandomGenerator& random) {
    // Of 100 rolls: 80 give one second, 8 give 2 to 299 seconds, 4 give 1 to 399 days, 3 step back
    // 1 to 119 seconds, and 5 step back from 180 seconds to just under ten days. The short steps
    // back stay under the two minutes that smallStepsBackAreNoStepsBack shows are ignored, while
    // the long ones exceed it.
    constexpr qint64 second = 1000;
    constexpr qint64 day = 86'400 * second;
    const int kind = random.bounded(100);
    if (kind < 80)
        return second;
    if (kind < 88)
        return second * random.bounded(2, 300);
    if (kind < 92)
        return day * random.bounded(1, 400);
    if (kind < 95)
        return -second * random.bounded(1, 120);
    return -second * random.bounded(180, 10 * 86'400);
}

} // namespace

class EventScanTest : public QObject {
    Q_OBJECT

private slots:
    // Without a lead the window runs from 8:00:00 to 50 seconds after; with one hour of lead it
    // runs from 7:00:00 to 8:00:00.
    void warningWindow_data() {
        QTest::addColumn<int>("leadHours");
        QTest::addColumn<QTime>("firstWarned");
        QTest::addColumn<QTime>("lastPossible");

        QTest::newRow("no lead: 50 seconds of grace") << 0 << QTime(8, 0, 0) << QTime(8, 0, 50);
        QTest::newRow("one hour of lead") << 1 << QTime(7, 0, 0) << QTime(8, 0, 0);
    }

    void warningWindow() {
        QFETCH(int, leadHours);
        QFETCH(QTime, firstWarned);
        QFETCH(QTime, lastPossible);
        const QDate day(2026, 12, 14);
        EventRecord daily = makeRecord(QStringLiteral("Reggeli gyógyszer"), 1, day, QTime(8, 0));
        daily.showTimeHour = leadHours;

        // Started at each second of the window, the record is warned at once;
        // one second before or after it, it is not.
        for (const QTime& start :
             {firstWarned.addSecs(-1), firstWarned, lastPossible, lastPossible.addSecs(1)}) {
            // Each start gets a fresh fixture and a single run, so only the start time decides.
            ScanFixture fixture({daily}, at(day, start));
            fixture.scan.runMaintenance(fixture.settings);
            const bool inWindow = start >= firstWarned && start <= lastPossible;
            QCOMPARE(fixture.reminders.size(), inWindow ? 1 : 0);
            // Started after 8:00, the daily record moves to the next day with last cleared; at or
            // before 8:00 it stays and last shows whether it was warned. With no lead, 8:00:50
            // warns and moves, while 7:59:59 does neither.
            if (start > QTime(8, 0)) {
                QCOMPARE(fixture.record(1).date, day.addDays(1));
                QVERIFY(!fixture.record(1).last);
            } else {
                QCOMPARE(fixture.record(1).date, day);
                QCOMPARE(fixture.record(1).last, inWindow);
            }
        }
    }

    void dailyRecordIsWarnedOnceThenMoved() {
        const QDate day(2026, 12, 14);
        ScanFixture fixture({makeRecord(QStringLiteral("Séta"), 1, day, QTime(8, 0))},
                            at(day, QTime(7, 59, 0)));
        // Ticks run from 7:59:01 through 8:02, passing 8:00 with about two minutes of further
        // steps, and exactly one reminder must result.
        fixture.runUntil(at(day, QTime(8, 2)));
        QCOMPARE(fixture.reminders.size(), 1);
        const Reminder& reminder = fixture.reminders.first();
        // Category "1" is reported as the number 1; animation 70 and holding to the end are fixed
        // for this record.
        QCOMPARE(reminder.animation, 70);
        QCOMPARE(reminder.category, 1);
        QVERIFY(reminder.holdEnd);
        QVERIFY(reminder.text.startsWith(QStringLiteral("<B>Kedves Anna!</B>")));
        // The text ends with the date and time header, where the hour is not zero-padded, then the
        // title after a blank line.
        QVERIFY(reminder.text.endsWith(QStringLiteral("<B>2026.12.14 - 8:00:00</B><BR><BR>Séta")));
        QCOMPARE(fixture.record(1).date, day.addDays(1));
        QVERIFY(!fixture.record(1).last);
    }

    void reminderTexts_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("categoryNumber");

        // A hidden record (category 6) is replaced by a fixed notice that does not show its title.
        QTest::newRow("hidden shows the notice")
            << "6"
            << "Titkos dolog"
            << "<B>Kedves Anna!</B><BR><BR>Arra kértél, hogy szóljak Neked egy fontos dologról. A "
               "bejegyzésed szövege rejtett, elolvasni csak akkor tudod, ha belépsz a programba!"
            << 6;
        // $NSG and $NSD drop the greeting and the header, leaving only the title.
        QTest::newRow("no greeting, no header") << "0"
                                                << "$NSG$NSDFogorvos"
                                                << "Fogorvos" << 0;
        // A user category is reported as number -1.
        QTest::newRow("user category") << "Kert"
                                       << "$NSG$NSDMetszés"
                                       << "Metszés" << -1;
    }

    void reminderTexts() {
        QFETCH(QString, category);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QFETCH(int, categoryNumber);
        const QDate day(2026, 12, 14);
        EventRecord record = makeRecord(title, 0, day, QTime(10, 0));
        record.category = category;
        // Started 10 seconds after the 10:00 event, inside the 50-second window, so one run gives
        // one reminder.
        ScanFixture fixture({record}, at(day, QTime(10, 0, 10)));
        fixture.scan.runMaintenance(fixture.settings);
        QCOMPARE(fixture.reminders.size(), 1);
        QCOMPARE(fixture.reminders.first().text, expected);
        QCOMPARE(fixture.reminders.first().category, categoryNumber);
    }

    void remindersComeInDateOrderAcrossMoves() {
        // The daily record moves past the one-off at 9:30 and, with its lead
        // of a day, is warned again at its new place after it.
        const QDate day(2026, 12, 14);
        EventRecord daily = makeRecord(QStringLiteral("napi"), 1, day.addDays(-3), QTime(9, 0));
        daily.showTimeDay = 1;
        EventRecord oneOff = makeRecord(QStringLiteral("egyszeri"), 0, day, QTime(9, 30));
        oneOff.showTimeHour = 1;
        EventRecord later = makeRecord(QStringLiteral("késői"), 0, day.addDays(1), QTime(9, 5));
        later.showTimeDay = 1;
        // The records are passed in as later, daily, oneOff, so ids 1, 2 and 3 do not follow the
        // expected order.
        ScanFixture fixture({later, daily, oneOff}, at(day, QTime(9, 10)));
        fixture.scan.runMaintenance(fixture.settings);
        QStringList order;
        for (const Reminder& reminder : fixture.reminders)
            order.append(reminder.text.section(QStringLiteral("<BR><BR>"), -1));
        // The order follows the dates after moving: today 9:30, tomorrow 9:00 for the moved daily
        // record, then tomorrow 9:05.
        QCOMPARE(order, QStringList({"egyszeri", "napi", "késői"}));
        QCOMPARE(fixture.record(2).date, day.addDays(1));
    }

    void clockSetBackResetsAndRerolls() {
        const QDate day(2026, 12, 14);
        const EventRecord oneOff =
            makeRecord(QStringLiteral("fogorvos"), 0, day.addDays(1), QTime(10, 0));
        EventRecord weekly = makeRecord(QStringLiteral("heti"), 3, day.addDays(-14), QTime(9, 0));
        // Starting on 30 November, the weekly record is overdue when the clock stands on Tuesday
        // 15 December.
        weekly.selectedDays = QStringLiteral("2"); // Mondays; 14 December 2026 is a Monday
        ScanFixture fixture({oneOff, weekly}, at(day.addDays(1), QTime(9, 59)));
        fixture.runUntil(at(day.addDays(1), QTime(10, 0, 5)));
        QCOMPARE(fixture.reminders.size(), 1);
        QVERIFY(fixture.record(1).last);
        // After the run the one-off is marked last and the weekly record has moved to the next
        // Monday, 21 December.
        QCOMPARE(fixture.record(2).date, day.addDays(7));

        // Setting the clock back a day must clear last on the one-off and bring the weekly record
        // back to day, the Monday 9:00 after the new 8:00.
        fixture.clock.set(at(day, QTime(8, 0)));
        fixture.scan.runMaintenance(fixture.settings);
        QVERIFY(!fixture.record(1).last);
        QCOMPARE(fixture.record(2).date, day);

        fixture.clock.set(at(day.addDays(1), QTime(9, 59, 59)));
        fixture.runUntil(at(day.addDays(1), QTime(10, 0, 5)));
        // Passing 10:00 on the 15th again must warn about the one-off a second time.
        QCOMPARE(fixture.reminders.size(), 2);
    }

    void smallStepsBackAreNoStepsBack_data() {
        QTest::addColumn<int>("stepBackMs");
        QTest::addColumn<int>("passedOverAfterMs"); // a step passed over as quiet; 0: none
        QTest::addColumn<bool>("resets");

        QTest::newRow("half a second") << 500 << 0 << false;
        QTest::newRow("just under two minutes") << 119'999 << 0 << false;
        // A step back of 120 seconds or more resets last and warns again, while anything shorter
        // is ignored.
        QTest::newRow("two minutes") << 120'000 << 0 << true;
        QTest::newRow("ten minutes") << 600'000 << 0 << true;
        // Counted from the passed-over step 50 seconds later, the 71-second step back spans 121
        // seconds and so resets.
        QTest::newRow("71 s before the last step run, 121 s before one passed over")
            << 71'000 << 50'000 << true;
    }

    void smallStepsBackAreNoStepsBack() {
        QFETCH(int, stepBackMs);
        QFETCH(int, passedOverAfterMs);
        QFETCH(bool, resets);
        const QDate day(2026, 12, 14);
        EventRecord oneOff = makeRecord(QStringLiteral("fogorvos"), 0, day, QTime(10, 0));
        oneOff.showTimeMinute = 5;
        // With a five-minute lead the window opens at 9:55, so the run at 9:55:30 warns at once.
        ScanFixture fixture({oneOff}, at(day, QTime(9, 55, 30)));
        fixture.scan.runMaintenance(fixture.settings);
        QCOMPARE(fixture.reminders.size(), 1);

        if (passedOverAfterMs > 0)
            fixture.scan.notePassedStep(
                fixture.clock.now().addMSecs(passedOverAfterMs).toMSecsSinceEpoch());
        fixture.clock.set(fixture.clock.now().addMSecs(-stepBackMs));
        fixture.scan.runMaintenance(fixture.settings);
        fixture.runUntil(at(day, QTime(9, 58)));
        QCOMPARE(fixture.reminders.size(), resets ? 2 : 1);
        // last is true after the run until 9:58 in every row, whether or not a reset caused a
        // second warning.
        QVERIFY(fixture.record(1).last);
    }

    void restartInTheRepeatedAutumnHour() {
        // On 25 October 2026 Budapest's clocks go back from 3:00 summer time
        // to 2:00 winter time. The program runs at 2:50 summer time and is
        // started again at 2:10 winter time, twenty minutes later.
        const QDate day(2026, 10, 25);
        const auto utc = [&](const QTime& time) {
            return QDateTime(day, time, QTimeZone::utc()).toTimeZone(budapest);
        };
        const EventRecord oneOff = makeRecord(QStringLiteral("éjjel"), 0, day, QTime(2, 45));
        // UTC 0:44:59 is 2:44:59 summer time, one second before the 2:45 event's window.
        ScanFixture fixture({oneOff}, utc(QTime(0, 44, 59)));
        fixture.runUntil(utc(QTime(0, 50)));
        QCOMPARE(fixture.reminders.size(), 1);
        // The settings keep the local time text and the moment with its offset, +02:00 here.
        QCOMPARE(fixture.settings.readText("ORDER", "LastVerify"), "2026.10.25 2:50:00");
        QCOMPARE(fixture.settings.readText("ORDER", "LastVerifyMoment"),
                 "2026-10-25T02:50:00+02:00");

        // UTC 1:10 is 2:10 winter time: earlier on the wall clock than the stored 2:50, but 20
        // minutes later in real time.
        fixture.clock.set(utc(QTime(1, 10)));
        QCOMPARE(fixture.clock.now().time(), QTime(2, 10));
        // A new EventScan over the same table and settings stands for a restart; it queues
        // reminders into the same list.
        EventScan restarted(fixture.table, fixture.clock,
                            {.queueMessage = [&](const QString& text, int, int, bool) {
                                fixture.reminders.append({text, 70, 0, false});
                            }});
        restarted.runMaintenance(fixture.settings);
        // The record stays last after the restart, and ticking until 2:50 winter time passes 2:45
        // again without a second reminder.
        QVERIFY(fixture.record(1).last);
        while (fixture.clock.now() < utc(QTime(1, 50))) {
            fixture.clock.advance(1000);
            restarted.runMaintenance(fixture.settings);
        }
        QCOMPARE(fixture.reminders.size(), 1);
    }

    void storedLastCheck_data() {
        QTest::addColumn<QString>("localText");
        QTest::addColumn<QString>("momentText");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("resets");

        const QDate day(2026, 10, 25);
        const QDateTime winterTen = QDateTime(day, QTime(1, 10), QTimeZone::utc());
        // Without a moment text only the local text counts: a text one day after now resets, one
        // hour before now does not.
        QTest::newRow("older file, set back a day") << "2026.10.26 9:00:00"
                                                    << "" << at(day, QTime(9, 0)) << true;
        QTest::newRow("older file, clock moved on") << "2026.10.25 9:00:00"
                                                    << "" << at(day, QTime(10, 0)) << false;
        // The stored moment is 2:50 at +01:00, which is UTC 1:50, while now is UTC 1:10, forty
        // minutes earlier, so last is reset.
        QTest::newRow("winter time set back forty minutes")
            << "2026.10.25 2:50:00"
            << "2026-10-25T02:50:00+01:00" << winterTen << true;
        // Here the local text lies three hours after now while the moment lies a day before it,
        // and a reset is expected.
        QTest::newRow("local text rewritten by an older copy since")
            << "2026.10.26 12:00:00"
            << "2026-10-25T02:50:00+02:00" << at(day.addDays(1), QTime(9, 0)) << true;
        // With local text that does not parse, nothing resets, although the moment is 3 hours
        // after now.
        QTest::newRow("unreadable local text")
            << "tegnap"
            << "2026-10-26T12:00:00+01:00" << at(day.addDays(1), QTime(9, 0)) << false;
    }

    void storedLastCheck() {
        QFETCH(QString, localText);
        QFETCH(QString, momentText);
        QFETCH(QDateTime, now);
        QFETCH(bool, resets);
        EventRecord later =
            makeRecord(QStringLiteral("később"), 0, QDate(2027, 1, 1), QTime(12, 0));
        // The record lies in 2027 and starts marked last, so a reset shows as last turning false.
        later.last = true;
        ScanFixture fixture({later}, now.toTimeZone(budapest));
        fixture.settings.writeText("ORDER", "LastVerify", localText);
        if (!momentText.isEmpty())
            fixture.settings.writeText("ORDER", "LastVerifyMoment", momentText);
        fixture.scan.runMaintenance(fixture.settings);
        QCOMPARE(fixture.record(1).last, !resets);
    }

    void springForwardGapIsWarnedAfterIt_data() {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("leadMinutes");
        QTest::addColumn<QDate>("dateAfter");

        // On 29 March 2026 Budapest's clocks jump from 2:00 to 3:00.
        const QDate day(2026, 3, 29);
        // 2:30 does not exist on 29 March; each row expects one reminder, admonishTime 3:00 and
        // the given date afterwards.
        QTest::newRow("one-off at 2:30") << 0 << 0 << day;
        // The ten-minute lead starts at 2:20, also inside the gap, so the warning still comes at
        // 3:00.
        QTest::newRow("one-off at 2:30, ten minutes of lead") << 0 << 10 << day;
        // The daily record moves on to the next day once it has been warned.
        QTest::newRow("daily at 2:30") << 1 << 0 << day.addDays(1);
    }

    void springForwardGapIsWarnedAfterIt() {
        QFETCH(int, repeat);
        QFETCH(int, leadMinutes);
        QFETCH(QDate, dateAfter);
        const QDate day(2026, 3, 29);
        EventRecord record = makeRecord(QStringLiteral("hajnal"), repeat, day, QTime(2, 30));
        record.showTimeMinute = leadMinutes;
        ScanFixture fixture({record}, at(day, QTime(1, 59)));
        fixture.runUntil(at(day, QTime(3, 5)));
        QCOMPARE(fixture.reminders.size(), 1);
        QCOMPARE(fixture.record(1).admonishTime, QTime(3, 0));
        QCOMPARE(fixture.record(1).date, dateAfter);
    }

    void autumnDaylightSavingResetsNothing() {
        // On 25 October 2026 Budapest's clocks go back from 3:00 to 2:00.
        const QDate day(2026, 10, 25);
        const EventRecord oneOff = makeRecord(QStringLiteral("reggel"), 0, day, QTime(2, 30));
        const auto summerTime = [&](const QTime& utc) {
            return QDateTime(day, utc, QTimeZone::utc()).toTimeZone(budapest);
        };
        // The lambda takes UTC times: 0:29 UTC is 2:29 summer time, one minute before the event.
        ScanFixture fixture({oneOff}, summerTime(QTime(0, 29)));
        fixture.runUntil(summerTime(QTime(0, 31)));
        QCOMPARE(fixture.reminders.size(), 1);

        // An hour of real time later the wall clock shows 2:30 again.
        const QDateTime repeated = fixture.clock.now().addSecs(3600);
        QVERIFY(repeated.time() < QTime(2, 32));
        while (fixture.clock.now() < repeated) {
            // Thirty-second steps pass the second 2:30 on the wall clock, which must give no
            // second reminder and leave last set.
            fixture.clock.advance(30 * 1000);
            fixture.scan.runMaintenance(fixture.settings);
        }
        QCOMPARE(fixture.reminders.size(), 1);
        QVERIFY(fixture.record(1).last);
    }

    void stepsWhenDueMatchTheWalkOfEveryStep_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QDateTime>("start");
        // Starts before the summer-time changes, so the moves cross them.
        for (quint32 seed = 1; seed <= 12; ++seed) {
            // Even seeds start on 25 October and odd seeds on 29 March, both at 1:40, before the
            // change at 2:00 or 3:00.
            const QDate day = seed % 2 == 0 ? QDate(2026, 10, 25) : QDate(2026, 3, 29);
            QTest::addRow("seed %u", seed) << seed << at(day, QTime(1, 40));
        }
    }

    void stepsWhenDueMatchTheWalkOfEveryStep() {
        QFETCH(quint32, seed);
        QFETCH(QDateTime, start);
        // One generator makes both the records and every clock move, so the seed fixes the whole
        // run.
        QRandomGenerator random(seed);
        const std::vector<EventRecord> records = randomRecords(random, start);
        // Constructed before both fixtures, so their temporary folders go to memory when /dev/shm
        // is writable.
        const TemporaryFilesInMemory inMemory;
        // Both fixtures get the same records in the same order, so their ids match and their
        // tables can be compared directly.
        ScanFixture whenDue(records, start, EventScan::Visit::WhenDue);
        ScanFixture everyStep(records, start, EventScan::Visit::EveryStep);
        for (int step = 0; step < 300; ++step) {
            const qint64 move = randomClockMove(random);
            for (ScanFixture* fixture : {&whenDue, &everyStep}) {
                fixture->clock.advance(move);
                fixture->scan.runMaintenance(fixture->settings);
            }
            // Names the step in the failure message, so a mismatch shows where the two modes
            // parted.
            const QByteArray where = "step " + QByteArray::number(step);
            QVERIFY2(whenDue.reminders == everyStep.reminders, where);
            QVERIFY2(whenDue.neverInFuture == everyStep.neverInFuture, where);
            QVERIFY2(std::ranges::equal(whenDue.table.allRecords(), everyStep.table.allRecords()),
                     where);
        }
        // What the files hold is what memory holds.
        for (ScanFixture* fixture : {&whenDue, &everyStep}) {
            // Each file is reopened read-only, and its records must equal those held in memory.
            EventTable stored;
            stored.open(fixture->table.path(), EventTable::Access::ReadOnly);
            QVERIFY(std::ranges::equal(stored.allRecords(), fixture->table.allRecords()));
        }
    }

    void recordsThatCannotMoveOnDoNotHang_data() {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("days");

        // nDays records (repeat 2) with interval 0 or negative cannot reach a later date.
        QTest::newRow("nDays interval 0") << 2 << 0 << "";
        QTest::newRow("nDays interval -3") << 2 << -3 << "";
        // A weekly record whose weekday text names no usable day has no next date.
        QTest::newRow("weekly without a weekday") << 3 << 1 << "089x";
        // Three million days is over 8,000 years, so the next date from 2026 would lie past 9999.
        QTest::newRow("nDays whose next date is past the year 9999") << 2 << 3'000'000 << "";
    }

    void recordsThatCannotMoveOnDoNotHang() {
        QFETCH(int, repeat);
        QFETCH(int, interval);
        QFETCH(QString, days);
        const QDate day(2026, 12, 14);
        // Both records are five days overdue at 8:00; the broken one gets id 1 and the daily one
        // id 2.
        EventRecord broken =
            makeRecord(QStringLiteral("hibás"), repeat, day.addDays(-5), QTime(8, 0));
        broken.repeatDayNr = interval;
        broken.selectedDays = days;
        const EventRecord fine =
            makeRecord(QStringLiteral("rendes"), 1, day.addDays(-5), QTime(8, 0));
        ScanFixture fixture({broken, fine}, at(day, QTime(12, 0)));
        fixture.scan.runMaintenance(fixture.settings);
        // A single run must report only id 1, once, and return without hanging.
        QCOMPARE(fixture.neverInFuture, QList<qint64>{1});
        // The broken record keeps its date, while the daily record still moves to tomorrow, so one
        // stuck record does not stop the rest.
        QCOMPARE(fixture.record(1).date, day.addDays(-5));
        QCOMPARE(fixture.record(2).date, day.addDays(1));
    }
};

QTEST_GUILESS_MAIN(EventScanTest)
#include "tst_event_scan.moc"
