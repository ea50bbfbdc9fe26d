#pragma once

#include <QString>

#include <deque>
#include <optional>

// One message for the mascot: what it says (in the template markup), which
// animation plays, the event category (-1 for anything but reminders and the
// birthday wish) and whether the movie holds the end until clicked.
struct TFlashEvent {
    QString Text;
    int Animation = 0;
    int Category = -1;
    bool HoldEnd = false;

    friend bool operator==(const TFlashEvent&, const TFlashEvent&) = default;
};

// The first-in first-out queue of everything the mascot is to say. It holds
// at most 1001 messages; a message that arrives at a full queue is dropped
// without notice.
class MessageQueue {
public:
    static constexpr std::size_t capacity = 1001;

    // Queue message: appends, or drops when full. Each queued message is
    // also written to the trace.
    void queueMessage(const QString& text, int animation, int category, bool holdEnd);
    // The oldest message, removed from the queue; nothing when empty.
    std::optional<TFlashEvent> takeOldest();

    bool isEmpty() const { return messages.empty(); }
    std::size_t size() const { return messages.size(); }

private:
    std::deque<TFlashEvent> messages;
};
