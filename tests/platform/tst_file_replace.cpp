/*
 * Tests replaceFileContents and isSameFile. replaceFileContents must write through a symbolic link
 * to its target, keep the target's permission bits, and leave no extra files behind. When the
 * write fails it must throw FileWriteError and leave the old contents and folder listing
 * untouched. Device files are written in place and not replaced. isSameFile must match a file
 * reached by a soft link, a hard link or a path with a dot segment. The two helpers read and write
 * whole files for the checks.
 */
#include "platform/file_replace.h"

#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // An unreadable file yields a marker instead of an empty array, so it can never match expected
    // contents that happen to be empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed setup write stops the whole run, since the test could not tell a setup fault from a
    // replace fault.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot prepare %s", qPrintable(path));
}

} // namespace

class FileReplaceTest : public QObject {
    Q_OBJECT

private slots:
    void replacesKeepingPermissionsAndLinks();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
    void deviceIsWrittenInPlace();
    void sameFileThroughLinks();
};

void FileReplaceTest::replacesKeepingPermissionsAndLinks() {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("settings.ini"));
    const QString link = folder.filePath(QStringLiteral("link.ini"));
    writeBytes(target, "old");
    // Owner read and write plus group read is mode 0640, which the replace must keep.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::link(target, link));

    replaceFileContents(link, "new contents");

    QCOMPARE(bytesOf(target), QByteArray("new contents"));
    // The link must stay a link; a replace that swapped a regular file in for it would fail here.
    QVERIFY(QFileInfo(link).isSymLink());
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    // Masking with 07777 drops the file-type bits and keeps only the permission, set-id and sticky
    // bits for the comparison.
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    // The listing includes hidden and system entries, so any leftover temporary file, even one
    // named with a leading dot, would break the match.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"link.ini", "settings.ini"}));
}

void FileReplaceTest::failedWriteLeavesTheOldFile_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("disk full") << "disk full";
    QTest::newRow("read-only folder") << "read-only folder";
    QTest::newRow("target is a folder") << "target is a folder";
    QTest::newRow("folder removed") << "folder removed";
}

void FileReplaceTest::failedWriteLeavesTheOldFile() {
    QFETCH(QString, failure);
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/settings.ini");
    const QByteArray old = "[ORDER]\nName=Anna\nBirthday=1980.01.01\n";
    // The old text is 38 bytes and the replacement is 38 + 11 + 4000 + 1 = 4050 bytes, so under a
    // 1024-byte size limit the old file fits and the new one cannot.
    const QByteArray replacement = old + "LastVerify=" + QByteArray(4000, '7') + "\n";
    // In the folder row a folder takes the path instead, so no file is written there.
    if (failure != u"target is a folder")
        writeBytes(path, old);

    // The attempt returns 0 when FileWriteError is thrown and 1 when the write succeeds; any other
    // exception still leaves the lambda and fails the row.
    const auto attempt = [&] {
        try {
            replaceFileContents(path, replacement);
        } catch (const FileWriteError&) {
            return 0;
        }
        return 1;
    };
    if (failure == u"disk full") {
        // The old file is small; the new one does not fit within the limit.
        QCOMPARE(runWithFileSizeLimit(1024, attempt), 0);
    } else if (failure == u"read-only folder") {
        // The superuser can write into a folder without write permission, so that row could not
        // fail as planned and is skipped.
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        // Read and search only: the folder can still be entered, but no new file can be created in
        // it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(attempt(), 0);
        // Write permission is put back so the temporary folder can be removed afterwards.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else if (failure == u"target is a folder") {
        QVERIFY(QDir().mkpath(path));
        QCOMPARE(attempt(), 0);
        // The folder at the target path must survive the failed attempt.
        QVERIFY(QFileInfo(path).isDir());
        return;
    } else {
        QVERIFY(QDir(folder).removeRecursively());
        // With the parent folder gone, the replace has nowhere to write and must throw rather than
        // create the folder again.
        QCOMPARE(attempt(), 0);
        QVERIFY(!QFileInfo::exists(folder));
        return;
    }
    // Only the disk-full and read-only rows reach this point; both must keep the old bytes and
    // leave no other file.
    QCOMPARE(bytesOf(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"settings.ini"});
}

void FileReplaceTest::deviceIsWrittenInPlace() {
    // Every write to /dev/full fails, so the failure must surface as FileWriteError.
    QVERIFY_THROWS_EXCEPTION(FileWriteError, replaceFileContents(QStringLiteral("/dev/full"), "x"));
    replaceFileContents(QStringLiteral("/dev/null"), "x");
    struct stat status {};
    QCOMPARE(::stat("/dev/null", &status), 0);
    // /dev/null must still be a character device after the write, so it was written in place and
    // not replaced by a regular file.
    QVERIFY(S_ISCHR(status.st_mode));
}

void FileReplaceTest::sameFileThroughLinks() {
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("database.dat"));
    writeBytes(database, "db");
    writeBytes(folder.filePath(QStringLiteral("other.xml")), "x");
    QVERIFY(QFile::link(database, folder.filePath(QStringLiteral("soft.xml"))));
    // The standard link call makes a hard link, a second name for the same inode, which QFile can
    // only do for soft links.
    QCOMPARE(::link(QFile::encodeName(database).constData(),
                    QFile::encodeName(folder.filePath(QStringLiteral("hard.xml"))).constData()),
             0);
    QVERIFY(isSameFile(folder.filePath(QStringLiteral("soft.xml")), database));
    QVERIFY(isSameFile(folder.filePath(QStringLiteral("hard.xml")), database));
    // A dot segment in the path must not hide that both paths name one file.
    QVERIFY(isSameFile(folder.path() + QStringLiteral("/./database.dat"), database));
    QVERIFY(!isSameFile(folder.filePath(QStringLiteral("other.xml")), database));
    // A path that does not exist compares as a different file rather than raising an error.
    QVERIFY(!isSameFile(folder.filePath(QStringLiteral("missing.xml")), database));
}

QTEST_GUILESS_MAIN(FileReplaceTest)
#include "tst_file_replace.moc"
