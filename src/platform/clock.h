#pragma once

#include <QDateTime>
#include <QtGlobal>

// The source of the current moment for every rule that depends on time.
// Domain code asks a Clock instead of reading the wall clock, so tests can
// set the time, run it forward or move it across a change of daylight saving.
class Clock {
public:
    virtual ~Clock() = default;
    // The current moment as local wall-clock time (its zone carries the
    // offset, so toUTC() gives the real moment).
    virtual QDateTime now() const = 0;
    // Milliseconds since an arbitrary start, wrapping at 32 bits like a
    // system tick counter; used for intervals that must ignore clock changes.
    virtual quint32 tickCount() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    quint32 tickCount() const override;
};

// The processor time the calling thread has used, in microseconds.
qint64 threadCpuMicroseconds();
