#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Small helpers for reading X11 properties through the GUI application's
// own connection.

struct XcbFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// The GUI application's X connection, or null on other platforms.
xcb_connection_t* x11Connection();
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);
// A 32-bit property of type type, or null when it is missing or of another type.
XcbReply<xcb_get_property_reply_t> readProperty(xcb_connection_t* connection, xcb_window_t window,
                                                xcb_atom_t property, xcb_atom_t type,
                                                uint32_t longLength = 64);
// The 32-bit values of a property; empty when it is missing.
std::vector<uint32_t> readCardinals(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type, uint32_t longLength = 64);
