/*
 * Routes every message and question through a replaceable presenter kept in a function-local
 * static slot. ShowMsgDialog calls the waiting presenter, which until one is installed prints to
 * standard error; askQuestionLater uses a second, initially empty slot and falls back to the
 * waiting presenter when that slot is empty. The install functions swap a slot and return the old
 * presenter so that it can be put back.
 */
#include "settings/message_dialog.h"

#include "settings/language_file.h"

#include <QTextStream>

namespace {

// Before a window exists (and in command-line runs) messages go to
// standard error; the program installs the dialog once it has a window.
int printToStandardError(const QString& text, MsgKind, int buttons) {
    // Qt::endl flushes, so the text shows even if the process stops soon after.
    QTextStream(stderr) << text << Qt::endl;
    // The answer no one gave is chosen by the set: Ok gives Ok, Yes|No gives No, so askQuestion
    // answers false; anything else gives Cancel.
    if (buttons & MsgButton::Ok)
        return MsgResult::Ok;
    if (buttons & MsgButton::No)
        return MsgResult::No;
    return MsgResult::Cancel;
}

MessagePresenter& presenterSlot() {
    static MessagePresenter presenter = printToStandardError;
    return presenter;
}

LaterMessagePresenter& laterPresenterSlot() {
    static LaterMessagePresenter presenter;
    return presenter;
}

} // namespace

int ShowMsgDialog(const QString& text, MsgKind kind, int buttons) {
    return presenterSlot()(text, kind, buttons);
}

MessagePresenter installMessagePresenter(MessagePresenter presenter) {
    // The previous presenter is moved out before the new one goes in, and handed back to the
    // caller.
    MessagePresenter previous = std::move(presenterSlot());
    presenterSlot() = std::move(presenter);
    return previous;
}

void showErrorMessage(const QString& key, const QString& defaultText, const QString& detail) {
    QString text = languageText(QStringLiteral("ERROR"), key, defaultText);
    // An empty detail adds nothing; "file.ini" gives "<text> (file.ini)".
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + u')';
    ShowMsgDialog(text, MsgKind::Error, MsgButton::Ok);
}

bool askQuestion(const QString& text) {
    return ShowMsgDialog(text, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) ==
           MsgResult::Yes;
}

void askQuestionLater(const QString& text, std::function<void(bool yes)> answered) {
    const int buttons = MsgButton::Yes | MsgButton::No;
    // Without a later presenter the answer comes through the waiting one, before this function
    // returns.
    if (!laterPresenterSlot()) {
        answered(ShowMsgDialog(text, MsgKind::Confirmation, buttons) == MsgResult::Yes);
        return;
    }
    laterPresenterSlot()(
        text, MsgKind::Confirmation, buttons,
        [answered = std::move(answered)](int result) { answered(result == MsgResult::Yes); });
}

LaterMessagePresenter installLaterMessagePresenter(LaterMessagePresenter presenter) {
    LaterMessagePresenter previous = std::move(laterPresenterSlot());
    laterPresenterSlot() = std::move(presenter);
    return previous;
}
