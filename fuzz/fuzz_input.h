#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What the fuzz targets share: the input as bytes, split into fields, or
// written to a file for the readers that take a path.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input's lines as UTF-8 texts, at least count of them (missing ones
// empty), the last one holding the rest of the input.
inline QList<QString> fields(const QByteArray& input, int count) {
    QList<QString> result;
    qsizetype start = 0;
    while (result.size() < count - 1) {
        const qsizetype end = input.indexOf('\n', start);
        if (end < 0)
            break;
        result.append(QString::fromUtf8(input.mid(start, end - start)));
        start = end + 1;
    }
    result.append(QString::fromUtf8(input.mid(start)));
    while (result.size() < count)
        result.append(QString());
    return result;
}

// The path of a file in a folder of the process's own, holding contents.
inline QString writeInputFile(const QString& name, const QByteArray& contents) {
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(contents) != contents.size())
        std::abort();
    return path;
}

} // namespace fuzz
