/*
 * Adds the skip-taskbar and skip-pager states to a window's _NET_WM_STATE property over the
 * application's X connection. The current list is read first and written back whole, so states
 * already set survive.
 */
#include "platform/window_hints.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Looks an atom up by name, creating it if absent (only_if_exists is 0); a failed reply yields
// XCB_ATOM_NONE. The reply is malloc'd by xcb and freed here.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

void keepOutOfTaskbar(quintptr windowId) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Returns when there is no X11 connection or no window id.
    if (!x11 || !x11->connection() || windowId == 0)
        return;
    xcb_connection_t* connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(windowId);
    const xcb_atom_t stateAtom = internAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> wanted = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};

    // Keep the states already set (stay on top, for one).
    std::vector<xcb_atom_t> states;
    // Asks for up to 64 atoms of type ATOM from the start of the property.
    const auto cookie = xcb_get_property(connection, 0, window, stateAtom, XCB_ATOM_ATOM, 0, 64);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        // A missing property, or one of another type or format, leaves the list empty.
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(reply));
            // The value length is in bytes, so 12 bytes hold 3 atoms.
            states.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (const xcb_atom_t atom : wanted) {
        // Appended only when absent, so repeated calls do not grow the list.
        if (std::find(states.begin(), states.end(), atom) == states.end())
            states.push_back(atom);
    }
    // Replace mode writes the merged list as the whole property.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, stateAtom, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    // Flushed so the request reaches the server now.
    xcb_flush(connection);
}
