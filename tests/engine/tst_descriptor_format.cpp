/*
 * Tests the binary descriptor file and its editable text form. decodeDescriptor and
 * readDescriptorFile turn file bytes into DescriptorTables, and encodeDescriptor turns tables back
 * into bytes. formatDescriptorSource and parseDescriptorSource convert tables to and from text.
 * The file is a 64-byte header holding three entry counts, a random interval and a probability. It
 * is followed by 552-byte timed, 516-byte random and 776-byte program records, whose fields start
 * at offset 256. RawDescriptor builds such files byte by byte, so tests can place values at exact
 * offsets.
 */
#include "engine/descriptor_format.h"
#include "engine/descriptor_source.h"
#include "support/descriptor_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <limits>

class DescriptorFormatTest : public QObject {
    Q_OBJECT

private slots:
    void readsHeader_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("timedCount");
        QTest::addColumn<int>("randomCount");
        QTest::addColumn<int>("programCount");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("probability");

        // Rows whose read fails expect the defaults of an untouched DescriptorTables: no entries,
        // interval 5 and probability 40.
        QTest::newRow("all counts 0")
            << RawDescriptor(0, 0, 0, 15, 30).bytes << true << 0 << 0 << 0 << 15 << 30;
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0 << 0 << 5 << 40;
        QTest::newRow("shorter than the header")
            << RawDescriptor(0, 0, 0, 15, 30).bytes.left(63) << false << 0 << 0 << 0 << 5 << 40;
        // 1001 is the largest count accepted; 1002 in any of the counts, or a negative count,
        // rejects the whole file.
        QTest::newRow("timed count above 1001")
            << RawDescriptor(1002, 0, 0, 15, 30).bytes << false << 0 << 0 << 0 << 5 << 40;
        QTest::newRow("random count above 1001")
            << RawDescriptor(0, 1002, 0).bytes << false << 0 << 0 << 0 << 5 << 40;
        QTest::newRow("negative program count")
            << RawDescriptor(0, 0, -1).bytes << false << 0 << 0 << 0 << 5 << 40;
        // The counts sit at the limit but no record bytes follow; the read still succeeds and
        // yields the announced numbers of entries.
        QTest::newRow("1001 entries announced, none present")
            << RawDescriptor(1001, 1, 1001, 7, 0).bytes << true << 1001 << 1 << 1001 << 7 << 0;
    }

    void readsHeader() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("Plimbo.red"), bytes);

        DescriptorTables tables;
        // The tables are checked whether or not the read succeeded, so the failing rows also show
        // that the defaults stay in place.
        QCOMPARE(readDescriptorFile(path, tables), readable);
        QTEST(int(tables.timed.size()), "timedCount");
        QTEST(int(tables.random.size()), "randomCount");
        QTEST(int(tables.programStarts.size()), "programCount");
        QTEST(tables.randomIntervalMinutes, "interval");
        QTEST(tables.randomProbability, "probability");
    }

    void readsEveryFieldAtItsOffset() {
        RawDescriptor raw(1, 1, 1, 12, 55);
        // The bytes the program does not read hold noise: it must stay unseen.
        raw.bytes.replace(0, 12, QByteArray(12, '\xAA'));
        // addRecord returns the offset the record starts at, which the calls below use as the base
        // for each field offset.
        const qsizetype timed = raw.addRecord(552);
        raw.bytes.replace(timed, 256, QByteArray(256, '\xAA'));
        raw.put32(timed + 256, 12);
        raw.put32(timed + 260, 24);
        raw.putDouble(timed + 264, 0.4375);
        raw.putDouble(timed + 272, 0.75);
        // 4000000000 does not fit a signed 32-bit integer, so the check shows the interval field
        // is read as unsigned.
        raw.put32(timed + 280, 4000000000u);
        raw.put16(timed + 284, 90);
        // The two bytes between the 16-bit probability and the animation field hold noise that
        // must change neither.
        raw.put16(timed + 286, 0xAAAA);
        raw.put32(timed + 288, 72);
        raw.putShortString(timed + 292, "Kar\xE1\x63sony \xF5r\xF6m"); // cp1250 á, ő, ö
        // The last four bytes of the timed record, at 548, are filled with -1 and must not be
        // read.
        raw.put32(timed + 548, -1);
        const qsizetype random = raw.addRecord(516);
        raw.put32(random + 256, 23);
        // A full 255-byte text, the longest a one-byte length prefix allows, ends exactly at the
        // end of the random record: 260 + 1 + 255 = 516.
        raw.putShortString(random + 260, QByteArray(255, 'x'));
        const qsizetype program = raw.addRecord(776);
        raw.putShortString(program + 256, "gimp.exe");
        // 65535 shows the program probability is read as an unsigned 16-bit value; its text below
        // likewise ends at 520 + 1 + 255 = 776.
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

    void zeroFillsWhatAShortFileLacks() {
        RawDescriptor raw(1, 1, 0);
        const qsizetype timed = raw.addRecord(552);
        raw.put32(timed + 288, 70);
        raw.putShortString(timed + 292, "complete text");
        // Cut inside the timed entry's text: the random entry is missing.
        raw.bytes.truncate(timed + 292 + 1 + 8);

        // The cut keeps the length byte at 292 plus 8 of the 13 text bytes. The text therefore
        // shortens to "complete", and the lost random record decodes as zeros instead of failing.
        const std::optional<DescriptorTables> tables = decodeDescriptor(raw.bytes);
        QVERIFY(tables);
        QCOMPARE(tables->timed.at(0).Animation, 70);
        QCOMPARE(tables->timed.at(0).Text, QStringLiteral("complete"));
        QCOMPARE(tables->random.size(), std::size_t(1));
        QCOMPARE(tables->random.at(0).Animation, 0);
        QCOMPARE(tables->random.at(0).Text, QString());
    }

    void timedEntriesOutsideTheDayAreLeftOut_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<bool>("kept");

        const double infinity = std::numeric_limits<double>::infinity();
        // A start or end outside 0 to 1 drops only that timed entry: huge, negative, NaN or
        // infinite values, or a start of 1.5. The file still reads.
        QTest::newRow("whole day") << 0.0 << 1.0 << true;
        QTest::newRow("start near the largest integer") << 9223372036854774784.0 << 0.5 << false;
        QTest::newRow("end near the largest integer") << 0.25 << 9223372036854774784.0 << false;
        QTest::newRow("negative start") << -1.0e300 << 0.5 << false;
        QTest::newRow("start after midnight") << 1.5 << 0.5 << false;
        QTest::newRow("start not a number")
            << std::numeric_limits<double>::quiet_NaN() << 0.5 << false;
        QTest::newRow("infinite end") << 0.25 << infinity << false;
    }

    void timedEntriesOutsideTheDayAreLeftOut() {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(bool, kept);
        // The odd entry comes first; the expected {14} shows that the entry after a dropped one is
        // still read and kept.
        RawDescriptor raw(2, 0, 0);
        const qsizetype odd = raw.addRecord(552);
        raw.putDouble(odd + 264, start);
        raw.putDouble(odd + 272, end);
        raw.put32(odd + 288, 13);
        const qsizetype fine = raw.addRecord(552);
        raw.putDouble(fine + 264, 0.5);
        raw.putDouble(fine + 272, 0.75);
        raw.put32(fine + 288, 14);
        QTemporaryDir dir;
        DescriptorTables tables;
        QVERIFY(
            readDescriptorFile(writeFile(dir, QStringLiteral("Plimbo.red"), raw.bytes), tables));
        QList<int> animations;
        for (const TimedEntry& entry : tables.timed)
            animations.append(entry.Animation);
        QCOMPARE(animations, kept ? QList<int>({13, 14}) : QList<int>({14}));
    }

    void failedReadLeavesTablesAlone() {
        QTemporaryDir dir;
        // Encoding before and after compares every field at once. Neither a missing file nor a
        // negative count may change the tables.
        DescriptorTables tables = sampleTables();
        const QByteArray before = encodeDescriptor(tables);
        QVERIFY(!readDescriptorFile(dir.filePath(QStringLiteral("missing.red")), tables));
        const QString negative =
            writeFile(dir, QStringLiteral("negative.red"), RawDescriptor(-5, 0, 0, 1, 1).bytes);
        QVERIFY(!readDescriptorFile(negative, tables));
        QCOMPARE(encodeDescriptor(tables), before);
    }

    void writesEveryFieldAtItsOffset() {
        const QByteArray bytes = encodeDescriptor(sampleTables());
        // 64 + 2 * 552 + 2 * 516 + 776 = 2976 bytes: sampleTables holds two timed, two random and
        // one program entry, with records placed back to back.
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
        // 10 / 24.0 and 18 / 24.0 are 10:00 and 18:00 as fractions of a day.
        QCOMPARE(doubleAt(64 + 264), 10 / 24.0);
        QCOMPARE(doubleAt(64 + 272), 18 / 24.0);
        QCOMPARE(int32At(64 + 280), 60);
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 64 + 284), quint16(100));
        QCOMPARE(int32At(64 + 288), 9);
        // The text is stored as a length byte, here 0x21 = 33, followed by its code page 1250
        // bytes.
        QCOMPARE(bytes.mid(64 + 292, 1 + 33), QByteArray("\x21"
                                                         "Boldog <B>kar\xE1"
                                                         "csonyt</B>, \xD5 \xF5rz\xF5!"));
        // The program record follows all timed and random records: 64 + 1104 + 1032 = 2200.
        const qsizetype program = 64 + 2 * 552 + 2 * 516;
        QCOMPARE(bytes.mid(program + 256, 8), QByteArray("\x07"
                                                         "firefox"));
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + program + 512), quint16(30));
        QCOMPARE(int32At(program + 516), 4);
        // Everything the program does not read is zero.
        const auto zeros = [&](qsizetype at, qsizetype length) {
            return bytes.mid(at, length) == QByteArray(length, '\0');
        };
        // These ranges are the bytes before the counts, the bytes after the probability, the 256
        // leading bytes of the first timed record, the padding after its probability, its last
        // four bytes, and the padding after the program probability.
        QVERIFY(zeros(0, 12));
        QVERIFY(zeros(32, 32));
        QVERIFY(zeros(64, 256));
        QVERIFY(zeros(64 + 286, 2));
        QVERIFY(zeros(64 + 548, 4));
        QVERIFY(zeros(program + 514, 2));
    }

    void refusesTextsThatDoNotFit_data() {
        QTest::addColumn<QString>("text");
        // The rows cover one byte over the 255 a length prefix allows, a letter code page 1250
        // lacks, and a character outside the basic plane.
        QTest::newRow("256 bytes") << QString(256, QLatin1Char('a'));
        QTest::newRow("not in code page 1250") << QStringLiteral("Жук");
        QTest::newRow("outside the basic plane") << QStringLiteral("smile \U0001F600");
    }

    void refusesTextsThatDoNotFit() {
        QFETCH(QString, text);
        DescriptorTables tables;
        tables.random.push_back({1, text});
        // The encoder refuses such text by throwing DescriptorEncodeError, and the source parser
        // refuses it by returning no tables.
        QVERIFY_THROWS_EXCEPTION(DescriptorEncodeError, encodeDescriptor(tables));
        QVERIFY(!parseDescriptorSource(QStringLiteral("[random]\nanimation = 1\ntext = ") + text)
                     .tables);
    }

    void sourceRoundTrip() {
        const DescriptorTables tables = sampleTables();
        const QString source = formatDescriptorSource(tables);
        const DescriptorSourceResult parsed = parseDescriptorSource(source);
        QVERIFY2(parsed.tables, qPrintable(parsed.error));
        // The tables are compared as encoded bytes, and formatting the parsed tables must give the
        // identical text again.
        QCOMPARE(encodeDescriptor(*parsed.tables), encodeDescriptor(tables));
        QCOMPARE(formatDescriptorSource(*parsed.tables), source);
    }

    void dumpAndCompileKeepEveryByte() {
        // A time that is no whole second, as another tool may have written it.
        RawDescriptor raw(1, 0, 0, 9, 41);
        const qsizetype timed = raw.addRecord(552);
        raw.putDouble(timed + 264, 0.1);
        raw.putDouble(timed + 272, 0.9999999);
        raw.put32(timed + 288, 5);
        // The quotes and two trailing spaces must survive the text form, which has to quote or
        // escape them.
        raw.putShortString(timed + 292, "\"x\"  ");
        const std::optional<DescriptorTables> tables = decodeDescriptor(raw.bytes);
        QVERIFY(tables);
        const DescriptorSourceResult compiled =
            parseDescriptorSource(formatDescriptorSource(*tables));
        QVERIFY2(compiled.tables, qPrintable(compiled.error));
        // Matching raw.bytes means the times 0.1 and 0.9999999 pass through the text form exactly.
        // It also means every byte RawDescriptor left untouched equals what encodeDescriptor
        // writes there.
        QCOMPARE(encodeDescriptor(*compiled.tables), raw.bytes);
    }

    void handWrittenSource() {
        // The source mixes CRLF and LF line ends, and uses # and ; comment lines. It writes
        // section and key names in any case, with or without spaces around =. Its quoted text
        // keeps leading spaces and backslash-escaped quotes.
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
        // Without a [header] section, interval and probability keep 5 and 40. Omitted timed fields
        // become month and day 0, end 1.0, interval 0 and probability 100.
        QCOMPARE(tables.randomIntervalMinutes, 5);
        QCOMPARE(tables.randomProbability, 40);
        const TimedEntry& morning = tables.timed.at(0);
        QCOMPARE(morning.Month, 0);
        QCOMPARE(morning.Day, 0);
        // 9:05 is 9 * 60 + 5 = 545 minutes, stored as 545 / 1440 of a day.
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
        // Range errors give the line of the bad value; 24:30 and 10:75 both fail the time-of-day
        // check.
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

    void sourceErrors() {
        QFETCH(QString, source);
        QFETCH(QString, message);
        const DescriptorSourceResult parsed = parseDescriptorSource(source);
        QVERIFY(!parsed.tables);
        QTEST(parsed.errorLine, "line");
        QVERIFY2(parsed.error.contains(message), qPrintable(parsed.error));
    }

    void tooManyEntriesInSource() {
        QString source;
        // 1002 random sections are one over the 1001 limit that reading also enforces.
        for (int i = 0; i < 1002; ++i)
            source += QStringLiteral("[random]\nanimation = 1\n");
        const DescriptorSourceResult parsed = parseDescriptorSource(source);
        QVERIFY(!parsed.tables);
        QVERIFY(parsed.error.contains(QStringLiteral("1001")));
    }
};

QTEST_GUILESS_MAIN(DescriptorFormatTest)
#include "tst_descriptor_format.moc"
