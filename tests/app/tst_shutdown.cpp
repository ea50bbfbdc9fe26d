/*
 * Tests runShutdownSteps and the one-time core shutdown. Each step hook records its name and
 * throws when it is the row's failing step. The rows show that the steps run as timer,
 * descriptors, database, language, movie, tray, that a throwing step stops the steps after it, and
 * that the failure is traced as one line naming the step's field and the exception text.
 * coreShutdownRunsOnce shows that ShutDownCore runs the registered function on its first call only
 * and leaves isCoreShutDown true.
 */
#include "app/shutdown.h"
#include "platform/trace.h"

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
    QTest::addColumn<QStringList>("traced");
    const QStringList all{"timer", "descriptors", "database", "language", "movie", "tray"};
    QTest::newRow("all succeed") << QString() << all << QStringList();
    QTest::newRow("database fails")
        << "database" << QStringList{"timer", "descriptors", "database"}
        << QStringList{"shutdown step closeDatabase failed: step failed"};
    QTest::newRow("first fails") << "timer" << QStringList{"timer"}
                                 << QStringList{"shutdown step stopTimer failed: step failed"};
}

void ShutdownTest::stepsRunInOrder() {
    QFETCH(QString, failingStep);
    QFETCH(QStringList, expected);
    QStringList ran;
    const auto step = [&](const QString& name) {
        // The name is captured by value because step returns this lambda after its parameter is
        // gone; ran and failingStep outlive every call.
        return [&ran, &failingStep, name] {
            ran.append(name);
            if (name == failingStep)
                throw std::runtime_error("step failed");
        };
    };
    ShutdownSteps steps;
    // Assigned in a different order from the expected run, so the order comes from
    // runShutdownSteps and not from assignment.
    steps.removeTrayIcon = step("tray");
    steps.stopMovie = step("movie");
    steps.releaseLanguage = step("language");
    steps.closeDatabase = step("database");
    steps.clearDescriptorTables = step("descriptors");
    steps.stopTimer = step("timer");
    QStringList traced;
    // The sink is replaced and tracing is enabled only around the run, then both are restored.
    const TraceSink previousSink =
        installTraceSink([&traced](const QString& line) { traced.append(line); });
    setTraceEnabled(true);
    runShutdownSteps(steps);
    setTraceEnabled(false);
    installTraceSink(previousSink);
    QCOMPARE(ran, expected);
    // Compares against the row's "traced" column; no failure means no trace line.
    QTEST(traced, "traced");
}

void ShutdownTest::coreShutdownRunsOnce() {
    int runs = 0;
    QVERIFY(!isCoreShutDown());
    registerCoreShutdown([&runs] { ++runs; });
    ShutDownCore();
    ShutDownCore();
    QCOMPARE(runs, 1);
    QVERIFY(isCoreShutDown());
    // An empty function clears the registration.
    registerCoreShutdown({});
}

QTEST_GUILESS_MAIN(ShutdownTest)
#include "tst_shutdown.moc"
