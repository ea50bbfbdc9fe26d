/*
 * Runs CalendarSyncRunner against a FakeServer over a small event table made anew for each test.
 * init writes a table of two events and a settings file naming a server. It builds a runner whose
 * error callback collects failure texts and whose server factory hands back the shared fake. The
 * tests check that a slow sync leaves the event loop free, that a failing server is reported once
 * and stores no sync state, and that without a server address nothing runs.
 */
#include "app/calendar_sync_runner.h"
#include "caldav/fake_calendar_server.h"
#include "settings/calendar_sync_settings.h"
#include "settings/settings_file.h"
#include "store/event_fixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

class CalendarSyncRunnerTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    EventTable table;
    std::shared_ptr<FakeServer> server;
    QStringList failures;
    std::unique_ptr<CalendarSyncRunner> runner;
    QString settingsPath;

    // Writes only the address; the other two settings stay empty.
    void setServer(const QString& address) {
        writeCalendarSyncSettings(SettingsFile(settingsPath), {address, {}, {}});
    }

private slots:
    void init() {
        // Files are named after the current test function, so each test gets its own pair in the
        // shared folder.
        const QString path = folder.filePath(QTest::currentTestFunction() + QStringLiteral(".dat"));
        EventTable::createFile(
            path, {withId(sampleRecord("Fogorvos"), 1), withId(sampleRecord("Úszás"), 2)});
        table.open(path);
        settingsPath = folder.filePath(QTest::currentTestFunction() + QStringLiteral(".ini"));
        setServer(QStringLiteral("https://cal.example.org/"));
        server =
            std::make_shared<FakeServer>(QTimeZone::systemTimeZone(), QDateTime::currentDateTime());
        failures.clear();
        runner = std::make_unique<CalendarSyncRunner>(
            table, [this](const QString&, const QString& text) { failures.append(text); },
            [this](const CalDavAccount&) -> std::shared_ptr<CalendarServer> { return server; });
    }
    void cleanup() {
        // The runner is dropped before the table it was built on is closed.
        runner.reset();
        table.close();
    }

    // The talk with the server runs beside the event loop: the program's
    // timers keep firing while the server takes its time.
    void syncRunsBesideTheEventLoop() {
        // With the server taking 400 ms and the timer firing every 10 ms, a free event loop gives
        // about 40 ticks; the test asks for at least 10, which a blocked loop would not reach.
        server->delay = 400ms;
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
        tick.start(10);
        QSignalSpy finished(runner.get(), &CalendarSyncRunner::finished);
        runner->start(settingsPath);
        QVERIFY(runner->isRunning());
        QVERIFY(finished.wait(10000));
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QCOMPARE(failures, QStringList());
        QCOMPARE(server->titles(), std::vector<QString>({"Fogorvos", "Úszás"}));
        // One sync object is stored for each of the two events.
        QCOMPARE(readSyncState(table.connection()).objects.size(), size_t(2));
    }

    void failureIsShownAndStoresNothing() {
        // The fake fails from its first request on.
        server->failAfter = 0;
        QSignalSpy finished(runner.get(), &CalendarSyncRunner::finished);
        runner->start(settingsPath);
        QVERIFY(finished.wait(10000));
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.front().contains(QStringLiteral("gone")));
        // After the failure there is no sync state and both events are still in the table, so a
        // failed sync changes neither.
        QVERIFY(readSyncState(table.connection()).objects.empty());
        QCOMPARE(table.totalCount(), 2);
    }

    void noServerNoSync() {
        // With an empty address, start returns without running, so no finished signal is awaited.
        setServer({});
        runner->start(settingsPath);
        QVERIFY(!runner->isRunning());
    }
};

QTEST_MAIN(CalendarSyncRunnerTest)
#include "tst_calendar_sync_runner.moc"
