#pragma once

#include <QDialog>

#include <functional>

class PasswordStore;
class QLabel;
class QLineEdit;
class QPushButton;

// The set-password dialog of the first start: the password twice (empty for
// none). It has no close box and closes only through its button, after
// storing the password or "empty".
class TPassword : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // The reminder timer stops while the dialog is open.
        std::function<bool()> pauseTimer{};
        std::function<void(bool wasRunning)> resumeTimer{};
    };

    TPassword(Hooks hooks, QWidget* parent = nullptr);

    // The store the next showing writes to.
    void setStore(PasswordStore& store) { passwordStore = &store; }

    QLineEdit* mePassword;
    QLineEdit* meRePassword;
    QPushButton* bbOk;

    void bbOkClick();
    // Esc and closing from outside do nothing here.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();

    Hooks hooks;
    PasswordStore* passwordStore = nullptr;
    bool timerWasRunning = false;
    QLabel* lPassword;
    QLabel* lRePassword;
};
