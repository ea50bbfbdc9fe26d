/*
 * Checks parseCommandLine with data-driven tables. One covers argument lists that are accepted and
 * the fields they set, and one covers the two calendar-file options. The last covers refused
 * lists, whose error text must name the offending argument or, for clashing operations, contain
 * "exclude". The flags column packs the five boolean options into letters, so each row fits on a
 * line.
 */
#include "app/command_line.h"

#include <QTest>

// Lets CommandLine be held in a QVariant, as Qt's test data and signals require.
Q_DECLARE_METATYPE(CommandLine)

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void calendarFiles_data();
    void calendarFiles();
    void refused_data();
    void refused();
};

void CommandLineTest::accepted_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("exportFile");
    QTest::addColumn<QString>("importFile");
    QTest::addColumn<QString>("flags"); // t trace, l list, s sync, v version, h help
    QTest::addColumn<bool>("headless");
    // An empty list is accepted; every field stays empty and the run is not headless.
    QTest::newRow("nothing") << QStringList{} << QString() << QString() << QString() << QString()
                             << false;
    // A value can follow as the next argument or come after '='; the next row shows the inline
    // form keeping a space inside the value.
    QTest::newRow("data dir, separate value") << QStringList{"--data-dir", "/tmp/d"} << "/tmp/d"
                                              << QString() << QString() << QString() << false;
    QTest::newRow("data dir, inline value and trace")
        << QStringList{"--data-dir=/tmp/a b", "--trace"} << "/tmp/a b" << QString() << QString()
        << "t" << false;
    QTest::newRow("list") << QStringList{"--list"} << QString() << QString() << QString() << "l"
                          << true;
    // Options may come in any order; any export or import makes the run headless.
    QTest::newRow("export with data dir")
        << QStringList{"--export", "out.xml", "--data-dir", "d"} << "d"
        << "out.xml" << QString() << QString() << true;
    QTest::newRow("import") << QStringList{"--import=in.xml"} << QString() << QString() << "in.xml"
                            << QString() << true;
    // The argument after --data-dir is taken as its value even when it looks like an option, so
    // --help here is a folder name and help stays false.
    QTest::newRow("a value that looks like an option")
        << QStringList{"--data-dir", "--help"} << "--help" << QString() << QString() << QString()
        << false;
    QTest::newRow("sync with data dir") << QStringList{"--sync", "--data-dir", "/tmp/d"} << "/tmp/d"
                                        << QString() << QString() << "s" << true;
    // --version and -h are accepted but, unlike --list and --sync, do not make the run headless.
    QTest::newRow("version") << QStringList{"--version"} << QString() << QString() << QString()
                             << "v" << false;
    QTest::newRow("help, short") << QStringList{"-h"} << QString() << QString() << QString() << "h"
                                 << false;
}

void CommandLineTest::accepted() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, dataDir);
    QFETCH(QString, exportFile);
    QFETCH(QString, importFile);
    QFETCH(QString, flags);
    QFETCH(bool, headless);
    const CommandLineResult result = parseCommandLine(arguments);
    QVERIFY2(result.options, qPrintable(result.error));
    const CommandLine& options = *result.options;
    QCOMPARE(options.dataDir, dataDir);
    QCOMPARE(options.exportFile, exportFile);
    QCOMPARE(options.importFile, importFile);
    // Each flag is expected exactly when its letter is in the column: "t" means trace is true and
    // the other four are false.
    QCOMPARE(options.trace, flags.contains(u't'));
    QCOMPARE(options.list, flags.contains(u'l'));
    QCOMPARE(options.sync, flags.contains(u's'));
    QCOMPARE(options.version, flags.contains(u'v'));
    QCOMPARE(options.help, flags.contains(u'h'));
    // QVERIFY2 above stops the test before options is dereferenced when parsing failed.
    QCOMPARE(options.isHeadless(), headless);
}

void CommandLineTest::calendarFiles_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("exportIcsFile");
    QTest::addColumn<QString>("importIcsFile");
    // --export-ics and --import-ics accept the same separate and inline value forms as the other
    // options.
    QTest::newRow("export") << QStringList{"--export-ics", "out.ics"} << "out.ics" << QString();
    QTest::newRow("import, inline value")
        << QStringList{"--import-ics=in.ics", "--data-dir", "d"} << QString() << "in.ics";
}

void CommandLineTest::calendarFiles() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, exportIcsFile);
    QFETCH(QString, importIcsFile);
    const CommandLineResult result = parseCommandLine(arguments);
    QVERIFY2(result.options, qPrintable(result.error));
    QCOMPARE(result.options->exportIcsFile, exportIcsFile);
    QCOMPARE(result.options->importIcsFile, importIcsFile);
    // Calendar files go to their own fields, leaving the XML export and import fields empty.
    QCOMPARE(result.options->exportFile, QString());
    QCOMPARE(result.options->importFile, QString());
    // Either calendar operation makes the run headless.
    QVERIFY(result.options->isHeadless());
}

void CommandLineTest::refused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("errorPart");
    // Both an unknown option and a bare word are refused, and the error quotes the argument as
    // given.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "--bogus";
    QTest::newRow("plain word") << QStringList{"settings.ini"} << "settings.ini";
    QTest::newRow("missing value") << QStringList{"--export"} << "--export";
    // A '=' with nothing after it counts as a missing value, and the error names the option
    // without the '='.
    QTest::newRow("empty inline value") << QStringList{"--data-dir="} << "--data-dir";
    // A flag given a value is refused, and the error shows the whole argument, value included.
    QTest::newRow("value for a flag") << QStringList{"--list=yes"} << "--list=yes";
    // Two operations in one command line are refused with a message containing "exclude"; the rows
    // for XML with calendar import and for sync with import check the same rule.
    QTest::newRow("two operations") << QStringList{"--list", "--export", "x"} << "exclude";
    QTest::newRow("XML and calendar import")
        << QStringList{"--import", "x.xml", "--import-ics", "x.ics"} << "exclude";
    QTest::newRow("calendar export without file") << QStringList{"--export-ics"} << "--export-ics";
    QTest::newRow("sync and import") << QStringList{"--sync", "--import", "x"} << "exclude";
    QTest::newRow("value for sync") << QStringList{"--sync=now"} << "--sync=now";
}

void CommandLineTest::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, errorPart);
    const CommandLineResult result = parseCommandLine(arguments);
    // A refused list must give no options at all, not partly filled ones.
    QVERIFY(!result.options);
    QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
