#pragma once

#include "platform/clock.h"

#include <QTimeZone>

// A clock that stands still until a test moves it. Its moments carry a time
// zone, so tests can cross a change of daylight saving.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0)))
        : current(start) {}
    QDateTime now() const override { return current; }
    quint32 tickCount() const override { return ticks; }

    void set(const QDateTime& moment) { current = moment; }
    // Moves the wall clock and the tick counter forward together.
    void advance(qint64 milliseconds) {
        current = current.addMSecs(milliseconds);
        ticks += static_cast<quint32>(milliseconds);
    }
    void setTickCount(quint32 value) { ticks = value; }

private:
    QDateTime current;
    quint32 ticks = 0;
};
