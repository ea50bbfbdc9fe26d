#pragma once

#include "engine/descriptor_tables.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

// The binary layout of the event-descriptor file ("events.ori",
// "Plimbo.red"): little endian, no gaps. A 64-byte header, then the timed,
// the random and the program-start entries, each kind an array of
// fixed-size records. Bytes the program does not use are written as zeros.
namespace DescriptorLayout {
constexpr int headerSize = 64;
constexpr int timedEntrySize = 552;
constexpr int randomEntrySize = 516;
constexpr int programStartEntrySize = 776;
// A short string: one length byte, then up to 255 bytes in code page 1250.
constexpr int shortStringSize = 256;
constexpr int maxShortStringBytes = 255;
// The largest file worth reading: every kind at its maximum count.
constexpr qint64 maxFileSize =
    headerSize + qint64(DescriptorTables::maxEntries) *
                     (timedEntrySize + randomEntrySize + programStartEntrySize);
} // namespace DescriptorLayout

// The tables of a descriptor file's bytes, or nothing when the file cannot be
// one: shorter than its header, or a count that is negative or above
// DescriptorTables::maxEntries. Records missing at the end of a short file
// are zero-filled, as are the missing bytes of a record cut short.
std::optional<DescriptorTables> decodeDescriptor(const QByteArray& bytes);

// A value from 0 (00:00) to 1 (24:00) days; not a number is none.
inline bool isTimeOfDay(double fractionOfDay) {
    return fractionOfDay >= 0.0 && fractionOfDay <= 1.0;
}

// Read descriptor file: replaces tables with the file's content and answers
// true, or answers false and leaves tables as they were when the file cannot
// be read or is no descriptor file (see decodeDescriptor). Timed entries
// whose start or end is no time of day (see isTimeOfDay) are left out.
bool readDescriptorFile(const QString& path, DescriptorTables& tables);

// Why a text cannot be stored as a short string.
class DescriptorEncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text as a short string's bytes in code page 1250, or an explanation
// when it has characters code page 1250 lacks or more than 255 bytes.
std::optional<QByteArray> shortStringBytes(const QString& text, QString* problem = nullptr);

// The file's bytes for tables. Throws DescriptorEncodeError for a text that
// cannot be stored (see shortStringBytes) or more entries of a kind than
// DescriptorTables::maxEntries.
QByteArray encodeDescriptor(const DescriptorTables& tables);
