/*
 * Helpers for descriptor-file tests. RawDescriptor builds file bytes by hand, writeFile and
 * readFile move bytes to and from a temporary folder, and sampleTables returns a DescriptorTables
 * value. Its texts hold markup, accented letters, quotes, a backslash, leading blanks and a line
 * break.
 */
#pragma once

#include "engine/descriptor_format.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <bit>
#include <cstring>

// Descriptor files for the tests of the format and of loading it.

// Descriptor bytes put together field by field at the documented offsets,
// independently of the writer under test.
class RawDescriptor {
public:
    // Starts from 64 zero bytes and stores the five parameters as little-endian 32-bit values at
    // offsets 12 to 28; bytes not written stay zero.
    RawDescriptor(qint32 timed, qint32 random, qint32 programs, qint32 interval = 5,
                  qint32 probability = 40)
        : bytes(64, '\0') {
        put32(12, timed);
        put32(16, random);
        put32(20, programs);
        put32(24, interval);
        put32(28, probability);
    }
    // Appends size zero bytes and returns their offset, so the caller can fill the record with the
    // put methods.
    qsizetype addRecord(int size) {
        const qsizetype start = bytes.size();
        bytes.append(QByteArray(size, '\0'));
        return start;
    }
    // Each put writes little-endian at the given offset; the caller must keep it inside bytes.
    void put32(qsizetype at, qint32 value) { qToLittleEndian(value, bytes.data() + at); }
    void put16(qsizetype at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }
    // bit_cast keeps the double's 64-bit pattern, which is then stored little-endian.
    void putDouble(qsizetype at, double value) {
        qToLittleEndian(std::bit_cast<quint64>(value), bytes.data() + at);
    }
    // Writes a length byte followed by the characters. The length is cast to one byte, so the
    // string must be at most 255 bytes and already in cp1250.
    void putShortString(qsizetype at, const QByteArray& cp1250) {
        bytes[at] = static_cast<char>(cp1250.size());
        std::memcpy(bytes.data() + at + 1, cp1250.constData(), static_cast<size_t>(cp1250.size()));
    }
    QByteArray bytes;
};

// qFatal stops the test run if the whole fixture cannot be written, so no test reads a partial
// file.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a fixture file");
    return path;
}

// A file that cannot be opened gives an empty array instead of an error.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline DescriptorTables sampleTables() {
    DescriptorTables tables;
    tables.randomIntervalMinutes = 15;
    tables.randomProbability = 60;
    TimedEntry christmas;
    christmas.Month = 12;
    christmas.Day = 24;
    // Times are fractions of a day: 10:00 is 36000 / 86400, about 0.4167, and 18:00 is 0.75.
    christmas.StartTime = 10 * 3600 / 86400.0;
    christmas.EndTime = 18 * 3600 / 86400.0;
    christmas.IntervalMinutes = 60;
    christmas.Probability = 100;
    christmas.Animation = 9;
    christmas.Text = QStringLiteral("Boldog <B>karácsonyt</B>, Ő őrző!");
    tables.timed.push_back(christmas);
    TimedEntry monthly;
    monthly.Day = 1;
    // 08:30:15 is 30615 / 86400 of a day, and EndTime 1.0 is the end of the day.
    monthly.StartTime = (8 * 3600 + 30 * 60 + 15) / 86400.0;
    monthly.EndTime = 1.0;
    monthly.Probability = 50;
    monthly.Animation = -3;
    monthly.Text = QStringLiteral("  two blanks \"quoted\"\\ and a\nbreak");
    tables.timed.push_back(monthly);
    tables.random.push_back({3, QStringLiteral("Hahó!")});
    tables.random.push_back({8, QString()});
    tables.programStarts.push_back(
        {QStringLiteral("firefox"), 30, 4, QStringLiteral("Böngészel?")});
    return tables;
}
