/*
 * Tests looksLikeAddress, which decides whether a target string is a network address or a path to
 * a file. Scheme-prefixed strings count as addresses, while an absolute path, a relative path with
 * a colon, and a drive-letter path count as files.
 */
#include "platform/desktop_opener.h"

#include <QTest>

class DesktopOpenerTest : public QObject {
    Q_OBJECT
private slots:
    void addressOrFile_data();
    void addressOrFile();
};

void DesktopOpenerTest::addressOrFile_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("address");
    QTest::newRow("web page") << QStringLiteral("https://vombrel.example.org/plimbo") << true;
    QTest::newRow("mail") << QStringLiteral("mailto:anna@example.org") << true;
    QTest::newRow("absolute file")
        << QStringLiteral("/usr/share/vombrel-etirnel/help/x.hlp") << false;
    // The colon here comes after a slash, so a string that merely contains a colon must not be
    // taken for an address.
    QTest::newRow("file with a colon") << QStringLiteral("help/10:30.html") << false;
    // A single letter before the colon is a drive letter, not a scheme, so the row expects a file.
    QTest::newRow("drive letter") << QStringLiteral("C:\\help.hlp") << false;
}

void DesktopOpenerTest::addressOrFile() {
    QFETCH(QString, target);
    QFETCH(bool, address);
    QCOMPARE(looksLikeAddress(target), address);
}

QTEST_GUILESS_MAIN(DesktopOpenerTest)
#include "tst_desktop_opener.moc"
