/*
 * Tests switching autostart through an XDG autostart entry. SetAutoStart turns the entry on and
 * off, and repeating it is harmless. Switching off an entry that is absent creates nothing. A
 * failure to write or to delete raises AutostartError.
 */
#include "settings/autostart.h"

#include "platform/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class AutostartTest : public QObject {
    Q_OBJECT
private slots:
    void switchOnAndOff();
    void offWithoutEntryChangesNothing();
    void failureIsRaised_data();
    void failureIsRaised();
};

void AutostartTest::switchOnAndOff() {
    QTemporaryDir config;
    XdgAutostartEntry entry(xdgAutostartPath(config.path(), QString()),
                            QStringLiteral("/usr/bin/vombrel-etirnel"));
    QVERIFY(!IsAutoStartOn(entry));
    SetAutoStart(entry, true);
    QVERIFY(IsAutoStartOn(entry));
    SetAutoStart(entry, true); // written again, still on
    QVERIFY(IsAutoStartOn(entry));
    SetAutoStart(entry, false);
    QVERIFY(!IsAutoStartOn(entry));
}

void AutostartTest::offWithoutEntryChangesNothing() {
    QTemporaryDir config;
    XdgAutostartEntry entry(xdgAutostartPath(config.path(), QString()), QStringLiteral("/bin/x"));
    SetAutoStart(entry, false);
    QVERIFY(!IsAutoStartOn(entry));
    // Switching off must not even create the autostart folder.
    QVERIFY(!QFile::exists(config.filePath(QStringLiteral("autostart"))));
}

void AutostartTest::failureIsRaised_data() {
    QTest::addColumn<bool>("on");
    QTest::newRow("cannot write") << true;
    QTest::newRow("cannot delete") << false;
}

void AutostartTest::failureIsRaised() {
    QFETCH(bool, on);
    QTemporaryDir config;
    const QString path = xdgAutostartPath(config.path(), QString());
    if (on) {
        // A file named like the autostart folder: nothing can be written below it.
        QFile blocker(config.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        // A non-empty folder in the entry's place cannot be deleted as a file.
        QVERIFY(QDir(path).mkpath(QStringLiteral("inside")));
    }
    XdgAutostartEntry entry(path, QStringLiteral("/bin/x"));
    // The value of on decides which failure is hit: writing below a file, or deleting a folder.
    QVERIFY_THROWS_EXCEPTION(AutostartError, SetAutoStart(entry, on));
}

QTEST_GUILESS_MAIN(AutostartTest)
#include "tst_autostart.moc"
