/*
 * Converts event descriptor files between bytes and DescriptorTables. A file is a fixed-size
 * header, holding the three entry counts and the random interval and probability, followed by the
 * timed, random and program-start records in that order. Each record has a fixed size, numbers are
 * little-endian and texts are length-prefixed code page 1250 strings. decodeDescriptor refuses a
 * short header or a count outside 0 to maxEntries, but reads truncated records as zeros.
 * encodeDescriptor throws DescriptorEncodeError on too many entries or a text that does not fit,
 * and readDescriptorFile adds the disk read and drops timed entries whose times are no time of
 * day.
 */
#include "engine/descriptor_format.h"

#include "settings/text_encoding.h"

#include <QFile>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace {

namespace Header {
// Byte offsets into the header. The encoder zero-fills the header, so the bytes before offset 12
// are written as zeros; the decoder never reads them.
constexpr int timedCount = 12;
constexpr int randomCount = 16;
constexpr int programStartCount = 20;
constexpr int randomInterval = 24;
constexpr int randomProbability = 28;
} // namespace Header

namespace Timed {
// Timed fields start at byte 256; the bytes before them are neither read nor written, and the
// encoder leaves them zero.
constexpr int month = 256;
constexpr int day = 260;
constexpr int startTime = 264;
constexpr int endTime = 272;
constexpr int intervalMinutes = 280;
constexpr int probability = 284;
constexpr int animation = 288;
constexpr int text = 292;
} // namespace Timed

namespace Random {
constexpr int animation = 256;
constexpr int text = 260;
} // namespace Random

namespace ProgramStart {
// The name's length byte sits at 256, and at most 255 bytes follow it, through byte 511, which is
// why probability starts at 512.
constexpr int programName = 256;
constexpr int probability = 512;
constexpr int animation = 516;
constexpr int text = 520;
} // namespace ProgramStart

// A record's bytes; reads of a record are always within its size.
class RecordReader {
public:
    explicit RecordReader(const char* record)
        : bytes(record) {}
    // Offsets count bytes from the start of the record, and values are read little-endian whatever
    // the host's byte order.
    qint32 int32(int offset) const { return qFromLittleEndian<qint32>(bytes + offset); }
    quint32 uint32(int offset) const { return qFromLittleEndian<quint32>(bytes + offset); }
    quint16 uint16(int offset) const { return qFromLittleEndian<quint16>(bytes + offset); }
    // The eight bytes are taken as the bit pattern of an IEEE double, not converted from an
    // integer.
    double float64(int offset) const {
        return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes + offset));
    }
    // The first byte gives the length: a length byte of 5 decodes the five bytes after it from
    // code page 1250.
    QString shortString(int offset) const {
        const auto length = static_cast<unsigned char>(bytes[offset]);
        QString text = decodeCp1250(QByteArray(bytes + offset + 1, length));
        // Bytes a short file did not hold read as zeros; they end the text.
        const qsizetype zero = text.indexOf(QChar(0));
        if (zero >= 0)
            text.truncate(zero);
        return text;
    }

private:
    const char* bytes;
};

class RecordWriter {
public:
    // Starts zero-filled, so any byte no setter writes stays zero in the file.
    explicit RecordWriter(int size)
        : bytes(size, '\0') {}
    void int32(int offset, qint32 value) { qToLittleEndian(value, bytes.data() + offset); }
    void uint32(int offset, quint32 value) { qToLittleEndian(value, bytes.data() + offset); }
    void uint16(int offset, quint16 value) { qToLittleEndian(value, bytes.data() + offset); }
    void float64(int offset, double value) {
        qToLittleEndian(std::bit_cast<quint64>(value), bytes.data() + offset);
    }
    // Text that cannot be encoded, or is too long, aborts the whole encode with the reason from
    // shortStringBytes. The length byte holds the encoded byte count, not the character count.
    void shortString(int offset, const QString& text) {
        QString problem;
        const std::optional<QByteArray> encoded = shortStringBytes(text, &problem);
        if (!encoded)
            throw DescriptorEncodeError(problem.toStdString());
        bytes[offset] = static_cast<char>(encoded->size());
        std::memcpy(bytes.data() + offset + 1, encoded->constData(),
                    static_cast<size_t>(encoded->size()));
    }
    const QByteArray& data() const { return bytes; }

private:
    QByteArray bytes;
};

// Walks the entry records of a file; a record the file holds only in part,
// or not at all, reads as zeros where bytes are missing.
class RecordCursor {
public:
    // Keeps a reference to the file's bytes, which must outlive the cursor, and starts reading
    // right after the header.
    explicit RecordCursor(const QByteArray& fileBytes)
        : file(fileBytes) {}
    // Each call replaces the buffer, so a returned reader is valid only until the next call. With
    // 10 bytes left and a size of 300, the 10 bytes are copied and the rest stays zero. The
    // position advances by the full size even past the end, so every later record reads as all
    // zeros.
    RecordReader next(int size) {
        buffer = QByteArray(size, '\0');
        const qint64 available = std::clamp<qint64>(file.size() - position, 0, size);
        if (available > 0)
            std::memcpy(buffer.data(), file.constData() + position, static_cast<size_t>(available));
        position += size;
        return RecordReader(buffer.constData());
    }

private:
    const QByteArray& file;
    qint64 position = DescriptorLayout::headerSize;
    QByteArray buffer;
};

// The counts are checked before any resize, so resize never gets a negative count or one above
// maxEntries.
bool validCount(qint32 count) {
    return count >= 0 && count <= DescriptorTables::maxEntries;
}

// The message names the limit and the kind, as in "more than N timed entries".
void checkCount(std::size_t count, const char* kind) {
    if (count > static_cast<std::size_t>(DescriptorTables::maxEntries))
        throw DescriptorEncodeError(std::string("more than ") +
                                    std::to_string(DescriptorTables::maxEntries) + ' ' + kind +
                                    " entries");
}

} // namespace

std::optional<DescriptorTables> decodeDescriptor(const QByteArray& bytes) {
    // Even a file with zero entries must hold a full header.
    if (bytes.size() < DescriptorLayout::headerSize)
        return std::nullopt;
    const RecordReader header(bytes.constData());
    const qint32 timedCount = header.int32(Header::timedCount);
    const qint32 randomCount = header.int32(Header::randomCount);
    const qint32 programStartCount = header.int32(Header::programStartCount);
    if (!validCount(timedCount) || !validCount(randomCount) || !validCount(programStartCount))
        return std::nullopt;

    DescriptorTables tables;
    tables.randomIntervalMinutes = header.int32(Header::randomInterval);
    tables.randomProbability = header.int32(Header::randomProbability);
    RecordCursor cursor(bytes);
    // The tables are filled in the same order as the records lie in the file: timed, then random,
    // then program-start.
    tables.timed.resize(static_cast<std::size_t>(timedCount));
    for (TimedEntry& entry : tables.timed) {
        const RecordReader record = cursor.next(DescriptorLayout::timedEntrySize);
        entry.Month = record.int32(Timed::month);
        entry.Day = record.int32(Timed::day);
        entry.StartTime = record.float64(Timed::startTime);
        entry.EndTime = record.float64(Timed::endTime);
        entry.IntervalMinutes = record.uint32(Timed::intervalMinutes);
        entry.Probability = record.uint16(Timed::probability);
        entry.Animation = record.int32(Timed::animation);
        entry.Text = record.shortString(Timed::text);
    }
    tables.random.resize(static_cast<std::size_t>(randomCount));
    for (RandomEntry& entry : tables.random) {
        const RecordReader record = cursor.next(DescriptorLayout::randomEntrySize);
        entry.Animation = record.int32(Random::animation);
        entry.Text = record.shortString(Random::text);
    }
    tables.programStarts.resize(static_cast<std::size_t>(programStartCount));
    for (ProgramStartEntry& entry : tables.programStarts) {
        const RecordReader record = cursor.next(DescriptorLayout::programStartEntrySize);
        entry.ProgramName = record.shortString(ProgramStart::programName);
        entry.Probability = record.uint16(ProgramStart::probability);
        entry.Animation = record.int32(ProgramStart::animation);
        entry.Text = record.shortString(ProgramStart::text);
    }
    return tables;
}

// Round-trips the text through code page 1250 and compares it character by character. The first
// mismatch is reported with its code point as four lowercase hex digits. Text that encodes cleanly
// can still fail on its byte length. problem may be null, in which case only nullopt tells of the
// failure.
std::optional<QByteArray> shortStringBytes(const QString& text, QString* problem) {
    const QByteArray encoded = encodeCp1250(text);
    // Characters outside code page 1250 come back as '?'.
    const QString decoded = decodeCp1250(encoded);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (decoded.at(i) != text.at(i)) {
            if (problem)
                *problem =
                    QStringLiteral("the character \"%1\" (U+%2) has no place in code page 1250")
                        .arg(text.at(i))
                        .arg(text.at(i).unicode(), 4, 16, QLatin1Char('0'));
            return std::nullopt;
        }
    }
    // An encoded text longer than maxShortStringBytes would not fit behind a one-byte length.
    if (encoded.size() > DescriptorLayout::maxShortStringBytes) {
        if (problem)
            *problem = QStringLiteral("the text is %1 bytes long; at most %2 fit")
                           .arg(encoded.size())
                           .arg(DescriptorLayout::maxShortStringBytes);
        return std::nullopt;
    }
    return encoded;
}

// The counts are checked before anything is built. The records are then appended after the header
// in the order decodeDescriptor reads them, so the file's size is the header size plus each count
// times its record size.
QByteArray encodeDescriptor(const DescriptorTables& tables) {
    checkCount(tables.timed.size(), "timed");
    checkCount(tables.random.size(), "random");
    checkCount(tables.programStarts.size(), "program-start");

    RecordWriter header(DescriptorLayout::headerSize);
    header.int32(Header::timedCount, static_cast<qint32>(tables.timed.size()));
    header.int32(Header::randomCount, static_cast<qint32>(tables.random.size()));
    header.int32(Header::programStartCount, static_cast<qint32>(tables.programStarts.size()));
    header.int32(Header::randomInterval, tables.randomIntervalMinutes);
    header.int32(Header::randomProbability, tables.randomProbability);
    // The entry records are appended to this copy of the header.
    QByteArray file = header.data();

    for (const TimedEntry& entry : tables.timed) {
        RecordWriter record(DescriptorLayout::timedEntrySize);
        record.int32(Timed::month, entry.Month);
        record.int32(Timed::day, entry.Day);
        record.float64(Timed::startTime, entry.StartTime);
        record.float64(Timed::endTime, entry.EndTime);
        record.uint32(Timed::intervalMinutes, entry.IntervalMinutes);
        record.uint16(Timed::probability, entry.Probability);
        record.int32(Timed::animation, entry.Animation);
        record.shortString(Timed::text, entry.Text);
        file += record.data();
    }
    for (const RandomEntry& entry : tables.random) {
        RecordWriter record(DescriptorLayout::randomEntrySize);
        record.int32(Random::animation, entry.Animation);
        record.shortString(Random::text, entry.Text);
        file += record.data();
    }
    for (const ProgramStartEntry& entry : tables.programStarts) {
        RecordWriter record(DescriptorLayout::programStartEntrySize);
        record.shortString(ProgramStart::programName, entry.ProgramName);
        record.uint16(ProgramStart::probability, entry.Probability);
        record.int32(ProgramStart::animation, entry.Animation);
        record.shortString(ProgramStart::text, entry.Text);
        file += record.data();
    }
    return file;
}

// The tables are assigned only after the file has been opened, read without error and decoded, so
// a false answer leaves them as they were.
bool readDescriptorFile(const QString& path, DescriptorTables& tables) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Bytes beyond the largest possible file are never looked at.
    const QByteArray bytes = file.read(DescriptorLayout::maxFileSize);
    if (file.error() != QFileDevice::NoError)
        return false;
    std::optional<DescriptorTables> decoded = decodeDescriptor(bytes);
    if (!decoded)
        return false;
    // A start or end that is no time of day (a huge number, a negative one,
    // not a number at all) could never be reached and would overflow the
    // engine's arithmetic of times: such an entry is left out.
    std::erase_if(decoded->timed, [](const TimedEntry& entry) {
        return !isTimeOfDay(entry.StartTime) || !isTimeOfDay(entry.EndTime);
    });
    tables = std::move(*decoded);
    return true;
}
