#pragma once

#include <QString>

#include <functional>

// Kinds, buttons and results of the message dialog. The values are those
// that callers pass and compare.
enum class MsgKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

namespace MsgButton {
enum : int {
    Yes = 1 << 0,
    No = 1 << 1,
    Ok = 1 << 2,
    Cancel = 1 << 3,
    Abort = 1 << 4,
    Retry = 1 << 5,
    Ignore = 1 << 6,
    All = 1 << 7,
    NoToAll = 1 << 8,
    YesToAll = 1 << 9,
    Help = 1 << 10,
};
}

namespace MsgResult {
enum : int {
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
    NoToAll = 9,
    YesToAll = 10
};
}

// Shows text in a modal message dialog of the given kind with the given set
// of buttons and returns the pressed button's result. Where the dialog goes
// is decided by the installed presenter: the window in the program, standard
// error for the command-line operations, a recorder in tests.
int ShowMsgDialog(const QString& text, MsgKind kind, int buttons);

using MessagePresenter = std::function<int(const QString& text, MsgKind kind, int buttons)>;
// Installs the presenter and returns the previous one.
MessagePresenter installMessagePresenter(MessagePresenter presenter);

// Reports a failure: the text of section "ERROR" under key (with its
// Hungarian default), followed by " (" + detail + ")" when detail is given.
void showErrorMessage(const QString& key, const QString& defaultText, const QString& detail = {});
// Asks a question (kind Confirmation, Yes and No) and answers whether Yes was chosen.
bool askQuestion(const QString& text);

// Asks a question (kind Confirmation, Yes and No) without waiting for the
// answer: answered is called with whether Yes was chosen. The program's
// presenter keeps the tray and the other windows answering meanwhile;
// without one the question goes through ShowMsgDialog and is answered at once.
void askQuestionLater(const QString& text, std::function<void(bool yes)> answered);

using LaterMessagePresenter = std::function<void(const QString& text, MsgKind kind, int buttons,
                                                 std::function<void(int result)> done)>;
// Installs the presenter of askQuestionLater and returns the previous one.
LaterMessagePresenter installLaterMessagePresenter(LaterMessagePresenter presenter);
