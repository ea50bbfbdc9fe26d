/*
 * Tests SettingsFile as an ini-style store in three areas. Reads are lenient and fall back to a
 * default given by the caller. Writes match names case-insensitively and edit an existing file in
 * place. Failed writes throw IniWriteError and report each outcome to a callback passed to the
 * constructor. Most slots build a file from literal text through the fixture helper, inside the
 * member temporary folder. The failure slot makes its own folder so it can damage it. The last
 * slot checks that SettingsWriteReport collects write outcomes and shows one error per failing
 * stretch.
 */
#include "settings/calendar_sync_settings.h"
#include "settings/settings_file.h"
#include "settings/settings_write_report.h"
#include "support/file_size_limit.h"
#include "support/message_recorder.h"
#include "support/settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SettingsFileTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder;

    // Builds a SettingsFile over the given text through the fixture helper, inside the temporary
    // folder that lives as long as this test object.
    SettingsFile settingsWith(const QByteArray& content) {
        return settingsFileWith(folder, content);
    }

private slots:
    void integers_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");

        QTest::newRow("decimal") << QByteArray("7") << 7;
        QTest::newRow("negative") << QByteArray("-2") << -2;
        // Both '$' and '0x' prefixes read as hexadecimal: $1F is 31 and 0x10 is 16.
        QTest::newRow("dollar hex") << QByteArray("$1F") << 31;
        QTest::newRow("0x hex") << QByteArray("0x10") << 16;
        // Any value that cannot be parsed, including an empty one or a '$' followed by non-hex
        // characters, yields the default passed in, 3 here.
        QTest::newRow("a word reads as the default") << QByteArray("igen") << 3;
        QTest::newRow("empty reads as the default") << QByteArray("") << 3;
        QTest::newRow("bad hex reads as the default") << QByteArray("$XYZ") << 3;
    }

    void integers() {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const SettingsFile settings = settingsWith("[POSITION]\nPosition=" + value + "\n");
        QCOMPARE(settings.readInteger(QStringLiteral("POSITION"), QStringLiteral("Position"), 3),
                 expected);
    }

    void booleans_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");

        QTest::newRow("one") << QByteArray("1") << false << true;
        QTest::newRow("zero") << QByteArray("0") << true << false;
        // Any non-zero number counts as true, including hex values.
        QTest::newRow("any non-zero") << QByteArray("$FF") << false << true;
        QTest::newRow("a word reads as the default") << QByteArray("nem") << true << true;
        // A null QByteArray marks a row whose key is left out entirely, which is not the same as
        // an empty value.
        QTest::newRow("missing key reads as the default") << QByteArray() << true << true;
    }

    void booleans() {
        QFETCH(QByteArray, value);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        const SettingsFile settings = settingsWith(
            value.isNull() ? QByteArray("[ORDER]\n") : "[ORDER]\nGreeting=" + value + "\n");
        QCOMPARE(
            settings.readBool(QStringLiteral("ORDER"), QStringLiteral("Greeting"), defaultValue),
            expected);
    }

    void dateTimes_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("expected");

        const QDateTime now(QDate(2026, 12, 12), QTime(13, 0));
        // Dates are written yyyy.mm.dd and times h:mm:ss, separated by one blank.
        QTest::newRow("date and time")
            << QByteArray("2026.12.11 8:05:09") << QDateTime(QDate(2026, 12, 11), QTime(8, 5, 9));
        QTest::newRow("midnight has no time")
            << QByteArray("2026.12.11") << QDateTime(QDate(2026, 12, 11), QTime(0, 0));
        // A different date layout, or a time out of range such as hour 25, yields the fallback
        // moment passed in.
        QTest::newRow("unreadable reads as now") << QByteArray("12/11/2026 8:05 AM") << now;
        QTest::newRow("bad time reads as now") << QByteArray("2026.12.11 25:00:00") << now;
    }

    void dateTimes() {
        QFETCH(QByteArray, value);
        QFETCH(QDateTime, expected);
        const SettingsFile settings = settingsWith("[ORDER]\nLastVerify=" + value + "\n");
        const QDateTime now(QDate(2026, 12, 12), QTime(13, 0));
        QCOMPARE(settings.readDateTime(QStringLiteral("ORDER"), QStringLiteral("LastVerify"), now),
                 expected);
    }

    void writesReadBack() {
        const SettingsFile settings =
            settingsWith("; kept comment\n[ORDER]\nName=Anna\n\n[URL]\nNews=x\n");
        const QDateTime moment(QDate(2026, 3, 1), QTime(0, 0));
        // Section and key names match case-insensitively, so order/NAME replaces Name in [ORDER]
        // instead of adding a second section.
        settings.writeText(QStringLiteral("order"), QStringLiteral("NAME"), QStringLiteral("Béla"));
        settings.writeDate(QStringLiteral("ORDER"), QStringLiteral("Birthday"), QDate(1980, 1, 1));
        settings.writeBool(QStringLiteral("ORDER"), QStringLiteral("BirthdayFlag"), true);
        settings.writeDateTime(QStringLiteral("ORDER"), QStringLiteral("LastVerify"), moment);
        settings.writeInteger(QStringLiteral("POSITION"), QStringLiteral("Position"), 1);
        // writeTexts sets several keys of one section in one call: 'news' replaces the existing
        // News=x, and Update is added.
        settings.writeTexts(QStringLiteral("URL"), {{QStringLiteral("Update"), QStringLiteral("y")},
                                                    {QStringLiteral("news"), QStringLiteral("z")}});

        QCOMPARE(settings.readText(QStringLiteral("ORDER"), QStringLiteral("Name")), "Béla");
        QCOMPARE(settings.readText(QStringLiteral("ORDER"), QStringLiteral("Birthday")),
                 "1980.01.01");
        QCOMPARE(settings.readBool(QStringLiteral("ORDER"), QStringLiteral("BirthdayFlag"), false),
                 true);
        QCOMPARE(settings.readDateTime(QStringLiteral("ORDER"), QStringLiteral("LastVerify"), {}),
                 moment);
        QCOMPARE(settings.readInteger(QStringLiteral("POSITION"), QStringLiteral("Position"), 3),
                 1);
        QCOMPARE(settings.readText(QStringLiteral("URL"), QStringLiteral("News")), "z");
        QCOMPARE(settings.readText(QStringLiteral("URL"), QStringLiteral("Update")), "y");

        QFile file(settings.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // The leading comment and the section order survive. Name is changed in place, and the new
        // Birthday key follows it inside the same [ORDER] block.
        QVERIFY(written.startsWith("; kept comment\n[ORDER]\nName=Béla\nBirthday=1980.01.01\n"));
        // A single [ORDER] header shows that the lowercase section name reused the existing
        // section.
        QCOMPARE(written.count("[ORDER]"), 1);
    }

    void calendarSyncSettingsRoundTrip() {
        const SettingsFile settings = settingsWith("[ORDER]\nName=Anna\n");
        // A file without the calendar keys reads as not configured.
        QVERIFY(!readCalendarSyncSettings(settings).isConfigured());
        const CalendarSyncSettings values{QStringLiteral("https://cal.example.org/dav/"),
                                          QStringLiteral("anna"), QStringLiteral("Családi")};
        writeCalendarSyncSettings(settings, values);
        QCOMPARE(readCalendarSyncSettings(settings), values);
        QVERIFY(readCalendarSyncSettings(settings).isConfigured());
        // Writing the calendar values leaves unrelated keys such as Name untouched.
        QCOMPARE(settings.readText(QStringLiteral("ORDER"), QStringLiteral("Name")), "Anna");
    }

    void failedWriteKeepsEveryKey_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("disk full") << "disk full";
        QTest::newRow("settings.ini is a folder") << "folder";
        QTest::newRow("data folder removed") << "removed";
    }

    // The minute's last-check write must never cost the name and birthday.
    void failedWriteKeepsEveryKey() {
        QFETCH(QString, failure);
        const QByteArray old = "[ORDER]\nName=Anna\nBirthday=1980.01.01\n";
        QTemporaryDir root;
        const QString dataFolder = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(dataFolder));
        const QString path = dataFolder + QStringLiteral("/settings.ini");
        QList<bool> outcomes;
        // The callback appends each write's success, so the test can check how many outcomes were
        // reported and what they were.
        const SettingsFile settings(path,
                                    [&outcomes](bool succeeded) { outcomes.append(succeeded); });
        // Returns 0 when the write throws IniWriteError and 1 when it completes. The
        // 2000-character value is far larger than the size limit allows.
        const auto writeLastVerify = [&settings] {
            try {
                settings.writeText(QStringLiteral("ORDER"), QStringLiteral("LastVerify"),
                                   QString(2000, u'7'));
            } catch (const IniWriteError&) {
                return 0;
            }
            return 1;
        };
        if (failure == u"disk full") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
            file.close();
            // The limit allows only 100 bytes beyond the old content, so writing 2000 characters
            // fails. Afterwards the file must hold exactly the old bytes, with no truncated or
            // partial copy.
            QCOMPARE(runWithFileSizeLimit(old.size() + 100, writeLastVerify), 0);
            QFile kept(path);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), old);
            return;
        }
        // Either a folder sits where settings.ini should be, or the whole data folder is gone, so
        // the write has no file to land in.
        if (failure == u"folder")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(QDir(dataFolder).removeRecursively());
        QCOMPARE(writeLastVerify(), 0);
        // The failed write reaches the callback once, with false.
        QCOMPARE(outcomes, QList<bool>{false});
    }

    void failedWritesAreReportedOnceUntilOneSucceeds() {
        MessageRecorder messages;
        SettingsWriteReport report;
        const QString path = QStringLiteral("/data/settings.ini");
        // Noting outcomes shows nothing by itself; messages appear only when showPending runs.
        for (const bool succeeded : {false, false})
            report.noteWrite(succeeded);
        QVERIFY(messages.messages.isEmpty()); // shown only after the step that wrote
        report.showPending(path);
        // A further failure with no success in between adds no message, so the count stays at 1
        // after two showPending calls.
        report.noteWrite(false);
        report.showPending(path);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages[0].text.contains(path));
        QCOMPARE(messages.messages[0].kind, MsgKind::Error);

        // A success ends the failing stretch and shows nothing. The next failure is reported
        // again, bringing the total to two messages.
        report.noteWrite(true);
        report.showPending(path);
        QCOMPARE(messages.messages.size(), 1);
        report.noteWrite(false);
        report.showPending(path);
        QCOMPARE(messages.messages.size(), 2);
    }
};

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_settings_file.moc"
