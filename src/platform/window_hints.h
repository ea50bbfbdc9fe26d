#pragma once

#include <QtGlobal>

// Asks the X11 window manager to keep a window out of taskbars and pagers
// (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER). Window managers
// drop the state when a window is hidden, so it is set before each showing.
// Does nothing without X11.
void keepOutOfTaskbar(quintptr windowId);
