#pragma once

#include "settings/message_dialog.h"

#include <QDialog>

#include <vector>

class QPushButton;

// The message dialog: the kind's icon, the word-wrapped text and one button
// per member of the button set, in the fixed order Yes, No, OK, Cancel,
// Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, all of one width and
// centred. Title and captions come from the language section "MSG DIALOG".
// There is no close box: the dialog ends only through a button, Enter (the
// default button) or Esc (the cancel button).
class TMsgDialog : public QDialog {
    Q_OBJECT
public:
    TMsgDialog(const QString& text, MsgKind kind, int buttons, QWidget* parent = nullptr);

    // The result code of the pressed button; 0 while none was pressed.
    int pressedResult() const { return pressed; }
    QPushButton* defaultButton() const { return defaultPush; }
    QPushButton* cancelButton() const { return cancelPush; }
    const std::vector<QPushButton*>& buttons() const { return pushButtons; }

    // Esc presses the cancel button; without one it does nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void press(int result);

    std::vector<QPushButton*> pushButtons;
    QPushButton* defaultPush = nullptr;
    QPushButton* cancelPush = nullptr;
    int pressed = 0;
};

// Default button (Enter, first focus): OK, else Yes, else Retry. Cancel
// button (Esc): Cancel, else No, else OK. Zero when the set has none of them.
int defaultButtonOf(int buttons);
int cancelButtonOf(int buttons);
// The title of a kind from "MSG DIALOG", with its Hungarian default.
QString messageDialogTitle(MsgKind kind);

// The presenter the program installs: shows a TMsgDialog and returns the
// pressed button's result. The dialog blocks only the window that raised it,
// so the tray menu stays usable while it waits.
int showMessageBoxWindow(const QString& text, MsgKind kind, int buttons);
// The presenter of questions asked without waiting: opens a TMsgDialog that
// blocks no other window and calls done with the pressed button's result.
void openMessageBoxWindow(const QString& text, MsgKind kind, int buttons,
                          std::function<void(int result)> done);
