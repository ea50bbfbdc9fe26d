/*
 * Real time sources: local wall time from Qt, a monotonic millisecond tick, and the calling
 * thread's processor time.
 */
#include "platform/clock.h"

#include <QElapsedTimer>

#include <ctime>

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

quint32 SystemClock::tickCount() const {
    // Started at the first call; the 32-bit cast wraps after about 49.7 days.
    static QElapsedTimer sinceStart = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<quint32>(sinceStart.elapsed());
}

qint64 threadCpuMicroseconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1'000'000 + used.tv_nsec / 1000;
}
