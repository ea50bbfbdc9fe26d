/*
 * Checks IsProgramRunning against a fake process list holding two names and a completeness flag: a
 * name matches regardless of case and only as a whole name, an incomplete list is still searched,
 * and only an incomplete list sends the one error text the recorder catches.
 */
#include "engine/running_programs.h"

#include "support/fake_platform.h"
#include "support/message_recorder.h"

#include <QTest>

class RunningProgramsTest : public QObject {
    Q_OBJECT
private slots:
    void answer_data();
    void answer();
};

void RunningProgramsTest::answer_data() {
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("running");
    QTest::newRow("found, other case") << true << QStringLiteral("notepad.exe") << true;
    QTest::newRow("whole names only") << true << QStringLiteral("notepad") << false;
    QTest::newRow("incomplete list still counts") << false << QStringLiteral("NOTEPAD.EXE") << true;
    QTest::newRow("incomplete list, not found") << false << QStringLiteral("calc") << false;
}

void RunningProgramsTest::answer() {
    QFETCH(bool, complete);
    QFETCH(QString, asked);
    QFETCH(bool, running);
    MessageRecorder recorder;
    FakeProcessList processes;
    // The recorder collects the messages sent during the call; a complete list must leave it
    // empty.
    processes.current = {{QStringLiteral("bash"), QStringLiteral("NOTEPAD.EXE")}, complete};
    QCOMPARE(IsProgramRunning(processes, asked), running);
    const QStringList expected =
        complete ? QStringList{}
                 : QStringList{QStringLiteral("Nem sikerült lekérni a futó folyamatok listáját!")};
    QCOMPARE(recorder.texts(), expected);
}

QTEST_GUILESS_MAIN(RunningProgramsTest)
#include "tst_running_programs.moc"
