/*
 * Tests two pure rules that pick the per-user data folder. windowsPerUserDataFolder joins a drive
 * root, a fixed folder chain, the user name and the program's folder, and ends the result with a
 * backslash. linuxDataFolder prefers an absolute XDG data home, then the home folder's
 * .local/share, and in both cases adds the program's folder with a trailing slash and marks the
 * choice as per user. Without a user name or a home folder it returns the program's own share
 * folder, not per user.
 */
#include "platform/data_folder.h"

#include <QTest>

class DataFolderTest : public QObject {
    Q_OBJECT
private slots:
    void windowsRule_data();
    void windowsRule();
    void linuxRule_data();
    void linuxRule();
};

void DataFolderTest::windowsRule_data() {
    QTest::addColumn<QString>("driveRoot");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Anna on drive D")
        << QStringLiteral("D:\\") << QStringLiteral("Anna")
        << QStringLiteral("D:\\Documents And Settings\\Anna\\Application Data\\Vombrel_E-Tirnel\\");
    // A blank inside the user name is kept as it is, with no quoting or escaping in the resulting
    // path.
    QTest::newRow("name with a blank")
        << QStringLiteral("C:\\") << QStringLiteral("Kis Béla")
        << QStringLiteral(
               "C:\\Documents And Settings\\Kis Béla\\Application Data\\Vombrel_E-Tirnel\\");
}

void DataFolderTest::windowsRule() {
    QFETCH(QString, driveRoot);
    QFETCH(QString, userName);
    QFETCH(QString, expected);
    QCOMPARE(windowsPerUserDataFolder(driveRoot, userName), expected);
}

void DataFolderTest::linuxRule_data() {
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("expectedFolder");
    QTest::addColumn<bool>("expectedPerUser");
    // The expected program folder has a trailing slash while the argument passed at the call below
    // has none, so the rule must append one.
    const QString program = QStringLiteral("/opt/vombrel/share/");
    QTest::newRow("XDG_DATA_HOME set")
        << QStringLiteral("/data/anna") << QStringLiteral("/home/anna") << QStringLiteral("anna")
        << QStringLiteral("/data/anna/Vombrel_E-Tirnel/") << true;
    // A trailing slash already on the data home is not doubled when the program's folder is added.
    QTest::newRow("XDG_DATA_HOME with trailing slash")
        << QStringLiteral("/data/anna/") << QStringLiteral("/home/anna") << QStringLiteral("anna")
        << QStringLiteral("/data/anna/Vombrel_E-Tirnel/") << true;
    QTest::newRow("XDG_DATA_HOME unset")
        << QString() << QStringLiteral("/home/anna") << QStringLiteral("anna")
        << QStringLiteral("/home/anna/.local/share/Vombrel_E-Tirnel/") << true;
    // Only an absolute data home is honoured; a relative one is treated as unset, so the home
    // folder's .local/share is used.
    QTest::newRow("relative XDG_DATA_HOME is ignored")
        << QStringLiteral("data") << QStringLiteral("/home/anna") << QStringLiteral("anna")
        << QStringLiteral("/home/anna/.local/share/Vombrel_E-Tirnel/") << true;
    // A missing user name overrides even a usable data home and sends the data to the shared
    // program folder, with perUser false.
    QTest::newRow("no user name: program folder")
        << QStringLiteral("/data/anna") << QStringLiteral("/home/anna") << QString() << program
        << false;
    // With neither a data home nor a home folder there is nothing per user to build on, so the
    // program folder is chosen.
    QTest::newRow("no home folder: program folder")
        << QString() << QString() << QStringLiteral("anna") << program << false;
}

void DataFolderTest::linuxRule() {
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, home);
    QFETCH(QString, userName);
    QFETCH(QString, expectedFolder);
    QFETCH(bool, expectedPerUser);
    const DataFolderChoice choice =
        linuxDataFolder(xdgDataHome, home, userName, QStringLiteral("/opt/vombrel/share"));
    QCOMPARE(choice.folder, expectedFolder);
    QCOMPARE(choice.perUser, expectedPerUser);
}

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_data_folder.moc"
