#pragma once

#include "settings/message_dialog.h"

#include <QList>
#include <QString>

// Replaces the message dialog while it lives: records every message and
// answers with the queued results (then with answerByDefault).
class MessageRecorder {
public:
    struct Message {
        QString text;
        MsgKind kind;
        int buttons;
    };

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<Message> messages;
    QList<int> answers;
    int answerByDefault = MsgResult::Ok;

    QStringList texts() const;

private:
    MessagePresenter previous;
};
