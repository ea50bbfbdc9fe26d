/*
 * Tests a binary descriptor file: a 64-byte header holding three entry counts and two settings,
 * then timed, random and program-start records of 552, 516 and 776 bytes. RawDescriptor builds
 * such bytes field by field. decodeDescriptor and readDescriptorFile read them, encodeDescriptor
 * writes them, and formatDescriptorSource and parseDescriptorSource convert the tables to and from
 * an editable text form. The later tests cover loadDescriptor, copyReplace, ensureMovieFile and
 * loadMovie, which restore a missing file from a pristine copy in the program folder and report
 * failures through the installed message presenter. MessageRecorder captures those messages so
 * each test can compare them.
 */
#include "core/descriptor_file.h"
#include "core/descriptor_format.h"
#include "core/descriptor_source.h"
#include "settings/message_dialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace {

// Descriptor bytes put together field by field at the documented offsets,
// independently of the writer under test.
class RawDescriptor {
public:
    // The header is 64 zero bytes with the timed, random and program counts at 12, 16 and 20, the
    // random interval at 24 and the probability at 28. Every other header byte stays zero. The
    // defaults 5 and 40 match what the reader keeps when it refuses a file.
    RawDescriptor(qint32 timed, qint32 random, qint32 programs, qint32 interval = 5,
                  qint32 probability = 40)
        : bytes(64, '\0') {
        put32(12, timed);
        put32(16, random);
        put32(20, programs);
        put32(24, interval);
        put32(28, probability);
    }
    // Records are appended in the order the tables appear in the file; the returned start offset
    // lets callers place fields by their in-record offset.
    qsizetype addRecord(int size) {
        const qsizetype start = bytes.size();
        bytes.append(QByteArray(size, '\0'));
        return start;
    }
    // Writes into bytes that must already exist: at plus 4 (plus 2 for put16, plus 8 for
    // putDouble) must lie inside bytes, which is why records are added before their fields are
    // set.
    void put32(qsizetype at, qint32 value) { qToLittleEndian(value, bytes.data() + at); }
    void put16(qsizetype at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }
    // The double's IEEE bit pattern is stored as a little-endian 64-bit integer, the same way
    // writesEveryFieldAtItsOffset reads it back.
    void putDouble(qsizetype at, double value) {
        qToLittleEndian(std::bit_cast<quint64>(value), bytes.data() + at);
    }
    // Stores a length byte followed by bytes already in code page 1250. A length above 255 cannot
    // fit the single length byte, and the record must have room for 1 plus the length.
    void putShortString(qsizetype at, const QByteArray& cp1250) {
        bytes[at] = static_cast<char>(cp1250.size());
        std::memcpy(bytes.data() + at + 1, cp1250.constData(), static_cast<size_t>(cp1250.size()));
    }
    QByteArray bytes;
};

// qFatal stops the whole run when a fixture cannot be written in full, so no test proceeds on a
// partial file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a fixture file");
    return path;
}

// A missing or unreadable file gives an empty array, which is what the "nothing to restore from"
// row expects after the call.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects the messages shown while it lives.
class MessageRecorder {
public:
    // installMessagePresenter returns the presenter it replaces; that one is kept and put back by
    // the destructor. Every message is answered Ok and its third argument is ignored. The lambda
    // holds this, so the recorder must stay where it is while installed.
    MessageRecorder()
        : previous(installMessagePresenter([this](const QString& text, MsgKind kind, int) {
            texts.append(text);
            kinds.append(kind);
            return MsgResult::Ok;
        })) {}
    ~MessageRecorder() { installMessagePresenter(previous); }
    QStringList texts;
    QList<MsgKind> kinds;

private:
    MessagePresenter previous;
};

// Has two timed, two random and one program-start entry, and uses non-default interval and
// probability, so every table and both header settings differ from zero and from the defaults.
// Times are fractions of a day: 10*3600/86400 is 10:00, and (8*3600+30*60+15)/86400 is 08:30:15.
DescriptorTables sampleTables() {
    DescriptorTables tables;
    tables.randomIntervalMinutes = 15;
    tables.randomProbability = 60;
    TimedEntry christmas;
    christmas.Month = 12;
    christmas.Day = 24;
    christmas.StartTime = 10 * 3600 / 86400.0;
    christmas.EndTime = 18 * 3600 / 86400.0;
    christmas.IntervalMinutes = 60;
    christmas.Probability = 100;
    christmas.Animation = 9;
    christmas.Text = QStringLiteral("Boldog <B>karácsonyt</B>, Ő őrző!");
    tables.timed.push_back(christmas);
    TimedEntry monthly;
    monthly.Day = 1;
    monthly.StartTime = (8 * 3600 + 30 * 60 + 15) / 86400.0;
    monthly.EndTime = 1.0;
    monthly.Probability = 50;
    // A negative animation number, and below a text with leading blanks, a quote, a backslash and
    // a line break, so the source form must escape and quote it to survive a round trip.
    monthly.Animation = -3;
    monthly.Text = QStringLiteral("  two blanks \"quoted\"\\ and a\nbreak");
    tables.timed.push_back(monthly);
    tables.random.push_back({3, QStringLiteral("Hahó!")});
    // A random entry with empty text checks that an empty short string survives every conversion.
    tables.random.push_back({8, QString()});
    tables.programStarts.push_back(
        {QStringLiteral("firefox"), 30, 4, QStringLiteral("Böngészel?")});
    return tables;
}

} // namespace

class DescriptorFileTest : public QObject {
    Q_OBJECT

private slots:
    // Each refused row expects the untouched defaults (empty tables, 5 and 40), because a failed
    // read must leave the tables as they were. Counts from 0 to 1001 are accepted and anything
    // above or below is refused. The last row announces 1001, 1 and 1001 entries with no record
    // bytes at all and still reads, yielding that many zero-filled entries.
    void readsHeader_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("timedCount");
        QTest::addColumn<int>("randomCount");
        QTest::addColumn<int>("programCount");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("probability");

        QTest::newRow("all counts 0")
            << RawDescriptor(0, 0, 0, 15, 30).bytes << true << 0 << 0 << 0 << 15 << 30;
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0 << 0 << 5 << 40;
        // left(63) is one byte short of the 64-byte header.
        QTest::newRow("shorter than the header")
            << RawDescriptor(0, 0, 0, 15, 30).bytes.left(63) << false << 0 << 0 << 0 << 5 << 40;
        QTest::newRow("timed count above 1001")
            << RawDescriptor(1002, 0, 0, 15, 30).bytes << false << 0 << 0 << 0 << 5 << 40;
        QTest::newRow("random count above 1001")
            << RawDescriptor(0, 1002, 0).bytes << false << 0 << 0 << 0 << 5 << 40;
        QTest::newRow("negative program count")
            << RawDescriptor(0, 0, -1).bytes << false << 0 << 0 << 0 << 5 << 40;
        QTest::newRow("1001 entries announced, none present")
            << RawDescriptor(1001, 1, 1001, 7, 0).bytes << true << 1001 << 1 << 1001 << 7 << 0;
    }

    // QTEST compares each value against the current row's column of that name.
    void readsHeader() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("Plimbo.red"), bytes);

        DescriptorTables tables;
        QCOMPARE(readDescriptorFile(path, tables), readable);
        QTEST(int(tables.timed.size()), "timedCount");
        QTEST(int(tables.random.size()), "randomCount");
        QTEST(int(tables.programStarts.size()), "programCount");
        QTEST(tables.randomIntervalMinutes, "interval");
        QTEST(tables.randomProbability, "probability");
    }

    // The offsets traced in a timed record are Month 256, Day 260, two doubles at 264 and 272,
    // IntervalMinutes 280, a 16-bit Probability at 284, Animation 288, and a text at 292 taking
    // 1+255 bytes up to 548. The bytes at 0–11, 0–255 of the record, 286 and 548 are unread and
    // filled with noise, so reading any of them would change a value.
    void readsEveryFieldAtItsOffset() {
        RawDescriptor raw(1, 1, 1, 12, 55);
        // The bytes the program does not read hold noise: it must stay unseen.
        raw.bytes.replace(0, 12, QByteArray(12, '\xAA'));
        const qsizetype timed = raw.addRecord(552);
        raw.bytes.replace(timed, 256, QByteArray(256, '\xAA'));
        raw.put32(timed + 256, 12);
        raw.put32(timed + 260, 24);
        // 0.4375 of a day is 10.5 hours, 10:30; 0.75 is 18:00.
        raw.putDouble(timed + 264, 0.4375);
        raw.putDouble(timed + 272, 0.75);
        // 4000000000 exceeds the qint32 range, so put32 keeps only the bit pattern; the reader
        // must treat offset 280 as unsigned 32-bit to get the number back.
        raw.put32(timed + 280, 4000000000u);
        raw.put16(timed + 284, 90);
        raw.put16(timed + 286, 0xAAAA);
        raw.put32(timed + 288, 72);
        raw.putShortString(timed + 292, "Kar\xE1\x63sony \xF5r\xF6m"); // cp1250 á, ő, ö
        raw.put32(timed + 548, -1);
        // A random record is Animation at 256 and a short string at 260, 4+256 bytes after the
        // unread first 256, 516 in all; 255 characters is the most a length byte can announce.
        const qsizetype random = raw.addRecord(516);
        raw.put32(random + 256, 23);
        raw.putShortString(random + 260, QByteArray(255, 'x'));
        // A program record holds a short-string program name at 256 filling 256 bytes, a 16-bit
        // Probability at 512, unread bytes at 514, Animation at 516 and text at 520, 776 in all.
        // 65535 is the largest quint16 and -5 checks the signed animation.
        const qsizetype program = raw.addRecord(776);
        raw.putShortString(program + 256, "gimp.exe");
        raw.put16(program + 512, 65535);
        raw.put16(program + 514, 0xAAAA);
        raw.put32(program + 516, -5);
        raw.putShortString(program + 520, "\x8A\x9A"); // cp1250 Š, š

        const std::optional<DescriptorTables> tables = decodeDescriptor(raw.bytes);
        QVERIFY(tables);
        QCOMPARE(tables->randomIntervalMinutes, 12);
        QCOMPARE(tables->randomProbability, 55);
        const TimedEntry& entry = tables->timed.at(0);
        QCOMPARE(entry.Month, 12);
        QCOMPARE(entry.Day, 24);
        QCOMPARE(entry.StartTime, 0.4375);
        QCOMPARE(entry.EndTime, 0.75);
        QCOMPARE(entry.IntervalMinutes, 4000000000u);
        QCOMPARE(entry.Probability, quint16(90));
        QCOMPARE(entry.Animation, 72);
        QCOMPARE(entry.Text, QStringLiteral("Karácsony őröm"));
        QCOMPARE(tables->random.at(0).Animation, 23);
        QCOMPARE(tables->random.at(0).Text, QString(255, QLatin1Char('x')));
        const ProgramStartEntry& start = tables->programStarts.at(0);
        QCOMPARE(start.ProgramName, QStringLiteral("gimp.exe"));
        QCOMPARE(start.Probability, quint16(65535));
        QCOMPARE(start.Animation, -5);
        QCOMPARE(start.Text, QStringLiteral("Šš"));
    }

    // The header announces one timed and one random entry, but the bytes end 8 bytes into the
    // timed text, at 64+292+1+8 = 365. The reader must accept the file and fill what is missing
    // with zeros, so the text is the first 8 of its 13 characters and the random entry exists with
    // animation 0 and no text.
    void zeroFillsWhatAShortFileLacks() {
        RawDescriptor raw(1, 1, 0);
        const qsizetype timed = raw.addRecord(552);
        raw.put32(timed + 288, 70);
        raw.putShortString(timed + 292, "complete text");
        // Cut inside the timed entry's text: the random entry is missing.
        raw.bytes.truncate(timed + 292 + 1 + 8);

        const std::optional<DescriptorTables> tables = decodeDescriptor(raw.bytes);
        QVERIFY(tables);
        QCOMPARE(tables->timed.at(0).Animation, 70);
        QCOMPARE(tables->timed.at(0).Text, QStringLiteral("complete"));
        QCOMPARE(tables->random.size(), std::size_t(1));
        QCOMPARE(tables->random.at(0).Animation, 0);
        QCOMPARE(tables->random.at(0).Text, QString());
    }

    // Comparing the encoding checks every field at once. Neither a missing file nor a negative
    // count may alter any value already in the tables.
    void failedReadLeavesTablesAlone() {
        QTemporaryDir dir;
        DescriptorTables tables = sampleTables();
        const QByteArray before = encodeDescriptor(tables);
        QVERIFY(!readDescriptorFile(dir.filePath(QStringLiteral("missing.red")), tables));
        const QString negative =
            writeFile(dir, QStringLiteral("negative.red"), RawDescriptor(-5, 0, 0, 1, 1).bytes);
        QVERIFY(!readDescriptorFile(negative, tables));
        QCOMPARE(encodeDescriptor(tables), before);
    }

    // 64 + 2*552 + 2*516 + 776 is 2976 bytes, and the program record starts after the header and
    // four records, at 2200. The header must hold the counts 2, 2 and 1 and the settings 15 and
    // 60.
    void writesEveryFieldAtItsOffset() {
        const QByteArray bytes = encodeDescriptor(sampleTables());
        QCOMPARE(bytes.size(), 64 + 2 * 552 + 2 * 516 + 776);
        const auto int32At = [&](qsizetype at) {
            return qFromLittleEndian<qint32>(bytes.constData() + at);
        };
        const auto doubleAt = [&](qsizetype at) {
            return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData() + at));
        };
        QCOMPARE(int32At(12), 2);
        QCOMPARE(int32At(16), 2);
        QCOMPARE(int32At(20), 1);
        QCOMPARE(int32At(24), 15);
        QCOMPARE(int32At(28), 60);
        QCOMPARE(int32At(64 + 256), 12);
        QCOMPARE(int32At(64 + 260), 24);
        QCOMPARE(doubleAt(64 + 264), 10 / 24.0);
        QCOMPARE(doubleAt(64 + 272), 18 / 24.0);
        QCOMPARE(int32At(64 + 280), 60);
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 64 + 284), quint16(100));
        QCOMPARE(int32At(64 + 288), 9);
        // The length byte 0x21 is 33, the number of characters in the Christmas text; each
        // character takes one byte in code page 1250.
        QCOMPARE(bytes.mid(64 + 292, 1 + 33), QByteArray("\x21"
                                                         "Boldog <B>kar\xE1"
                                                         "csonyt</B>, \xD5 \xF5rz\xF5!"));
        const qsizetype program = 64 + 2 * 552 + 2 * 516;
        QCOMPARE(bytes.mid(program + 256, 8), QByteArray("\x07"
                                                         "firefox"));
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + program + 512), quint16(30));
        QCOMPARE(int32At(program + 516), 4);
        // Everything the program does not read is zero.
        const auto zeros = [&](qsizetype at, qsizetype length) {
            return bytes.mid(at, length) == QByteArray(length, '\0');
        };
        QVERIFY(zeros(0, 12));
        QVERIFY(zeros(32, 32));
        QVERIFY(zeros(64, 256));
        QVERIFY(zeros(64 + 286, 2));
        QVERIFY(zeros(64 + 548, 4));
        QVERIFY(zeros(program + 514, 2));
    }

    // Each text is refused for a different reason: 256 bytes exceed a one-byte length, the
    // Cyrillic letters have no code page 1250 byte, and the emoji is a surrogate pair outside the
    // basic plane.
    void refusesTextsThatDoNotFit_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("256 bytes") << QString(256, QLatin1Char('a'));
        QTest::newRow("not in code page 1250") << QStringLiteral("Жук");
        QTest::newRow("outside the basic plane") << QStringLiteral("smile \U0001F600");
    }

    // The binary writer must throw DescriptorEncodeError, and the source parser must give no
    // tables for the same text, so both paths refuse what the file cannot hold.
    void refusesTextsThatDoNotFit() {
        QFETCH(QString, text);
        DescriptorTables tables;
        tables.random.push_back({1, text});
        QVERIFY_THROWS_EXCEPTION(DescriptorEncodeError, encodeDescriptor(tables));
        QVERIFY(!parseDescriptorSource(QStringLiteral("[random]\nanimation = 1\ntext = ") + text)
                     .tables);
    }

    // The source form must be exact both ways: parsing and encoding give the same bytes, and
    // formatting the parsed tables gives the same text.
    void sourceRoundTrip() {
        const DescriptorTables tables = sampleTables();
        const QString source = formatDescriptorSource(tables);
        const DescriptorSourceResult parsed = parseDescriptorSource(source);
        QVERIFY2(parsed.tables, qPrintable(parsed.error));
        QCOMPARE(encodeDescriptor(*parsed.tables), encodeDescriptor(tables));
        QCOMPARE(formatDescriptorSource(*parsed.tables), source);
    }

    // Doubles such as 0.9999999 of a day (86399.99136 seconds) and a text with quotes and two
    // trailing blanks must pass through the source text unchanged. Compiling the dump back must
    // reproduce the raw bytes exactly, header settings 9 and 41 included.
    void dumpAndCompileKeepEveryByte() {
        // A time that is no whole second, as another tool may have written it.
        RawDescriptor raw(1, 0, 0, 9, 41);
        const qsizetype timed = raw.addRecord(552);
        raw.putDouble(timed + 264, 0.1);
        raw.putDouble(timed + 272, 0.9999999);
        raw.put32(timed + 288, 5);
        raw.putShortString(timed + 292, "\"x\"  ");
        const std::optional<DescriptorTables> tables = decodeDescriptor(raw.bytes);
        QVERIFY(tables);
        const DescriptorSourceResult compiled =
            parseDescriptorSource(formatDescriptorSource(*tables));
        QVERIFY2(compiled.tables, qPrintable(compiled.error));
        QCOMPARE(encodeDescriptor(*compiled.tables), raw.bytes);
    }

    // Accepts CRLF and LF line ends, comments starting with "#" or ";", section and key names in
    // any case, and no [header] section. Omitted values take defaults: month and day 0, end 1.0,
    // interval 0, probability 100, with 5 and 40 for the header. A quoted text keeps its leading
    // blanks and its escaped quotes. 9:05 is 545 minutes, 545/1440 of a day.
    void handWrittenSource() {
        const DescriptorSourceResult parsed =
            parseDescriptorSource(QStringLiteral("# morning greeting every day\r\n"
                                                 "[Timed]\r\n"
                                                 "Start = 9:05\r\n"
                                                 "animation = 9\r\n"
                                                 "text = \"  Jó reggelt!<BR>\\\"Kávé?\\\"\"\r\n"
                                                 "; nothing else\n"
                                                 "[program]\n"
                                                 "program=gimp.exe\n"
                                                 "animation=4\n"));
        QVERIFY2(parsed.tables, qPrintable(parsed.error));
        const DescriptorTables& tables = *parsed.tables;
        QCOMPARE(tables.randomIntervalMinutes, 5);
        QCOMPARE(tables.randomProbability, 40);
        const TimedEntry& morning = tables.timed.at(0);
        QCOMPARE(morning.Month, 0);
        QCOMPARE(morning.Day, 0);
        QCOMPARE(morning.StartTime, (9 * 60 + 5) / 1440.0);
        QCOMPARE(morning.EndTime, 1.0);
        QCOMPARE(morning.IntervalMinutes, 0u);
        QCOMPARE(morning.Probability, quint16(100));
        QCOMPARE(morning.Text, QStringLiteral("  Jó reggelt!<BR>\"Kávé?\""));
        QCOMPARE(tables.programStarts.at(0).ProgramName, QStringLiteral("gimp.exe"));
        QCOMPARE(tables.programStarts.at(0).Probability, quint16(100));
    }

    void sourceErrors_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");

        QTest::newRow("value before any section")
            << "interval = 5" << 1 << "before the first section";
        QTest::newRow("unknown section") << "\n[timer]" << 2 << "unknown section";
        QTest::newRow("unknown key") << "[random]\nanimation = 1\nmonth = 2" << 3 << "unknown key";
        QTest::newRow("key twice") << "[random]\nanimation = 1\nanimation = 2" << 3 << "twice";
        QTest::newRow("no animation") << "[random]\ntext = hi" << 1 << "animation";
        QTest::newRow("no start") << "[timed]\nanimation = 1" << 1 << "start";
        QTest::newRow("no program") << "[program]\nanimation = 1" << 1 << "program";
        QTest::newRow("month 13") << "[timed]\nmonth = 13\nstart = 10:00\nanimation = 1" << 2
                                  << "month";
        QTest::newRow("time 24:30")
            << "[timed]\nstart = 24:30\nanimation = 1" << 2 << "time of day";
        QTest::newRow("time 10:75")
            << "[timed]\nstart = 10:75\nanimation = 1" << 2 << "time of day";
        QTest::newRow("probability 101") << "[header]\nprobability = 101" << 2 << "probability";
        QTest::newRow("animation not a number") << "[random]\nanimation = nine" << 2 << "animation";
        QTest::newRow("text too long")
            << "[random]\nanimation = 1\ntext = " + QString(256, QLatin1Char('a')) << 3 << "255";
        QTest::newRow("text not in code page 1250")
            << "[random]\nanimation = 1\ntext = Привет" << 3 << "code page 1250";
        QTest::newRow("open quote")
            << "[random]\nanimation = 1\ntext = \"hi" << 3 << "closing quote";
        QTest::newRow("two headers") << "[header]\n[header]" << 2 << "second [header]";
        QTest::newRow("missing =") << "[random]\nanimation 1" << 2 << "key = value";
    }

    // Every source here must give no tables, together with the expected line and message text.
    void sourceErrors() {
        QFETCH(QString, source);
        QFETCH(QString, message);
        const DescriptorSourceResult parsed = parseDescriptorSource(source);
        QVERIFY(!parsed.tables);
        QTEST(parsed.errorLine, "line");
        QVERIFY2(parsed.error.contains(message), qPrintable(parsed.error));
    }

    // 1002 random sections are one more than the 1001 entries a table may hold, so the source must
    // be refused with the limit named in the error.
    void tooManyEntriesInSource() {
        QString source;
        for (int i = 0; i < 1002; ++i)
            source += QStringLiteral("[random]\nanimation = 1\n");
        const DescriptorSourceResult parsed = parseDescriptorSource(source);
        QVERIFY(!parsed.tables);
        QVERIFY(parsed.error.contains(QStringLiteral("1001")));
    }

    // The interval column is 15 when the sample file or its pristine copy loads, and 5 when
    // loading fails. With 99 preset in the tables, 5 shows a failure resets them to defaults
    // instead of leaving them as they were. In the last row the pristine copy is just as
    // unreadable.
    void loadDescriptor_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("pristineExists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<int>("interval");

        const QByteArray good = encodeDescriptor(sampleTables());
        QTest::newRow("file present") << true << false << good << false << 15;
        QTest::newRow("missing file restored silently") << false << true << good << false << 15;
        QTest::newRow("missing file, no pristine copy")
            << false << false << QByteArray() << true << 5;
        QTest::newRow("unreadable file keeps 5 and 40")
            << true << true << RawDescriptor(1002, 0, 0, 15, 60).bytes << true << 5;
    }

    // The reset callback must run exactly once in every row, and only after any failure message
    // has been shown, as the check inside it requires. A missing file is restored from events.ori
    // without a message, and the message text ends with the path in parentheses.
    void loadDescriptor() {
        QFETCH(bool, fileExists);
        QFETCH(bool, pristineExists);
        QFETCH(QByteArray, content);
        QFETCH(bool, reported);
        QTemporaryDir programFolder;
        QTemporaryDir dataFolder;
        const QString path = dataFolder.filePath(QStringLiteral("Plimbo.red"));
        if (fileExists)
            writeFile(dataFolder, QStringLiteral("Plimbo.red"), content);
        if (pristineExists)
            writeFile(programFolder, QStringLiteral("events.ori"), content);

        MessageRecorder messages;
        DescriptorTables tables;
        tables.randomIntervalMinutes = 99;
        int resets = 0;
        ::loadDescriptor(path, programFolder.path(), tables, [&] {
            // The engine's state is set up for the tables as loaded.
            QCOMPARE(messages.texts.isEmpty(), !reported);
            ++resets;
        });

        QTEST(tables.randomIntervalMinutes, "interval");
        const QStringList expectedMessages =
            reported
                ? QStringList{QStringLiteral("Nem sikerült betölteni az esemény leíró file-t! (") +
                              path + QLatin1Char(')')}
                : QStringList();
        QCOMPARE(messages.texts, expectedMessages);
        QCOMPARE(resets, 1);
    }

    // The reset throws, but loadDescriptor must catch it: the loaded two timed entries stay, and
    // exactly one message is shown that ends with the path in parentheses.
    void loadDescriptorReportsAFailedReset() {
        QTemporaryDir folder;
        const QString path =
            writeFile(folder, QStringLiteral("Plimbo.red"), encodeDescriptor(sampleTables()));
        MessageRecorder messages;
        DescriptorTables tables;
        ::loadDescriptor(path, folder.path(), tables,
                         [] { throw std::runtime_error("no process list"); });
        QCOMPARE(tables.timed.size(), std::size_t(2));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.at(0).endsWith(QStringLiteral(" (") + path + QLatin1Char(')')));
    }

    // A longer target is replaced entirely, with none of its old tail left. A missing source gives
    // false.
    void copyReplace() {
        QTemporaryDir dir;
        const QString source = writeFile(dir, QStringLiteral("events.ori"), "pristine");
        const QString target = writeFile(dir, QStringLiteral("Plimbo.red"), "old and longer");
        QVERIFY(::copyReplace(source, target));
        QCOMPARE(readFile(target), QByteArray("pristine"));
        QVERIFY(!::copyReplace(dir.filePath(QStringLiteral("missing.ori")),
                               dir.filePath(QStringLiteral("other.red"))));
    }

    // ensureMovieFile returns whether a movie is there afterwards. An existing file is kept
    // untouched even when a pristine copy exists, a missing one is restored from animation.ori
    // without a message, and with neither there is false, no file and one message.
    void ensureMovieFile_data() {
        QTest::addColumn<bool>("movieExists");
        QTest::addColumn<bool>("pristineExists");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QByteArray>("contentAfter");
        QTest::addColumn<bool>("reported");

        QTest::newRow("present movie kept") << true << true << true << QByteArray("mine") << false;
        QTest::newRow("missing movie restored")
            << false << true << true << QByteArray("ori") << false;
        QTest::newRow("nothing to restore from") << false << false << false << QByteArray() << true;
    }

    void ensureMovieFile() {
        QFETCH(bool, movieExists);
        QFETCH(bool, pristineExists);
        QFETCH(bool, reported);
        QTemporaryDir programFolder;
        QTemporaryDir dataFolder;
        const QString path = dataFolder.filePath(QStringLiteral("Plimbo.swf"));
        if (movieExists)
            writeFile(dataFolder, QStringLiteral("Plimbo.swf"), "mine");
        if (pristineExists)
            writeFile(programFolder, QStringLiteral("animation.ori"), "ori");

        MessageRecorder messages;
        QTEST(::ensureMovieFile(path, programFolder.path()), "answer");
        QTEST(readFile(path), "contentAfter");
        // The path belongs to the default text itself.
        QCOMPARE(messages.texts,
                 reported
                     ? QStringList{QStringLiteral("Nem sikerült betölteni az animációs file-t! (") +
                                   path + QLatin1Char(')')}
                     : QStringList());
    }

    // The movie is missing, so loadMovie must first restore it from animation.ori and then pass
    // its path to the show callback. The callback's exception must be caught and reported as
    // exactly one Error message, with the restored file left in place.
    void loadMovieReportsAFailedShow() {
        QTemporaryDir programFolder;
        QTemporaryDir dataFolder;
        writeFile(programFolder, QStringLiteral("animation.ori"), "ori");
        const QString path = dataFolder.filePath(QStringLiteral("Plimbo.swf"));
        MessageRecorder messages;
        QStringList shown;
        ::loadMovie(path, programFolder.path(), [&](const QString& moviePath) {
            shown.append(moviePath);
            throw std::runtime_error("player refused");
        });
        QCOMPARE(shown, QStringList{path});
        QCOMPARE(readFile(path), QByteArray("ori"));
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(messages.kinds.value(0), MsgKind::Error);
    }
};

QTEST_GUILESS_MAIN(DescriptorFileTest)
#include "tst_descriptor_file.moc"
