#pragma once

#include <QDialog>

class PasswordStore;
class QLabel;
class QLineEdit;
class QPushButton;

// Results of asking for the password.
namespace PasswordResult {
enum : int { Granted = 0, Wrong = 1, Cancelled = 2 };
}

// The ask-password dialog: one password box, OK and Cancel. Enter is OK,
// Esc is Cancel; OK with an empty box counts as Cancel.
class TGetPassword : public QDialog {
    Q_OBJECT
public:
    explicit TGetPassword(QWidget* parent = nullptr);

    // The store the next showing checks against.
    void setStore(PasswordStore& store) { passwordStore = &store; }
    // The result of the last prompt.
    int passwordResult() const { return lastResult; }

    QLineEdit* mePassword;
    QPushButton* bbOk;
    QPushButton* bbCancel;

    void bbOkClick();
    void bbCancelClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    PasswordStore* passwordStore = nullptr;
    int lastResult = PasswordResult::Cancelled;
    QLabel* lGetPassword;
};

// Asks for the password when one is set: Granted at once when the stored
// value is "empty", else the answer of the dialog, after "PasswordWrong" for
// a wrong one. A second request while the dialog asks brings it to the front
// and is refused as Cancelled.
int AskPassword(PasswordStore& store, TGetPassword& dialog);
