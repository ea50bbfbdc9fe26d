/*
 * Checks the shutdown sequence: runShutdownSteps calls its six hooks in a fixed order and stops at
 * the first one that throws. ShutDownCore runs the registered core hook a single time and then
 * reports the core as shut down.
 */
#include "core/shutdown.h"

#include <QStringList>
#include <QTest>

#include <stdexcept>

class ShutdownTest : public QObject {
    Q_OBJECT
private slots:
    void stepsRunInOrder_data();
    void stepsRunInOrder();
    void coreShutdownRunsOnce();
};

void ShutdownTest::stepsRunInOrder_data() {
    QTest::addColumn<QString>("failingStep");
    QTest::addColumn<QStringList>("expected");
    const QStringList all{"timer", "descriptors", "database", "language", "movie", "tray"};
    QTest::newRow("all succeed") << QString() << all;
    QTest::newRow("database fails")
        << "database" << QStringList{"timer", "descriptors", "database"};
    QTest::newRow("first fails") << "timer" << QStringList{"timer"};
}

void ShutdownTest::stepsRunInOrder() {
    QFETCH(QString, failingStep);
    QFETCH(QStringList, expected);
    QStringList ran;
    // Each step records its name and then throws if it is the row's failing step; name is captured
    // by value because the argument is a temporary.
    const auto step = [&](const QString& name) {
        return [&ran, &failingStep, name] {
            ran.append(name);
            if (name == failingStep)
                throw std::runtime_error("step failed");
        };
    };
    ShutdownSteps steps;
    steps.removeTrayIcon = step("tray");
    steps.stopMovie = step("movie");
    steps.releaseLanguage = step("language");
    steps.closeDatabase = step("database");
    steps.clearDescriptorTables = step("descriptors");
    steps.stopTimer = step("timer");
    // The throw does not leave runShutdownSteps, since the comparison below still runs; in the
    // "database fails" row the language, movie and tray steps are skipped.
    runShutdownSteps(steps);
    QCOMPARE(ran, expected);
}

void ShutdownTest::coreShutdownRunsOnce() {
    int runs = 0;
    QVERIFY(!isCoreShutDown());
    registerCoreShutdown([&runs] { ++runs; });
    ShutDownCore();
    ShutDownCore();
    QCOMPARE(runs, 1);
    QVERIFY(isCoreShutDown());
    // The hook captures runs by reference, so it is replaced with an empty one before runs goes
    // out of scope.
    registerCoreShutdown({});
}

QTEST_GUILESS_MAIN(ShutdownTest)
#include "tst_shutdown.moc"
