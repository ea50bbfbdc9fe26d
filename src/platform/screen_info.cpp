#include "platform/screen_info.h"

#include <QGuiApplication>
#include <QScreen>

QRect PrimaryScreenInfo::screenGeometry() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect PrimaryScreenInfo::workArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
