#include "platform/clock.h"

#include <QElapsedTimer>

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

quint32 SystemClock::tickCount() const {
    static QElapsedTimer sinceStart = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<quint32>(sinceStart.elapsed());
}
