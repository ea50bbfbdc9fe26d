/*
 * Tests how the program folder and the data folder are chosen. programFolderFor gets the
 * executable's folder and a share path relative to it, and returns the folder whose languages
 * subfolder exists, preferring the executable's own and falling back to it when neither has one.
 * resolveDataFolder gets a user account, an optional data-folder option and the program folder,
 * and returns the folder, always ending in a separator, plus whether it belongs to the user. Each
 * case builds its folders under a temporary root.
 */
#include "app/program_paths.h"

#include "support/fake_platform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class ProgramPathsTest : public QObject {
    Q_OBJECT
private slots:
    void programFolder_data();
    void programFolder();
    void dataDirOptionWins();
    void homeWithTrailingSeparators_data();
    void homeWithTrailingSeparators();
};

void ProgramPathsTest::programFolder_data() {
    QTest::addColumn<QStringList>("languageFolders"); // below the temporary root
    QTest::addColumn<QString>("expected");
    // When both folders hold languages, the executable's folder wins.
    QTest::newRow("build: resources beside the executable")
        << QStringList{"bin/languages", "share/vombrel-etirnel/languages"} << "bin/";
    QTest::newRow("installed: ../share/vombrel-etirnel")
        << QStringList{"share/vombrel-etirnel/languages"} << "share/vombrel-etirnel/";
    // With no languages folder anywhere, the result is still the executable's folder.
    QTest::newRow("no resources anywhere") << QStringList{} << "bin/";
}

void ProgramPathsTest::programFolder() {
    QFETCH(QStringList, languageFolders);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    for (const QString& folder : languageFolders)
        QVERIFY(QDir(root.path()).mkpath(folder));
    // root/bin/../share/vombrel-etirnel must come back resolved, as root/share/vombrel-etirnel/
    // with a trailing separator.
    QCOMPARE(programFolderFor(root.filePath(QStringLiteral("bin")),
                              QStringLiteral("../share/vombrel-etirnel")),
             root.filePath(expected));
}

void ProgramPathsTest::dataDirOptionWins() {
    QTemporaryDir home;
    const FakeUserAccount account(home.path(), QStringLiteral("anna"));
    // The option is given without a trailing separator; the result gains one and counts as per
    // user.
    const DataFolderChoice chosen = resolveDataFolder(
        account, home.filePath(QStringLiteral("mine")), QStringLiteral("/opt/p/"));
    QCOMPARE(chosen.folder, home.filePath(QStringLiteral("mine/")));
    QVERIFY(chosen.perUser);
    // Without the option, an unnamed profile ("/" ends the path) falls back
    // to the program folder.
    const FakeUserAccount unnamed(QStringLiteral("/"), QStringLiteral("anna"));
    const DataFolderChoice fallback =
        resolveDataFolder(unnamed, QString(), QStringLiteral("/opt/p/"));
    QCOMPARE(fallback.folder, QStringLiteral("/opt/p/"));
    QVERIFY(!fallback.perUser);
}

void ProgramPathsTest::homeWithTrailingSeparators_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("plain") << "";
    QTest::newRow("trailing separator") << "/";
    QTest::newRow("two trailing separators") << "//";
}

void ProgramPathsTest::homeWithTrailingSeparators() {
    QFETCH(QString, suffix);
    // Cleared so that the expected .local/share path under the account's home holds whatever the
    // test machine sets.
    qunsetenv("XDG_DATA_HOME");
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("anna")));
    // The home is given plain, with "/" or with "//"; all three must give the same folder with
    // single separators.
    const FakeUserAccount account(root.filePath(QStringLiteral("anna")) + suffix,
                                  QStringLiteral("login"));
    const DataFolderChoice chosen =
        resolveDataFolder(account, QString(), QStringLiteral("/opt/p/"));
    QCOMPARE(chosen.folder, root.filePath(QStringLiteral("anna/.local/share/Vombrel_E-Tirnel/")));
    QVERIFY(chosen.perUser);
}

QTEST_GUILESS_MAIN(ProgramPathsTest)
#include "tst_program_paths.moc"
