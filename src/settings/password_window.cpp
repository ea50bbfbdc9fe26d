/*
 * Implements the first-start dialog that asks for the password twice and writes it, or "empty" for
 * none, to the store given by setStore. Each showing pauses the hooked timer, clears both boxes
 * and reloads the texts from the language file; hiding resumes the timer in the state it was found
 * in. Enter in the first box moves on to the second, and Enter in the second acts like OK. Esc and
 * window-manager close requests are ignored, so the user can only close the dialog through
 * bbOkClick.
 */
#include "settings/password_window.h"

#include "platform/registry_store.h"
#include "settings/accessible_name.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/password_store.h"
#include "settings/window_placement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString section = QStringLiteral("PASSWORD FORM");

// Both the main Return key and the keypad Enter key count.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TPassword::TPassword(Hooks dialogHooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mePassword(new QLineEdit(this))
    , meRePassword(new QLineEdit(this))
    , bbOk(new QPushButton(this))
    , hooks(std::move(dialogHooks))
    , lPassword(new QLabel(this))
    , lRePassword(new QLabel(this)) {
    setObjectName(QStringLiteral("TPassword"));
    mePassword->setObjectName(QStringLiteral("mePassword"));
    meRePassword->setObjectName(QStringLiteral("meRePassword"));
    bbOk->setObjectName(QStringLiteral("bbOk"));
    lPassword->setObjectName(QStringLiteral("lPassword"));
    lRePassword->setObjectName(QStringLiteral("lRePassword"));
    setModal(true);

    for (QLineEdit* box : {mePassword, meRePassword}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(maxPasswordLength);
        // The dialog watches both boxes' key presses so that eventFilter can handle Enter.
        box->installEventFilter(this);
    }
    bbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
    // The button then does not become the dialog's default button when it takes focus; Enter is
    // handled in eventFilter instead.
    bbOk->setAutoDefault(false);
    connect(bbOk, &QPushButton::clicked, this, &TPassword::bbOkClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lPassword);
    layout->addWidget(mePassword);
    layout->addWidget(lRePassword);
    layout->addWidget(meRePassword);
    layout->addWidget(bbOk, 0, Qt::AlignRight);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(220);
}

void TPassword::showEvent(QShowEvent* event) {
    // pauseTimer reports whether the timer was running, so hideEvent can restore exactly that
    // state; without the hook the timer counts as not running.
    timerWasRunning = hooks.pauseTimer ? hooks.pauseTimer() : false;
    FormShow();
    QDialog::showEvent(event);
    centreOnScreen(*this);
    mePassword->setFocus();
}

void TPassword::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (hooks.resumeTimer)
        hooks.resumeTimer(timerWasRunning);
}

void TPassword::FormShow() {
    // Clearing on every showing keeps an earlier entry from reappearing.
    mePassword->clear();
    meRePassword->clear();
    setWindowTitle(
        languageText(section, QStringLiteral("CaptionText"), QStringLiteral("Jelszó beállítás:")));
    lPassword->setText(languageText(section, QStringLiteral("EnterPasswordText"),
                                    QStringLiteral("Kérem adjon meg egy jelszót:")));
    lRePassword->setText(languageText(section, QStringLiteral("ReEnterPasswordText"),
                                      QStringLiteral("Ismételje meg a beírt jelszót:")));
    bbOk->setText(languageText(section, QStringLiteral("OkButtonText"), QStringLiteral("Elfogad")));
    nameAfterLabel(*mePassword, *lPassword);
    nameAfterLabel(*meRePassword, *lRePassword);
}

bool TPassword::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == mePassword)
            meRePassword->setFocus();
        else if (watched == meRePassword)
            bbOkClick();
        // Enter is consumed in both boxes, so it never reaches the dialog's own key handling.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPassword::bbOkClick() {
    // On a mismatch nothing is stored, and the dialog stays open with focus back in the first box.
    if (mePassword->text() != meRePassword->text()) {
        showErrorMessage(QStringLiteral("DifferentPassword"),
                         QStringLiteral("A beírt jelszavak nem egyeznek meg!"));
        mePassword->setFocus();
        return;
    }
    // With no store set, nothing is written and the dialog simply closes.
    if (passwordStore) {
        try {
            // Two empty boxes mean no password, stored as "empty".
            if (mePassword->text().isEmpty())
                passwordStore->ClearPassword();
            else
                passwordStore->SavePassword(mePassword->text());
        } catch (const std::exception& failure) {
            // The dialog stays open, so the choice can be made again.
            ShowMsgDialog(QString::fromLocal8Bit(failure.what()), MsgKind::Error, MsgButton::Ok);
            return;
        }
    }
    accept();
}

void TPassword::reject() {}

void TPassword::closeEvent(QCloseEvent* event) {
    // The window manager's close request is refused; the program itself may
    // still close the dialog when it ends.
    if (event->spontaneous())
        event->ignore();
}
