/*
 * Centres windows on the primary screen's work area and opens modeless windows, filling and
 * centring them only when they are not already visible.
 */
#include "settings/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    // Only the position changes; the frame keeps its size.
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void openModeless(QWidget& window, const std::function<void()>& prepare) {
    if (!window.isVisible()) {
        prepare();
        window.show();
        centreOnScreen(window);
    }
    window.raise();
    window.activateWindow();
}
