#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A file that could not be written; what() holds the step, the file and the
// system's reason, reason() the system's reason alone.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const char* step, const QString& path, int error);
    const QString& reason() const { return systemReason; }

private:
    QString systemReason;
};

// Replaces the contents of the file at path by bytes, all or nothing. A
// regular file (or a missing one) is written under a temporary name in the
// same folder, flushed to the disk, its size checked and only then renamed
// over the old file, so a full disk, a file-size limit or a removed folder
// leaves the old file exactly as it was. A link is followed and the file it
// names is replaced; the old file's permissions are kept. A device or pipe is
// written in place. Throws FileWriteError.
void replaceFileContents(const QString& path, const QByteArray& bytes);

// Whether both paths name the same existing file, links followed.
bool isSameFile(const QString& first, const QString& second);
