#include "platform/process_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A folder laid out like /proc: numbered process folders with an "exe" link
// or, where the link cannot be read, only a "comm" file; with a "loadavg"
// file, whose last field is the process id handed out last, when asked for.
class FakeProcRoot {
public:
    explicit FakeProcRoot(bool withLoadavg = false)
        : loadavg(withLoadavg) {
        addExe(QStringLiteral("101"), QStringLiteral("/usr/bin/NOTEPAD.EXE"));
        addExe(QStringLiteral("102"), QStringLiteral("/opt/tools/player (deleted)"));
        addComm(QStringLiteral("103"), QStringLiteral("kworker/0:1\n"));
        addComm(QStringLiteral("self"), QStringLiteral("not-a-process\n"));
        handOutId();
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
        handOutId();
    }
    // A new process under an id that was in use: a new folder (made before
    // the old one goes, so it cannot reuse the old folder's inode).
    void reuse(const QString& pid, const QString& target) {
        addExe(QStringLiteral("new"), target);
        end(pid);
        QDir(root.path()).rename(QStringLiteral("new"), pid);
        handOutId();
    }

private:
    void addExe(const QString& pid, const QString& target) {
        QDir(root.path()).mkdir(pid);
        QFile::link(target, root.filePath(pid + QStringLiteral("/exe")));
    }
    void addComm(const QString& pid, const QString& name) {
        QDir(root.path()).mkdir(pid);
        QFile comm(root.filePath(pid + QStringLiteral("/comm")));
        QVERIFY(comm.open(QIODevice::WriteOnly));
        comm.write(name.toUtf8());
    }
    // The kernel hands out a new id for every process it starts.
    void handOutId() {
        if (!loadavg)
            return;
        QFile file(root.filePath(QStringLiteral("loadavg")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("0.00 0.01 0.05 1/120 ") + QByteArray::number(++lastId) + '\n');
    }

    QTemporaryDir root;
    bool loadavg;
    int lastId = 200;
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
    QTest::addColumn<bool>("withLoadavg");
    QTest::newRow("every look a pass") << false;
    QTest::newRow("a pass only after a start or an end") << true;
}

void ProcessListTest::followsProcessesAcrossLooks() {
    QFETCH(bool, withLoadavg);
    FakeProcRoot proc(withLoadavg);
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
    QCOMPARE(running(watched), (QStringList{"sh", "firefox"}));
    // An end with no start hands out no id.
    proc.end(QStringLiteral("101"));
    QCOMPARE(running(watched), QStringList{"sh"});
    proc.reuse(QStringLiteral("104"), QStringLiteral("/usr/bin/calc"));
    QCOMPARE(running(watched), QStringList{"calc"});
    proc.end(QStringLiteral("104"));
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

QTEST_GUILESS_MAIN(ProcessListTest)
#include "tst_process_list.moc"
