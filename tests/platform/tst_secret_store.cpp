#include "platform/secret_store.h"

#include <QFile>
#include <QTest>

namespace {

bool isMapped(const QByteArray& library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// libsecret is loaded on the first look-up, not with the program; without a
// session bus the look-up finds nothing and nothing fails.
class SecretStoreTest : public QObject {
    Q_OBJECT
private slots:
    void libraryIsLoadedOnFirstUse();
};

void SecretStoreTest::libraryIsLoadedOnFirstUse() {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    qputenv("XDG_RUNTIME_DIR", "/nonexistent");
    QVERIFY(!isMapped("libsecret-1.so"));
    QCOMPARE(
        SecretStore::lookup(QStringLiteral("https://calendar.example/"), QStringLiteral("anna")),
        std::nullopt);
    QVERIFY(!SecretStore::store(QStringLiteral("https://calendar.example/"), QStringLiteral("anna"),
                                QStringLiteral("secret")));
    QVERIFY(isMapped("libsecret-1.so"));
}

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "tst_secret_store.moc"
