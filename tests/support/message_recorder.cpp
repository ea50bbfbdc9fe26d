/*
 * Installs a presenter that records each message and answers from the queue, then restores the
 * replaced presenter on destruction, so recorders nest last in, first out.
 */
#include "message_recorder.h"

#include <QStringList>

MessageRecorder::MessageRecorder() {
    previous = installMessagePresenter([this](const QString& text, MsgKind kind, int buttons) {
        messages.append({text, kind, buttons});
        return answers.isEmpty() ? answerByDefault : answers.takeFirst();
    });
}

MessageRecorder::~MessageRecorder() {
    installMessagePresenter(std::move(previous));
}

QStringList MessageRecorder::texts() const {
    QStringList result;
    for (const Message& message : messages)
        result.append(message.text);
    return result;
}
