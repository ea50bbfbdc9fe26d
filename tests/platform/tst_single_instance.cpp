/*
 * Tests the file lock that keeps a second copy of the program from running. A second lock on the
 * same file is refused while the first holds it, and admitted after release. A lock held by a
 * process is freed when that process is killed. A lock file that cannot be made lets the copy run.
 * The lock lives in the runtime folder if one exists, otherwise in the temp folder with the user
 * id appended.
 */
#include "platform/single_instance.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondLockFailsWhileFirstHolds();
    void lockIsFreedWhenHolderIsKilled();
    void unusableLockFileAdmitsTheCopy();
    void lockPath_data();
    void lockPath();

private:
    // One temporary folder serves every slot, and lockFile() names the same file in it each time.
    QTemporaryDir folder;
    QString lockFile() const { return folder.filePath(QStringLiteral("lock")); }
};

void SingleInstanceTest::secondLockFailsWhileFirstHolds() {
    FileLockInstance first(lockFile());
    FileLockInstance second(lockFile());
    QVERIFY(first.tryAcquire());
    QVERIFY(!second.tryAcquire());
    first.release();
    QVERIFY(second.tryAcquire());
}

void SingleInstanceTest::lockIsFreedWhenHolderIsKilled() {
    // The pipe lets the child say whether it got the lock before the parent tries its own.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child holds the lock until it is killed; it never unlocks.
        FileLockInstance holder(lockFile());
        const char byte = holder.tryAcquire() ? 1 : 0;
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &byte, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char acquired = 0;
    // Blocks until the child has written, so the parent never tries before the child holds the
    // lock.
    QCOMPARE(::read(ready[0], &acquired, 1), ssize_t(1));
    ::close(ready[0]);
    QCOMPARE(acquired, char(1));

    FileLockInstance next(lockFile());
    QVERIFY(!next.tryAcquire());
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(next.tryAcquire());
}

void SingleInstanceTest::unusableLockFileAdmitsTheCopy() {
    FileLockInstance instance(folder.filePath(QStringLiteral("missing/folder/lock")));
    // The lock cannot be taken below a missing folder, and the copy is then let run rather than
    // blocked.
    QVERIFY(instance.tryAcquire());
}

void SingleInstanceTest::lockPath_data() {
    QTest::addColumn<bool>("runtimeExists");
    QTest::addColumn<QString>("expectedName");
    QTest::newRow("runtime folder") << true << QStringLiteral("run/VombrelETirnelOneCopyMutex");
    // 1000 is the user id passed below, appended so that users sharing the temp folder get
    // separate locks.
    QTest::newRow("temp folder, per user")
        << false << QStringLiteral("tmp/VombrelETirnelOneCopyMutex-1000");
}

void SingleInstanceTest::lockPath() {
    QFETCH(bool, runtimeExists);
    QFETCH(QString, expectedName);
    QTemporaryDir base;
    QDir(base.path()).mkdir(QStringLiteral("tmp"));
    if (runtimeExists)
        QDir(base.path()).mkdir(QStringLiteral("run"));
    QCOMPARE(singleInstanceLockPath(base.filePath(QStringLiteral("run")),
                                    base.filePath(QStringLiteral("tmp")), 1000),
             base.filePath(expectedName));
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
