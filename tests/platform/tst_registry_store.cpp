/*
 * Checks the INI-file registry store. Values written through one store object are read back by a
 * fresh object on the same path. A key matches whether written with backslashes or slashes, and
 * its leading and trailing separators are ignored. Removing a value drops only that value, and a
 * store that cannot be written raises RegistryError. The last test checks how the per-user and
 * machine-wide store paths are built.
 */
#include "platform/registry_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class RegistryStoreTest : public QObject {
    Q_OBJECT
private slots:
    void valuesSurviveANewStore();
    void removeMissingValueDoesNothing();
    void unwritableStoreThrows();
    void storePaths_data();
    void storePaths();
};

void RegistryStoreTest::valuesSurviveANewStore() {
    QTemporaryDir folder;
    // The folders above the file do not exist yet, so the first write has to create them.
    const QString path = folder.filePath(QStringLiteral("config/Vombrel_E-Tirnel/registry.ini"));
    const QString key = QStringLiteral("\\Software\\Vombrel_E-Tirnel\\");
    // Each call uses its own temporary store, so a value can only be seen later if it reached the
    // file.
    IniRegistryStore(path).write(key, QStringLiteral("Paswd"), QStringLiteral("$argon2id$v=19$x"));
    IniRegistryStore(path).write(key, QStringLiteral("Status"), QStringLiteral("3"));

    const IniRegistryStore reopened(path);
    QCOMPARE(reopened.read(key, QStringLiteral("Paswd")), QStringLiteral("$argon2id$v=19$x"));
    // The same key written with the other separators.
    QCOMPARE(reopened.read(QStringLiteral("Software/Vombrel_E-Tirnel"), QStringLiteral("Status")),
             QStringLiteral("3"));
    QCOMPARE(reopened.read(key, QStringLiteral("Missing")), std::nullopt);

    IniRegistryStore(path).remove(key, QStringLiteral("Paswd"));
    QCOMPARE(IniRegistryStore(path).read(key, QStringLiteral("Paswd")), std::nullopt);
    QCOMPARE(IniRegistryStore(path).read(key, QStringLiteral("Status")), QStringLiteral("3"));
}

void RegistryStoreTest::removeMissingValueDoesNothing() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("registry.ini"));
    IniRegistryStore store(path);
    store.remove(QStringLiteral("Software"), QStringLiteral("Paswd"));
    // Removing from a store whose file does not exist must not create that file.
    QVERIFY(!QFile::exists(path));
}

void RegistryStoreTest::unwritableStoreThrows() {
    QTemporaryDir folder;
    // A plain file sits where the store's folder should be, so that folder can never be created.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniRegistryStore store(folder.filePath(QStringLiteral("file/registry.ini")));
    QVERIFY_THROWS_EXCEPTION(
        RegistryError,
        store.write(QStringLiteral("Software"), QStringLiteral("Paswd"), QStringLiteral("x")));
}

void RegistryStoreTest::storePaths_data() {
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("XDG_CONFIG_HOME set")
        << QStringLiteral("/cfg") << QStringLiteral("/cfg/Vombrel_E-Tirnel/registry.ini");
    QTest::newRow("XDG_CONFIG_HOME unset")
        << QString() << QStringLiteral("/home/anna/.config/Vombrel_E-Tirnel/registry.ini");
}

void RegistryStoreTest::storePaths() {
    QFETCH(QString, configHome);
    QFETCH(QString, expected);
    // With no config home given, the path falls back to .config below the home folder.
    QCOMPARE(userRegistryPath(configHome, QStringLiteral("/home/anna")), expected);
    // The trailing slash of the program folder is not doubled.
    QCOMPARE(machineRegistryPath(QStringLiteral("/opt/vombrel/")),
             QStringLiteral("/opt/vombrel/registry.ini"));
}

QTEST_GUILESS_MAIN(RegistryStoreTest)
#include "tst_registry_store.moc"
