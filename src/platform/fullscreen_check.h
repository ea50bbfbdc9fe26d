#pragma once

#include <QList>
#include <QSize>

// Whether the active window of the X11 desktop is a full-screen program: its
// _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN, or its size equals the
// screen's. False when it cannot tell (no X11, no active window, a window
// that is gone) and for the windows given as our own.
bool isFullScreenWindowActive(const QList<quintptr>& ownWindows, const QSize& screenSize);
