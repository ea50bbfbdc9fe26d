/*
 * Keeps the mascot's messages in a bounded first-in first-out deque. queueMessage appends at the
 * back unless the capacity is reached and, when tracing is on, logs each stored message on one
 * line. takeOldest hands out and removes the front.
 */
#include "engine/message_queue.h"

#include "platform/trace.h"

void MessageQueue::queueMessage(const QString& text, int animation, int category, bool holdEnd) {
    // At capacity the message is dropped before tracing, so a dropped message leaves no trace
    // line.
    if (messages.size() >= capacity)
        return;
    messages.push_back({text, animation, category, holdEnd});
    if (traceEnabled()) {
        QString oneLine = text;
        // The CRLF pair is replaced first so that it becomes one \n marker instead of two; lone LF
        // and CR follow. For example, "a\r\nb" is traced as a\nb.
        oneLine.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        oneLine.replace(u'\n', QStringLiteral("\\n"));
        oneLine.replace(u'\r', QStringLiteral("\\n"));
        traceLine(QStringLiteral("queue %1 %2 %3 %4")
                      .arg(animation)
                      .arg(category)
                      .arg(holdEnd ? 1 : 0)
                      .arg(oneLine));
    }
}

std::optional<TFlashEvent> MessageQueue::takeOldest() {
    if (messages.empty())
        return std::nullopt;
    // The front is moved out before pop_front destroys it.
    TFlashEvent oldest = std::move(messages.front());
    messages.pop_front();
    return oldest;
}
