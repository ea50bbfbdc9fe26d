/*
 * Replaces file contents through POSIX calls. A regular or missing target is written to a hidden
 * temporary file beside it, synced, size-checked, given its permissions and renamed over the
 * target, then the folder is synced; other non-folder files are written in place. Each failure
 * throws FileWriteError, removing the temporary file first once one exists.
 */
#include "platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char* step, const QString& path, int error) {
    throw FileWriteError(step, path, error);
}

// Writes every byte, or gives the error of the write that fell short.
int writeAll(int descriptor, const QByteArray& bytes) {
    // Resumes after short writes and EINTR; a write of zero bytes counts as ENOSPC, so the loop
    // always ends.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(descriptor, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        done += written;
    }
    return 0;
}

void writeInPlace(const QString& path, const QByteArray& bytes) {
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        fail("open", path, errno);
    const int error = writeAll(descriptor, bytes);
    // A close error is thrown only when writing succeeded, so the write's own error is not masked.
    if (::close(descriptor) != 0 && error == 0)
        fail("close", path, errno);
    if (error != 0)
        fail("write", path, error);
}

mode_t creationMode() {
    // The umask can only be read by setting it, so it is put back at once; a umask of 022 gives
    // new files 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const QString& folder) {
    // Makes the rename durable on disk; failures to open or sync the folder are ignored.
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

FileWriteError::FileWriteError(const char* step, const QString& path, int error)
    : std::runtime_error(std::string(step) + " " + QFile::encodeName(path).toStdString() + ": " +
                         std::strerror(error))
    , systemReason(QString::fromLocal8Bit(std::strerror(error))) {}

void replaceFileContents(const QString& path, const QByteArray& bytes) {
    QFileInfo info(path);
    // A dangling link has no canonical path, so its immediate target is used; either way the file
    // it names is replaced, not the link.
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        info = QFileInfo(resolved.isEmpty() ? info.symLinkTarget() : resolved);
    }
    const QString target = info.absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        fail("replace", target, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) {
        writeInPlace(target, bytes);
        return;
    }

    // The temporary sits in the target's folder so the rename stays on one file system:
    // "notes.txt" gets ".notes.txt.XXXXXX", with mkostemp filling in the X's.
    QByteArray temporaryName =
        QFile::encodeName(QDir(info.absolutePath()).filePath(u'.' + info.fileName())) + ".XXXXXX";
    const int descriptor = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (descriptor < 0)
        fail("create a temporary file beside", target, errno);
    const QString temporary = QFile::decodeName(temporaryName);
    const auto abandon = [&](const char* step, int error) {
        ::close(descriptor);
        ::unlink(temporaryName.constData());
        fail(step, temporary, error);
    };

    if (const int error = writeAll(descriptor, bytes); error != 0)
        abandon("write", error);
    if (::fsync(descriptor) != 0)
        abandon("sync", errno);
    struct stat written {};
    if (::fstat(descriptor, &written) != 0)
        abandon("check", errno);
    // A file shorter or longer than the data is reported as an input/output error.
    if (written.st_size != bytes.size())
        abandon("check the size of", EIO);
    // Keeps every old permission bit, setuid, setgid and sticky included; a new file gets 0666
    // less the umask.
    if (::fchmod(descriptor, exists ? (old.st_mode & 07777) : creationMode()) != 0)
        abandon("set the permissions of", errno);
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(temporaryName.constData());
        fail("close", temporary, error);
    }
    if (::rename(temporaryName.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(temporaryName.constData());
        fail("rename", temporary, error);
    }
    syncFolder(info.absolutePath());
}

bool isSameFile(const QString& first, const QString& second) {
    // stat follows links; equal device and inode numbers mean one file, and a path that cannot be
    // read gives false.
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
