/*
 * Drives the name-and-birthday dialog through the keyboard. Enter in the name box moves to the
 * birthday box, and Enter there accepts. OK follows whether the name box is empty, yet stays
 * enabled when the resolved name was empty from the start. A birthday with blanks is refused with
 * an error message. The birthday is shown with the separator of the applied regional formats, and
 * cleanup restores the default formats so a later test does not inherit them.
 */
#include "settings/get_name_window.h"

#include "settings/regional_formats.h"
#include "support/message_recorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Keys go to whichever widget has focus, so the tests also check where focus moved.
void pressOnFocus(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

class GetNameWindowTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { applyRegionalFormats(RegionalFormats()); }
    void enterTwiceAccepts_data();
    void enterTwiceAccepts();
    void clearedNameDisablesOk();
    void emptyResolvedNameKeepsOkEnabled();
    void blanksInMonthAreRefused();

private:
    // Shows the dialog as the start-up does and waits until it has the keyboard.
    static bool showActive(TGetName& dialog, const QString& resolvedName) {
        dialog.prepare(resolvedName);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Key presses reach the focus widget only once the window is active, hence the wait.
        return QTest::qWaitForWindowActive(&dialog);
    }
};

void GetNameWindowTest::enterTwiceAccepts_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("shortDateFormat");
    QTest::addColumn<QString>("shownBirthday");
    QTest::newRow("Hungarian formats")
        << QChar(u'.') << QStringLiteral("yyyy.mm.dd") << QStringLiteral("1980.01.01.");
    QTest::newRow("English formats")
        << QChar(u'-') << QStringLiteral("yyyy-mm-dd") << QStringLiteral("1980-01-01-");
}

void GetNameWindowTest::enterTwiceAccepts() {
    QFETCH(QChar, separator);
    QFETCH(QString, shortDateFormat);
    QFETCH(QString, shownBirthday);
    RegionalFormats formats;
    formats.dateSeparator = separator;
    formats.shortDateFormat = shortDateFormat;
    applyRegionalFormats(formats);

    TGetName dialog;
    QVERIFY(showActive(dialog, QStringLiteral("Anna")));
    QCOMPARE(dialog.nameBox()->text(), QStringLiteral("Anna"));
    QCOMPARE(dialog.birthdayBox()->displayText(), shownBirthday);
    QCOMPARE(QApplication::focusWidget(), dialog.nameBox());

    pressOnFocus(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.birthdayBox());
    QVERIFY(dialog.isVisible());
    pressOnFocus(Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.userName(), QStringLiteral("Anna"));
    QCOMPARE(dialog.birthday(), QDate(1980, 1, 1));
}

void GetNameWindowTest::clearedNameDisablesOk() {
    TGetName dialog;
    QVERIFY(showActive(dialog, QStringLiteral("Al")));
    pressOnFocus(Qt::Key_End);
    pressOnFocus(Qt::Key_Backspace);
    // After one Backspace "Al" is "A" and OK stays enabled; only the emptied box disables it.
    QVERIFY(dialog.okButton()->isEnabled());
    pressOnFocus(Qt::Key_Backspace);
    QVERIFY(!dialog.okButton()->isEnabled());
    // Enter still moves on, but Enter in the birthday box cannot accept.
    pressOnFocus(Qt::Key_Return);
    pressOnFocus(Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    dialog.nameBox()->setFocus();
    // A single typed letter enables OK again.
    QTest::keyClick(dialog.nameBox(), Qt::Key_B);
    QVERIFY(dialog.okButton()->isEnabled());
}

void GetNameWindowTest::emptyResolvedNameKeepsOkEnabled() {
    TGetName dialog;
    QVERIFY(showActive(dialog, QString()));
    QVERIFY(dialog.okButton()->isEnabled());
    // The dialog accepts with an empty name, and userName returns it empty.
    dialog.okButton()->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.userName(), QString());
}

void GetNameWindowTest::blanksInMonthAreRefused() {
    MessageRecorder recorder;
    TGetName dialog;
    QVERIFY(showActive(dialog, QStringLiteral("Anna")));
    // The box keeps the blanks as set; the date is checked only on Enter.
    dialog.birthdayBox()->setText(QStringLiteral("1980.  .01."));
    QCOMPARE(dialog.birthdayBox()->displayText(), QStringLiteral("1980.  .01."));
    dialog.birthdayBox()->setFocus();
    pressOnFocus(Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    // Exactly one message is shown, an error with only an OK button, and focus goes back to the
    // birthday box.
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Érvénytelen a beállított dátum!")});
    QCOMPARE(recorder.messages.front().kind, MsgKind::Error);
    QCOMPARE(recorder.messages.front().buttons, int(MsgButton::Ok));
    QCOMPARE(QApplication::focusWidget(), dialog.birthdayBox());
}

QTEST_MAIN(GetNameWindowTest)
#include "tst_get_name_window.moc"
