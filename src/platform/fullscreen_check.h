#pragma once

#include <QList>
#include <QSize>

// What the desktop says of the active window.
struct ActiveWindowState {
    bool fullScreen = false; // _NET_WM_STATE_FULLSCREEN
    bool maximised = false;  // _NET_WM_STATE_MAXIMIZED_VERT or _HORZ
    QSize size;
};

// Whether the active window counts as a full-screen program: the desktop
// says it is full screen, or, for a window that is neither maximised nor full
// screen, its size equals the screen's. A maximised window may fill the
// screen too, but its own (restored) size is smaller, so it holds nothing
// back.
bool countsAsFullScreen(const ActiveWindowState& window, const QSize& screenSize);

// Whether the active window of the X11 desktop is a full-screen program (see
// countsAsFullScreen). False when it cannot tell (no X11, no active window, a
// window that is gone) and for the windows given as our own.
bool isFullScreenWindowActive(const QList<quintptr>& ownWindows, const QSize& screenSize);
