/*
 * Decides whether another program fills the screen, from the X11 active window's geometry and its
 * _NET_WM_STATE atoms, judged by countsAsFullScreen. Each failed step, from no connection to a
 * vanished window, answers false.
 */
#include "platform/fullscreen_check.h"

#include "platform/xcb_properties.h"

bool countsAsFullScreen(const ActiveWindowState& window, const QSize& screenSize) {
    if (window.fullScreen)
        return true;
    // Only a window that is not maximised is judged by size: 1920x1080 on a 1920x1080 screen
    // counts, a maximised one of that size does not.
    return !window.maximised && window.size == screenSize;
}

bool isFullScreenWindowActive(const QList<quintptr>& ownWindows, const QSize& screenSize) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;

    const xcb_atom_t activeAtom = internAtom(connection, "_NET_ACTIVE_WINDOW");
    const auto active = readProperty(connection, screen->root, activeAtom, XCB_ATOM_WINDOW);
    // A WINDOW property holds one 32-bit id, so fewer than 4 bytes gives no usable window.
    if (!active || xcb_get_property_value_length(active.get()) < 4)
        return false;
    const xcb_window_t window = *static_cast<xcb_window_t*>(xcb_get_property_value(active.get()));
    // The windows listed in ownWindows never count.
    if (window == XCB_WINDOW_NONE || ownWindows.contains(window))
        return false;

    // A window that has gone away may still be named active; its geometry
    // request then fails and there is no full-screen program.
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return false;

    const xcb_atom_t stateAtom = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t fullScreenAtom = internAtom(connection, "_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t maximisedAtoms[] = {
        internAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
        internAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
    };
    ActiveWindowState state;
    // Only width and height are compared; the position is ignored.
    state.size = QSize(geometry->width, geometry->height);
    if (const auto states = readProperty(connection, window, stateAtom, XCB_ATOM_ATOM)) {
        const auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(states.get()));
        // Atoms are 32-bit, so the byte length over 4 gives their number; a listed full-screen
        // atom, or either maximised atom, sets its flag.
        const int count = xcb_get_property_value_length(states.get()) / 4;
        for (int index = 0; index < count; ++index) {
            if (atoms[index] == XCB_ATOM_NONE)
                continue;
            state.fullScreen = state.fullScreen || atoms[index] == fullScreenAtom;
            state.maximised = state.maximised || atoms[index] == maximisedAtoms[0] ||
                              atoms[index] == maximisedAtoms[1];
        }
    }
    return countsAsFullScreen(state, screenSize);
}
