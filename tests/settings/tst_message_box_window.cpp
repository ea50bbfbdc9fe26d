/*
 * Exercises the TMsgDialog message box and the presenter that shows it, mostly through data-driven
 * Qt Test rows. Each key row builds a dialog from a set of MsgButton bits and makes it the active
 * window. It then presses a key on whatever widget holds the focus and checks pressedResult and
 * whether the dialog is still visible. Other tests check the button layout, titles and icons per
 * MsgKind, texts read from a language file written on the fly, and that ShowMsgDialog returns the
 * result of the button clicked inside its modal run.
 */
#include "settings/message_box_window.h"

#include "settings/language_file.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Presses key on the widget that has the focus in the active dialog, as a
// user at the keyboard does.
void pressOnFocus(QDialog& dialog, Qt::Key key) {
    // With no focused widget the key goes to the dialog itself, so it still reaches the dialog's
    // own Enter/Esc handling instead of being lost.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &dialog, key);
}

// Names come back in the order dialog.buttons() holds them, which is the on-screen order that
// buttonOrderAndWidth compares against.
QStringList buttonNames(const TMsgDialog& dialog) {
    QStringList names;
    for (const QPushButton* button : dialog.buttons())
        names.append(button->objectName());
    return names;
}

} // namespace

class MessageBoxWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so a language installed by translatedTexts cannot change the
    // default texts other tests expect.
    void cleanup() { releaseCurrentLanguage(); }
    void keys_data();
    void keys();
    void buttonOrderAndWidth();
    void titles_data();
    void titles();
    void translatedTexts();
    void presenterReturnsThePressedButton();
};

void MessageBoxWindowTest::keys_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result"); // 0: the dialog stays open
    // Bit flags are combined with |, so one int column can carry any button set.
    const int yesNo = MsgButton::Yes | MsgButton::No;
    QTest::newRow("Yes/No, Enter") << yesNo << int(Qt::Key_Return) << int(MsgResult::Yes);
    QTest::newRow("Yes/No, Esc") << yesNo << int(Qt::Key_Escape) << int(MsgResult::No);
    QTest::newRow("OK, Enter") << int(MsgButton::Ok) << int(Qt::Key_Return) << int(MsgResult::Ok);
    // With OK as the only button, Esc also yields Ok: the single button serves as both default and
    // cancel.
    QTest::newRow("OK, Esc") << int(MsgButton::Ok) << int(Qt::Key_Escape) << int(MsgResult::Ok);
    QTest::newRow("Yes/No/Cancel, Esc")
        << (yesNo | MsgButton::Cancel) << int(Qt::Key_Escape) << int(MsgResult::Cancel);
    QTest::newRow("OK/Cancel, keypad Enter")
        << (MsgButton::Ok | MsgButton::Cancel) << int(Qt::Key_Enter) << int(MsgResult::Ok);
    const int abortRetryIgnore = MsgButton::Abort | MsgButton::Retry | MsgButton::Ignore;
    // Enter on Abort/Retry/Ignore yields Retry, so Retry is the default there rather than the
    // first button.
    QTest::newRow("Abort/Retry/Ignore, Enter")
        << abortRetryIgnore << int(Qt::Key_Return) << int(MsgResult::Retry);
    // None of these buttons acts as cancel, so Esc records nothing (0) and the dialog stays open.
    QTest::newRow("Abort/Retry/Ignore, Esc does nothing")
        << abortRetryIgnore << int(Qt::Key_Escape) << 0;
}

void MessageBoxWindowTest::keys() {
    QFETCH(int, buttons);
    QFETCH(int, key);
    QFETCH(int, result);
    TMsgDialog dialog(QStringLiteral("Szöveg"), MsgKind::Confirmation, buttons);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Without an active window, focusWidget could be null or belong to another window, and the key
    // would not reach the dialog's buttons.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    pressOnFocus(dialog, Qt::Key(key));
    QCOMPARE(dialog.pressedResult(), result);
    // Visible exactly when nothing was recorded: any recorded result closes the dialog.
    QCOMPARE(dialog.isVisible(), result == 0);
}

void MessageBoxWindowTest::buttonOrderAndWidth() {
    // The bits are given in a scrambled order; the expected list below shows the dialog lays them
    // out as Yes, No, Cancel, YesToAll, Help regardless.
    TMsgDialog dialog(QStringLiteral("x"), MsgKind::Warning,
                      MsgButton::Help | MsgButton::Cancel | MsgButton::Yes | MsgButton::YesToAll |
                          MsgButton::No);
    QCOMPARE(buttonNames(dialog),
             (QStringList{QStringLiteral("bYes"), QStringLiteral("bNo"), QStringLiteral("bCancel"),
                          QStringLiteral("bYesToAll"), QStringLiteral("bHelp")}));
    // Every button must have the width of the first, so the widest caption sets the width for all.
    for (const QPushButton* button : dialog.buttons())
        QCOMPARE(button->width(), dialog.buttons().front()->width());
    QCOMPARE(dialog.defaultButton()->objectName(), QStringLiteral("bYes"));
    QCOMPARE(dialog.cancelButton()->objectName(), QStringLiteral("bCancel"));
    // Help does not end the dialog.
    dialog.show();
    // back() is Help, last in the order checked above.
    dialog.buttons().back()->click();
    QVERIFY(dialog.isVisible());
    // Neither a close button nor a system menu is offered, so the dialog can only end through its
    // buttons or keys.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
}

void MessageBoxWindowTest::titles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("warning") << int(MsgKind::Warning) << QStringLiteral("Figyelem...");
    QTest::newRow("error") << int(MsgKind::Error) << QStringLiteral("Hiba...");
    QTest::newRow("information") << int(MsgKind::Information) << QStringLiteral("Info...");
    QTest::newRow("confirmation") << int(MsgKind::Confirmation) << QStringLiteral("Kérdés...");
    QTest::newRow("custom") << int(MsgKind::Custom) << QStringLiteral("Üzenet...");
    // 9 is outside the listed kinds; such a value gets an empty title and, as checked below, no
    // icon.
    QTest::newRow("other value") << 9 << QString();
}

void MessageBoxWindowTest::titles() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    const TMsgDialog dialog(QStringLiteral("x"), static_cast<MsgKind>(kind), MsgButton::Ok);
    QCOMPARE(dialog.windowTitle(), title);
    // The lIcon child exists for every listed kind except Custom, and not for the out-of-range 9.
    QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("lIcon")) != nullptr,
             kind != int(MsgKind::Custom) && kind != 9);
}

void MessageBoxWindowTest::translatedTexts() {
    // The folder and the file in it are removed when folder goes out of scope at the end of the
    // test.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ENGLISH.lng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only the error title and the OK caption are given; the Cancel key is left out on purpose so
    // its default text is used.
    file.write("[MSG DIALOG]\nTypeError=Error...\nBOk=&OK\n");
    file.close();
    // From here texts are read from this file until cleanup releases it.
    setCurrentLanguage(path);
    const TMsgDialog dialog(QStringLiteral("x"), MsgKind::Error, MsgButton::Ok | MsgButton::Cancel);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Error..."));
    // Index 0 is OK and 1 is Cancel, following the fixed layout order.
    QCOMPARE(dialog.buttons()[0]->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog.buttons()[1]->text(), QStringLiteral("&Mégsem")); // missing key: default
}

void MessageBoxWindowTest::presenterReturnsThePressedButton() {
    // Installs the real window as presenter so ShowMsgDialog opens a TMsgDialog; the previous
    // presenter is kept for restoring.
    const MessagePresenter previous = installMessagePresenter(showMessageBoxWindow);
    // ShowMsgDialog blocks in a modal loop, so the click must come from a zero-delay timer that
    // fires once that loop is running.
    QTimer::singleShot(0, this, [] {
        auto* dialog = qobject_cast<TMsgDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // On a Yes/No dialog the cancel button is No, as the expected result below shows.
        dialog->cancelButton()->click();
    });
    const int result = ShowMsgDialog(QStringLiteral("Kilépsz?"), MsgKind::Confirmation,
                                     MsgButton::Yes | MsgButton::No);
    // Restored before QCOMPARE, since a failing comparison returns from the function and would
    // leave the presenter installed.
    installMessagePresenter(previous);
    QCOMPARE(result, int(MsgResult::No));
}

QTEST_MAIN(MessageBoxWindowTest)
#include "tst_message_box_window.moc"
