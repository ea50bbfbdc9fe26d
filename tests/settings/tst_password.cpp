/*
 * Tests the password store, the prompt dialog TGetPassword used by AskPassword, and the TPassword
 * dialog for setting a password, all over a FakeRegistryStore whose values map is keyed by (key
 * path, value name). New passwords are stored as Argon2id hashes, while the older scrambled form
 * is accepted once and then rewritten as a hash. The Status value is read as a bit set of
 * protected functions. Dialog tests answer modal dialogs from a polling timer installed by
 * whenShown, and MessageRecorder catches the messages shown.
 */
#include "settings/get_password_window.h"
#include "settings/password_store.h"
#include "settings/password_window.h"
#include "support/fake_platform.h"
#include "support/message_recorder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Key path under which both the Paswd and Status values are stored.
const QString key = QStringLiteral("\\Software\\Vombrel_E-Tirnel\\");
const QString paswd = QStringLiteral("Paswd");

// Runs answer on the dialog as soon as the dialog is showing modally.
void whenShown(QWidget& dialog, std::function<void()> answer) {
    // Parented to the dialog so it is destroyed with it if never deleted. It polls every 10 ms
    // because the dialog only shows inside the modal call made after whenShown returns.
    auto* poll = new QTimer(&dialog);
    QObject::connect(poll, &QTimer::timeout, &dialog, [poll, &dialog, answer] {
        // Ticks before the dialog appears do nothing.
        if (!dialog.isVisible())
            return;
        // deleteLater because the timer is delivering this very timeout; answer then runs once,
        // while the dialog is showing.
        poll->deleteLater();
        answer();
    });
    poll->start(10);
}

} // namespace

class PasswordTest : public QObject {
    Q_OBJECT

private slots:
    void scrambledForm_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("letters reversed, case swapped") << "abc"
                                                        << "676665";
        QTest::newRow("a digit is nine minus it") << "7"
                                                  << "50";
        QTest::newRow("signs between Z and a stay") << "A_"
                                                    << "9597";
        QTest::newRow("accented letter unchanged") << "á"
                                                   << "225";
    }
    void scrambledForm() {
        QFETCH(QString, password);
        QFETCH(QString, scrambled);
        // ScramblePassword gives the older stored form, which the store still has to recognise.
        QCOMPARE(ScramblePassword(password), scrambled);
    }

    void newPasswordIsStoredAsAHash() {
        FakeRegistryStore registry;
        PasswordStore store(registry);
        store.SavePassword(QStringLiteral("titok7"));
        // The fake registry is read directly to see exactly what the store wrote.
        const QString stored = registry.values.value({key, paswd});
        QVERIFY2(stored.startsWith(QStringLiteral("$argon2id$")), qPrintable(stored));
        // The stored hash must not contain the password text.
        QVERIFY(!stored.contains(QStringLiteral("titok")));
        QVERIFY(store.PasswordMatches(QStringLiteral("titok7")));
        QVERIFY(!store.PasswordMatches(QStringLiteral("titok8")));
        // An empty input never matches.
        QVERIFY(!store.PasswordMatches(QString()));
    }

    void oldScrambledFormIsAcceptedThenReplaced() {
        FakeRegistryStore registry;
        // The scrambled form of "abc", as in the scrambledForm rows.
        registry.values.insert({key, paswd}, QStringLiteral("676665"));
        PasswordStore store(registry);
        // A wrong password leaves the old value untouched.
        QVERIFY(!store.PasswordMatches(QStringLiteral("abd")));
        QCOMPARE(registry.values.value({key, paswd}), QStringLiteral("676665"));

        QVERIFY(store.PasswordMatches(QStringLiteral("abc")));
        // A right match rewrites the value as a hash; later matches use the hash, and the
        // scrambled text itself is not accepted as a password.
        QVERIFY(registry.values.value({key, paswd}).startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(store.PasswordMatches(QStringLiteral("abc")));
        QVERIFY(!store.PasswordMatches(QStringLiteral("676665")));
    }

    void protectedSet_data() {
        QTest::addColumn<QString>("status"); // empty: no value
        QTest::addColumn<bool>("viewing");
        QTest::addColumn<bool>("editing");
        // With no Status value nothing is protected.
        QTest::newRow("missing") << "" << false << false;
        QTest::newRow("editing only") << "2" << false << true;
        QTest::newRow("everything") << "7" << true << true;
        // Values above 7 and unreadable values both protect nothing.
        QTest::newRow("above 7 protects nothing") << "9" << false << false;
        QTest::newRow("unreadable") << "x" << false << false;
    }
    void protectedSet() {
        QFETCH(QString, status);
        QFETCH(bool, viewing);
        QFETCH(bool, editing);
        FakeRegistryStore registry;
        if (!status.isEmpty())
            registry.values.insert({key, QStringLiteral("Status")}, status);
        // isProtectedIn tests one function's bit in the loaded set.
        const int bits = PasswordStore(registry).LoadProtectedSet();
        QCOMPARE(isProtectedIn(bits, ProtectedFunction::ViewEvents), viewing);
        QCOMPARE(isProtectedIn(bits, ProtectedFunction::EditEvents), editing);
    }

    void noPasswordMeansNoPrompt() {
        FakeRegistryStore registry;
        // The "empty" marker means no password, so access is granted without showing the dialog
        // even though Status 3 protects functions.
        registry.values.insert({key, paswd}, QStringLiteral("empty"));
        registry.values.insert({key, QStringLiteral("Status")}, QStringLiteral("3"));
        PasswordStore store(registry);
        TGetPassword dialog;
        QCOMPARE(AskPassword(store, dialog), int(PasswordResult::Granted));
        QVERIFY(!dialog.isVisible());
    }

    void askingForThePassword_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("right") << "abc" << false << int(PasswordResult::Granted) << QStringList();
        QTest::newRow("wrong") << "abd" << false << int(PasswordResult::Wrong)
                               << QStringList{"Érvénytelen jelszó!"};
        // An empty box counts as cancelling, not as a wrong password, and shows no message.
        QTest::newRow("empty box")
            << "" << false << int(PasswordResult::Cancelled) << QStringList();
        QTest::newRow("cancelled")
            << "abc" << true << int(PasswordResult::Cancelled) << QStringList();
    }
    void askingForThePassword() {
        QFETCH(QString, typed);
        QFETCH(bool, cancel);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        MessageRecorder recorder;
        FakeRegistryStore registry;
        registry.values.insert({key, paswd}, QStringLiteral("676665"));
        PasswordStore store(registry);
        TGetPassword dialog;
        // Runs inside AskPassword's modal run, after the dialog is showing.
        whenShown(dialog, [&] {
            // The box carries an accessible name for screen readers.
            QCOMPARE(dialog.mePassword->accessibleName(), QStringLiteral("Kérem a jelszót"));
            QTest::keyClicks(dialog.mePassword, typed);
            if (cancel)
                QTest::keyClick(dialog.mePassword, Qt::Key_Escape);
            else
                QTest::keyClick(dialog.mePassword, Qt::Key_Return);
        });
        // AskPassword blocks until the answer above closes the dialog.
        QCOMPARE(AskPassword(store, dialog), result);
        QCOMPARE(recorder.texts(), messages);
    }

    void settingThePassword_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("stored"); // the start of the stored value; empty: none
        QTest::newRow("same twice") << "kulcs"
                                    << "kulcs"
                                    << "$argon2id$";
        // Two empty boxes store the "empty" marker, meaning no password.
        QTest::newRow("empty means none") << ""
                                          << ""
                                          << "empty";
        QTest::newRow("different") << "kulcs"
                                   << "kulcz"
                                   << "";
    }
    void settingThePassword() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, stored);
        MessageRecorder recorder;
        FakeRegistryStore registry;
        PasswordStore store(registry);
        int pauses = 0;
        int resumes = 0;
        // pauseTimer is expected once when the dialog shows, and resumeTimer once after a
        // successful save.
        TPassword dialog(TPassword::Hooks{
            .pauseTimer = [&] { return ++pauses, true; },
            .resumeTimer = [&](bool) { ++resumes; },
        });
        dialog.setStore(store);
        dialog.show();
        // Showing the dialog alone pauses once.
        QCOMPARE(pauses, 1);
        QTest::keyClicks(dialog.mePassword, first);
        QTest::keyClick(dialog.mePassword, Qt::Key_Return);
        QTest::keyClicks(dialog.meRePassword, second);
        QTest::keyClick(dialog.meRePassword, Qt::Key_Return);

        if (stored.isEmpty()) {
            QCOMPARE(recorder.texts(), QStringList{"A beírt jelszavak nem egyeznek meg!"});
            QVERIFY(dialog.isVisible());
            // Nothing is written when the boxes differ.
            QVERIFY(!registry.values.contains({key, paswd}));
            // Esc does not close it.
            QTest::keyClick(dialog.mePassword, Qt::Key_Escape);
            QVERIFY(dialog.isVisible());
        } else {
            QCOMPARE(recorder.texts(), QStringList());
            QVERIFY(!dialog.isVisible());
            QVERIFY(registry.values.value({key, paswd}).startsWith(stored));
            // The timer is resumed once when the dialog closes after saving.
            QCOMPARE(resumes, 1);
        }
    }
};

QTEST_MAIN(PasswordTest)
#include "tst_password.moc"
