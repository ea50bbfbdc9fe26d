/*
 * Runs the modal password prompt and decides whether access is granted. AskPassword skips the
 * prompt when no password is set, refuses a second request while the dialog is open, and otherwise
 * hands the store to the dialog and runs it with exec. The dialog records its verdict in
 * lastResult, and the caller reads it through passwordResult rather than through exec's return
 * value.
 */
#include "settings/get_password_window.h"

#include "settings/accessible_name.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/password_store.h"
#include "settings/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString section = QStringLiteral("GETPASSWORD FORM");

} // namespace

TGetPassword::TGetPassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mePassword(new QLineEdit(this))
    , bbOk(new QPushButton(this))
    , bbCancel(new QPushButton(this))
    , lGetPassword(new QLabel(this)) {
    setObjectName(QStringLiteral("TGetPassword"));
    mePassword->setObjectName(QStringLiteral("mePassword"));
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    lGetPassword->setObjectName(QStringLiteral("lGetPassword"));
    // Fully modal: the other windows take no input while exec runs.
    setModal(true);

    mePassword->setEchoMode(QLineEdit::Password);
    mePassword->setMaxLength(maxPasswordLength);
    bbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
    bbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton, nullptr, this));
    // Enter anywhere in the dialog is OK.
    bbOk->setDefault(true);
    connect(bbOk, &QPushButton::clicked, this, &TGetPassword::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TGetPassword::bbCancelClick);

    auto* box = new QHBoxLayout;
    box->addWidget(mePassword, 1);
    box->addWidget(bbOk);
    box->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lGetPassword);
    layout->addLayout(box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(220);
}

void TGetPassword::showEvent(QShowEvent* event) {
    // FormShow runs before the base showEvent, so the box is cleared and the texts are set before
    // the dialog appears.
    FormShow();
    QDialog::showEvent(event);
    centreOnScreen(*this);
    mePassword->setFocus();
}

void TGetPassword::FormShow() {
    mePassword->clear();
    setWindowTitle(languageText(section, QStringLiteral("CaptionText"), QStringLiteral("Jelszó:")));
    lGetPassword->setText(languageText(section, QStringLiteral("GetPasswordText"),
                                       QStringLiteral("Kérem a jelszót:")));
    nameAfterLabel(*mePassword, *lGetPassword);
    bbOk->setAccessibleName(
        languageText(section, QStringLiteral("OkButtonName"), QStringLiteral("Ok")));
    bbOk->setToolTip(bbOk->accessibleName());
    bbCancel->setAccessibleName(
        languageText(section, QStringLiteral("CancelButtonName"), QStringLiteral("Mégse")));
    bbCancel->setToolTip(bbCancel->accessibleName());
}

void TGetPassword::bbOkClick() {
    const QString typed = mePassword->text();
    // OK with nothing typed counts as a cancel, not as a wrong password.
    if (typed.isEmpty())
        lastResult = PasswordResult::Cancelled;
    else
        lastResult = passwordStore && passwordStore->PasswordMatches(typed)
                         ? PasswordResult::Granted
                         : PasswordResult::Wrong;
    // The dialog closes as Accepted even for a wrong password; callers must read passwordResult.
    done(QDialog::Accepted);
}

void TGetPassword::bbCancelClick() {
    lastResult = PasswordResult::Cancelled;
    done(QDialog::Rejected);
}

// Esc and other rejections go through the Cancel path, which records Cancelled.
void TGetPassword::reject() {
    bbCancelClick();
}

int AskPassword(PasswordStore& store, TGetPassword& dialog) {
    if (store.isPasswordEmpty())
        return PasswordResult::Granted;
    // exec runs a nested event loop, so a second call can arrive while the dialog is still open;
    // that call only brings the open dialog forward.
    if (dialog.isVisible()) {
        dialog.raise();
        dialog.activateWindow();
        return PasswordResult::Cancelled;
    }
    // The store is set before exec, because bbOkClick checks the password against it.
    dialog.setStore(store);
    dialog.exec();
    const int result = dialog.passwordResult();
    // Only Wrong shows an error message; Cancelled returns silently.
    if (result == PasswordResult::Wrong)
        showErrorMessage(QStringLiteral("PasswordWrong"), QStringLiteral("Érvénytelen jelszó!"));
    return result;
}
