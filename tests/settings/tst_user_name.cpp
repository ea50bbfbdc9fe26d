/*
 * Tests that ResolveUserName uses the last folder name of the account's profile path when that
 * path is an existing folder, and otherwise falls back to the account's login name. Each row first
 * creates home/Anna, home/Béla and a plain file home/file in a fresh temporary folder.
 */
#include "settings/user_name.h"

#include "support/fake_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class UserNameTest : public QObject {
    Q_OBJECT
private slots:
    void resolve_data();
    void resolve();
};

void UserNameTest::resolve_data() {
    QTest::addColumn<QString>("profile"); // relative to a temporary folder; "-" for unset
    QTest::addColumn<QString>("expected");
    QTest::newRow("existing profile folder")
        << QStringLiteral("home/Anna") << QStringLiteral("Anna");
    QTest::newRow("accented folder name") << QStringLiteral("home/Béla") << QStringLiteral("Béla");
    QTest::newRow("trailing separator") << QStringLiteral("home/Anna/") << QStringLiteral("Anna");
    // Repeated and trailing separators are ignored when taking the last name.
    QTest::newRow("doubled separators") << QStringLiteral("home//Anna//") << QStringLiteral("Anna");
    QTest::newRow("missing folder: login name")
        << QStringLiteral("home/Nobody") << QStringLiteral("login");
    // A path that names a file falls back to the login name, just as a missing path does.
    QTest::newRow("a file, not a folder: login name")
        << QStringLiteral("home/file") << QStringLiteral("login");
    QTest::newRow("unset: login name") << QStringLiteral("-") << QStringLiteral("login");
}

void UserNameTest::resolve() {
    QFETCH(QString, profile);
    QFETCH(QString, expected);
    QTemporaryDir base;
    QDir(base.path()).mkpath(QStringLiteral("home/Anna"));
    QDir(base.path()).mkpath(QStringLiteral("home/Béla"));
    QFile file(base.filePath(QStringLiteral("home/file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // '-' becomes an empty profile path; every other row joins the temporary folder with the
    // relative profile.
    const FakeUserAccount account(profile == u'-' ? QString() : base.path() + u'/' + profile,
                                  QStringLiteral("login"));
    QCOMPARE(ResolveUserName(account), expected);
}

QTEST_GUILESS_MAIN(UserNameTest)
#include "tst_user_name.moc"
