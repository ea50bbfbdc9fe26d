/*
 * Tests the autostart entry the program writes for a desktop session. autostartDesktopEntry builds
 * the entry text, which must open with the "[Desktop Entry]" group line and carry an Exec line
 * with the program path in double quotes. XdgAutostartEntry writes that text to the path that
 * xdgAutostartPath gives, and exists() reports whether the file is there. Paths with blanks,
 * quotes, dollars, percents and line breaks are checked against expected lines and against the
 * desktop's own validator.
 */
#include "platform/autostart_entry.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class AutostartEntryTest : public QObject {
    Q_OBJECT
private slots:
    void execLineQuotesThePath_data();
    void execLineQuotesThePath();
    void createWritesTheDesktopFile();
    void entryPassesTheDesktopValidator_data();
    void entryPassesTheDesktopValidator();
    void entryPath();
};

void AutostartEntryTest::execLineQuotesThePath_data() {
    QTest::addColumn<QString>("programPath");
    QTest::addColumn<QString>("execLine");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/vombrel-etirnel")
                           << QStringLiteral("Exec=\"/usr/bin/vombrel-etirnel\"");
    QTest::newRow("blank") << QStringLiteral("/home/anna/My Apps/vombrel-etirnel")
                           << QStringLiteral("Exec=\"/home/anna/My Apps/vombrel-etirnel\"");
    // Expected text is Exec="/opt/a\\"b\\$c/prog": the quote and the dollar each get a backslash
    // inside the quoted argument, and that backslash is itself doubled by the value's own
    // escaping, giving two before each character.
    QTest::newRow("quote and dollar") << QStringLiteral("/opt/a\"b$c/prog")
                                      << QStringLiteral("Exec=\"/opt/a\\\\\"b\\\\$c/prog\"");
    // A lone percent in Exec would start a field code, so the expected line holds it doubled as
    // %%.
    QTest::newRow("percent") << QStringLiteral("/opt/100%/prog")
                             << QStringLiteral("Exec=\"/opt/100%%/prog\"");
}

void AutostartEntryTest::execLineQuotesThePath() {
    QFETCH(QString, programPath);
    QFETCH(QString, execLine);
    // The entry is split on line feeds and looked up line by line, so the Exec line must stand
    // alone, without leading or trailing blanks.
    const QStringList lines = autostartDesktopEntry(programPath).split(u'\n');
    QVERIFY2(lines.contains(execLine), qPrintable(lines.join(u'|')));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
}

void AutostartEntryTest::createWritesTheDesktopFile() {
    QTemporaryDir folder;
    // With an empty home and the temporary folder as the config folder, the path is
    // <folder>/autostart/Vombrel_E-Tirnel.desktop; the autostart subfolder does not exist yet, so
    // create() has to make it before the file can be read back.
    const QString path = xdgAutostartPath(folder.path(), QString());
    XdgAutostartEntry entry(path, QStringLiteral("/usr/bin/vombrel-etirnel"));
    QVERIFY(!entry.exists());
    entry.create();
    QVERIFY(entry.exists());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The trailing line feed is part of the match, so the Exec line must end the way the test
    // expects and not run into the next key.
    QVERIFY(file.readAll().contains("Exec=\"/usr/bin/vombrel-etirnel\"\n"));
}

// The desktop's own validator judges the escaping of awkward program paths.
void AutostartEntryTest::entryPassesTheDesktopValidator_data() {
    QTest::addColumn<QString>("programPath");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/vombrel-etirnel");
    QTest::newRow("blank and accents") << QStringLiteral("/home/anna/Saját programok/vombrel");
    QTest::newRow("quote, dollar, backtick") << QStringLiteral("/opt/a\"b$c`d/vombrel-etirnel");
    QTest::newRow("backslash and percent") << QStringLiteral("/opt/100%\\x/vombrel-etirnel");
    // Each key takes one line, so a raw line break inside the path would split the Exec line in
    // two and make the file invalid.
    QTest::newRow("line break") << QStringLiteral("/opt/two\nlines/vombrel-etirnel");
}

void AutostartEntryTest::entryPassesTheDesktopValidator() {
    QFETCH(QString, programPath);
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Machines without the validator skip the row rather than fail it.
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    QTemporaryDir folder;
    XdgAutostartEntry entry(xdgAutostartPath(folder.path(), QString()), programPath);
    entry.create();
    QProcess process;
    // Merging the channels collects warnings from both standard output and standard error into the
    // complaint text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {entry.filePath()});
    QVERIFY(process.waitForFinished());
    const QString complaints = QString::fromUtf8(process.readAll()).trimmed();
    // A row fails on any output as well as on a non-zero exit code, so warnings that leave the
    // exit code at zero still count against it.
    QVERIFY2(process.exitCode() == 0 && complaints.isEmpty(), qPrintable(complaints));
}

void AutostartEntryTest::entryPath() {
    // An empty config folder falls back to the home folder's .config.
    QCOMPARE(xdgAutostartPath(QString(), QStringLiteral("/home/anna")),
             QStringLiteral("/home/anna/.config/autostart/Vombrel_E-Tirnel.desktop"));
    // A given config folder is used as it stands, with no .config added.
    QCOMPARE(xdgAutostartPath(QStringLiteral("/cfg"), QStringLiteral("/home/anna")),
             QStringLiteral("/cfg/autostart/Vombrel_E-Tirnel.desktop"));
}

QTEST_GUILESS_MAIN(AutostartEntryTest)
#include "tst_autostart_entry.moc"
