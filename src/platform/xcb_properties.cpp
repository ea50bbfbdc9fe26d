/*
 * Wraps xcb round trips on the Qt application's X connection. Atoms are interned by name, and
 * property replies are owned by XcbReply so that free runs when they go out of scope.
 * readCardinals builds on readProperty to copy a 32-bit property into a vector.
 */
#include "platform/xcb_properties.h"

#include <QGuiApplication>

#include <cstring>

xcb_connection_t* x11Connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Null when there is no application or it does not run on X11.
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    // The reply is freed when this returns; a failed lookup gives XCB_ATOM_NONE.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

XcbReply<xcb_get_property_reply_t> readProperty(xcb_connection_t* connection, xcb_window_t window,
                                                xcb_atom_t property, xcb_atom_t type,
                                                uint32_t longLength) {
    // longLength counts 32-bit units from offset 0; the default 64 reads up to 256 bytes.
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, longLength);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    // A missing property reports type NONE, so it fails the type test like any other type; format
    // 8 or 16 also fails, and the reply is freed on return.
    if (!reply || reply->type != type || reply->format != 32)
        return nullptr;
    return reply;
}

std::vector<uint32_t> readCardinals(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type, uint32_t longLength) {
    const auto reply = readProperty(connection, window, property, type, longLength);
    if (!reply)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // Length is in bytes, so it is divided by 4: a 16-byte value gives 4 numbers.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}
