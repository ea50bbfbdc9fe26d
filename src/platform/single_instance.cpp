/*
 * Holds the one-copy lock as an exclusive, non-blocking flock on a file. tryAcquire opens and
 * locks the file and keeps the descriptor until release or destruction. The lock path is built
 * from the runtime folder when it exists, else from the temporary folder.
 */
#include "platform/single_instance.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLockInstance::FileLockInstance(QString lockFilePath)
    : path(std::move(lockFilePath)) {}

FileLockInstance::~FileLockInstance() {
    release();
}

bool FileLockInstance::tryAcquire() {
    // Holding the lock already counts as success, so a repeated call opens no second descriptor.
    if (descriptor >= 0)
        return true;
    const QByteArray nativePath = QFile::encodeName(path);
    int fd = ::open(nativePath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A file that exists but cannot be written is still opened read-only, since flock needs only a
    // descriptor.
    if (fd < 0)
        fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    // With no descriptor at all, the copy is admitted without a lock.
    if (fd < 0)
        return true;
    int result = 0;
    // flock is retried while a signal interrupts it.
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Only EWOULDBLOCK means another process holds the lock; any other failure admits this
        // copy unlocked.
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    descriptor = fd;
    return true;
}

void FileLockInstance::release() {
    if (descriptor < 0)
        return;
    ::flock(descriptor, LOCK_UN);
    ::close(descriptor);
    // Reset so that a second release, and the destructor after it, do nothing.
    descriptor = -1;
}

QString singleInstanceLockPath(const QString& runtimeFolder, const QString& tempFolder,
                               unsigned userId) {
    const QString name = QString::fromLatin1(singleInstanceName);
    if (!runtimeFolder.isEmpty() && QDir(runtimeFolder).exists())
        return QDir(runtimeFolder).filePath(name);
    // For user 1000 with temporary folder /tmp this gives /tmp/<name>-1000.
    return QDir(tempFolder).filePath(name + u'-' + QString::number(userId));
}

QString defaultSingleInstanceLockPath() {
    return singleInstanceLockPath(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(),
                                  ::geteuid());
}
