#include "platform/process_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

// How the fake tells which process id was handed out last ("loadavg").
enum class IdMark {
    None,      // no "loadavg": every look is a pass over the folder
    ProcessIds // the id of each started process, as the kernel hands them out
};
Q_DECLARE_METATYPE(IdMark)

// A folder laid out like /proc: numbered process folders with an "exe" link
// and a "status" file or, where the link cannot be read, only a "comm" file;
// with a "loadavg" file as the mark asks.
class FakeProcRoot {
public:
    explicit FakeProcRoot(IdMark idMark = IdMark::None)
        : mark(idMark) {
        addExe(QStringLiteral("101"), QStringLiteral("/usr/bin/NOTEPAD.EXE"));
        addExe(QStringLiteral("102"), QStringLiteral("/opt/tools/player (deleted)"));
        addComm(QStringLiteral("103"), QStringLiteral("kworker/0:1\n"));
        addComm(QStringLiteral("self"), QStringLiteral("not-a-process\n"));
        handOutId(103);
    }
    QString path() const { return root.path(); }

    // A process that starts another program in its place keeps its folder.
    void exec(const QString& pid, const QString& target) {
        QFile::remove(root.filePath(pid + QStringLiteral("/exe")));
        QFile::link(target, root.filePath(pid + QStringLiteral("/exe")));
    }
    void end(const QString& pid) { QDir(root.filePath(pid)).removeRecursively(); }
    void start(const QString& pid, const QString& target) {
        addExe(pid, target);
        handOutId(pid.toInt());
    }
    // A process that has come and gone between two looks.
    void startAndEnd(int pid) { handOutId(pid); }
    // A new process under an id that was in use: a new folder (made before
    // the old one goes, so it cannot reuse the old folder's inode).
    void reuse(const QString& pid, const QString& target) {
        addExe(QStringLiteral("new"), target);
        end(pid);
        QDir(root.path()).rename(QStringLiteral("new"), pid);
        handOutId(pid.toInt());
    }

private:
    void addExe(const QString& pid, const QString& target) {
        QDir(root.path()).mkdir(pid);
        QFile::link(target, root.filePath(pid + QStringLiteral("/exe")));
        QFile status(root.filePath(pid + QStringLiteral("/status")));
        QVERIFY(status.open(QIODevice::WriteOnly));
        status.write("Name:\tprogram\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t" +
                     pid.toLatin1() + "\nNgid:\t0\n");
    }
    void addComm(const QString& pid, const QString& name) {
        QDir(root.path()).mkdir(pid);
        QFile comm(root.filePath(pid + QStringLiteral("/comm")));
        QVERIFY(comm.open(QIODevice::WriteOnly));
        comm.write(name.toUtf8());
    }
    void handOutId(int pid) {
        if (mark == IdMark::None)
            return;
        QFile file(root.filePath(QStringLiteral("loadavg")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("0.00 0.01 0.05 1/120 ") + QByteArray::number(pid) + '\n');
    }

    QTemporaryDir root;
    IdMark mark;
};

class ProcessListTest : public QObject {
    Q_OBJECT
private slots:
    void runningProgram_data();
    void runningProgram();
    void followsProcessesAcrossLooks_data();
    void followsProcessesAcrossLooks();
    void missingRootIsIncomplete();
    void findsThisTestOnTheRealSystem();
    void followsAProgramOnTheRealSystem();
};

void ProcessListTest::runningProgram_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("running");
    QTest::newRow("other case") << QStringLiteral("notepad.exe") << true;
    QTest::newRow("same case") << QStringLiteral("NOTEPAD.EXE") << true;
    QTest::newRow("without extension") << QStringLiteral("notepad") << false;
    QTest::newRow("replaced executable") << QStringLiteral("Player") << true;
    QTest::newRow("comm fallback") << QStringLiteral("kworker/0:1") << true;
    QTest::newRow("non-numeric folder ignored") << QStringLiteral("not-a-process") << false;
    QTest::newRow("not running") << QStringLiteral("calc.exe") << false;
}

void ProcessListTest::runningProgram() {
    QFETCH(QString, name);
    QFETCH(bool, running);
    FakeProcRoot proc;
    const ProcessSnapshot snapshot = ProcProcessList(proc.path()).snapshot();
    QVERIFY(snapshot.complete);
    QCOMPARE(snapshotHoldsProgram(snapshot, name), running);
}

void ProcessListTest::followsProcessesAcrossLooks_data() {
    QTest::addColumn<IdMark>("idMark");
    QTest::newRow("every look a pass") << IdMark::None;
    QTest::newRow("only the new ids read") << IdMark::ProcessIds;
}

void ProcessListTest::followsProcessesAcrossLooks() {
    QFETCH(IdMark, idMark);
    FakeProcRoot proc(idMark);
    ProcProcessList processes(proc.path());
    const auto running = [&processes](const QStringList& names) {
        const ProcessSnapshot snapshot = processes.snapshot();
        QStringList found;
        for (const QString& name : names) {
            if (snapshotHoldsProgram(snapshot, name))
                found.append(name);
        }
        return found;
    };
    const QStringList watched{"notepad.exe", "sh", "firefox", "calc"};

    QCOMPARE(running(watched), QStringList{"notepad.exe"});
    proc.exec(QStringLiteral("101"), QStringLiteral("/bin/sh"));
    QCOMPARE(running(watched), QStringList{"sh"});
    proc.exec(QStringLiteral("101"), QStringLiteral("/usr/lib/firefox/firefox"));
    QCOMPARE(running(watched), QStringList{"firefox"});
    QCOMPARE(running(watched), QStringList{"firefox"});
    // Started, then replaced by another program before the next look.
    proc.start(QStringLiteral("104"), QStringLiteral("/usr/bin/calc"));
    QCOMPARE(running(watched), (QStringList{"firefox", "calc"}));
    proc.exec(QStringLiteral("104"), QStringLiteral("/bin/sh"));
    QCOMPARE(running(watched), (QStringList{"sh", "firefox"}));
    proc.startAndEnd(105);
    QCOMPARE(running(watched), (QStringList{"sh", "firefox"}));
    // An end with no start hands out no id.
    proc.end(QStringLiteral("101"));
    QCOMPARE(running(watched), QStringList{"sh"});
    // The ids have wrapped around.
    proc.reuse(QStringLiteral("102"), QStringLiteral("/usr/bin/calc"));
    QCOMPARE(running(watched), (QStringList{"sh", "calc"}));
    proc.start(QStringLiteral("106"), QStringLiteral("/usr/bin/firefox"));
    proc.end(QStringLiteral("104"));
    QCOMPARE(running(watched), (QStringList{"firefox", "calc"}));
    proc.end(QStringLiteral("102"));
    proc.end(QStringLiteral("106"));
    QCOMPARE(running(watched), QStringList());
}

void ProcessListTest::missingRootIsIncomplete() {
    const ProcessSnapshot snapshot =
        ProcProcessList(QStringLiteral("/nonexistent/proc")).snapshot();
    QVERIFY(!snapshot.complete);
    QVERIFY(snapshot.programNames.isEmpty());
}

void ProcessListTest::findsThisTestOnTheRealSystem() {
    const ProcessSnapshot snapshot = ProcProcessList().snapshot();
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QVERIFY(snapshotHoldsProgram(snapshot, self.toUpper()));
}

// Between the looks ids go to a program's process and to threads, which
// have folders of their own that are not listed.
void ProcessListTest::followsAProgramOnTheRealSystem() {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("vombrel-test-sleeper"));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), program));
    const ProcProcessList processes;
    const auto isRunning = [&processes] {
        return snapshotHoldsProgram(processes.snapshot(), QStringLiteral("vombrel-test-sleeper"));
    };
    QVERIFY(!isRunning());
    QProcess sleeper;
    std::thread worker;
    {
        std::thread first([] {});
        first.join();
        sleeper.start(program, {QStringLiteral("30")});
        QVERIFY(sleeper.waitForStarted());
        worker = std::thread([] {});
    }
    worker.join();
    QVERIFY(isRunning());
    QVERIFY(isRunning());
    sleeper.kill();
    QVERIFY(sleeper.waitForFinished());
    QVERIFY(!isRunning());
}

QTEST_GUILESS_MAIN(ProcessListTest)
#include "tst_process_list.moc"
