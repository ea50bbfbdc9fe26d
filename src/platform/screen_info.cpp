/*
 * Works out each screen's whole area and work area. On X11 it reads the window manager's client
 * list and each listed window's strut property into 12-value PanelStrut arrays. It then scales
 * each screen's geometry to device pixels, narrows it with workAreaOf, and maps the result back to
 * device-independent coordinates. Without an X connection or a client list, each screen's own
 * available geometry is used. The primary screen is moved to the front of the list.
 */
#include "platform/screen_info.h"

#include "platform/xcb_properties.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Positions of the twelve values in the order the strut property stores them, so strut[Left] reads
// the left width.
enum StrutIndex {
    Left,
    Right,
    Top,
    Bottom,
    LeftStartY,
    LeftEndY,
    RightStartY,
    RightEndY,
    TopStartX,
    TopEndX,
    BottomStartX,
    BottomEndX
};

// The panels' strips of the X desktop, and its size; nothing when the
// window manager does not list its windows.
struct DesktopStruts {
    QSize desktop;
    QList<PanelStrut> struts;
};

std::optional<DesktopStruts> readDesktopStruts() {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!root)
        return std::nullopt;
    const xcb_atom_t clientList = internAtom(connection, "_NET_CLIENT_LIST");
    const auto reply = readProperty(connection, root->root, clientList, XCB_ATOM_WINDOW, 4096);
    if (!reply)
        return std::nullopt;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The property length is in bytes, and each window id takes four of them.
    const int count = xcb_get_property_value_length(reply.get()) / 4;

    const xcb_atom_t partialAtom = internAtom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strutAtom = internAtom(connection, "_NET_WM_STRUT");
    DesktopStruts result{QSize(root->width_in_pixels, root->height_in_pixels), {}};
    for (int index = 0; index < count; ++index) {
        std::vector<uint32_t> values =
            readCardinals(connection, windows[index], partialAtom, XCB_ATOM_CARDINAL);
        // The partial form needs all twelve values; fewer means the window lacks it, so the older
        // form is tried.
        if (values.size() < 12) {
            // The older form reserves whole edges.
            values = readCardinals(connection, windows[index], strutAtom, XCB_ATOM_CARDINAL);
            if (values.size() < 4)
                continue;
            const int width = result.desktop.width();
            const int height = result.desktop.height();
            // Extra values are dropped, and each strip is made to span its whole edge. On a
            // 1920x1080 desktop, {0,0,30,0} becomes a top strip from x 0 to 1919 and y 0 to 29.
            values.resize(4);
            values.insert(values.end(), {0u, uint32_t(height - 1), 0u, uint32_t(height - 1), 0u,
                                         uint32_t(width - 1), 0u, uint32_t(width - 1)});
        }
        PanelStrut strut{};
        // Only the first twelve values are copied; the unsigned values become int.
        std::transform(values.begin(), values.begin() + 12, strut.begin(),
                       [](uint32_t value) { return static_cast<int>(value); });
        result.struts.append(strut);
    }
    return result;
}

// A rectangle in device pixels of a screen back into device-independent
// coordinates: Qt keeps a screen's top left corner and divides its size by
// the device pixel ratio. The result stays inside the given rectangle.
QRect toDeviceIndependent(const QRect& pixels, const QPoint& screenOrigin, qreal ratio) {
    // Partial pixels are dropped by ceil at the start and floor at the end. At ratio 2 with origin
    // (0,0), the pixel rectangle (0,60) of size 3840x2100 gives from (0,30) and to (1920,1080).
    // The result is the rectangle from (0,30) to (1919,1079).
    const QPointF from = QPointF(pixels.topLeft() - screenOrigin) / ratio;
    const QPointF to =
        QPointF(pixels.topLeft() + QPoint(pixels.width(), pixels.height()) - screenOrigin) / ratio;
    const QPoint topLeft(static_cast<int>(std::ceil(from.x())),
                         static_cast<int>(std::ceil(from.y())));
    const QPoint end(static_cast<int>(std::floor(to.x())), static_cast<int>(std::floor(to.y())));
    return QRect(screenOrigin + topLeft, screenOrigin + end - QPoint(1, 1));
}

} // namespace

// Two 1920x1080 screens side by side on a 3840-wide desktop, with Right 40 spanning y 0 to 1079,
// give a strip from x 3800 to 3839. The right screen's right edge becomes 3799, while the left
// screen does not overlap the strip and keeps its edge.
QRect workAreaOf(const QRect& screen, const QSize& desktop, const QList<PanelStrut>& struts) {
    int left = screen.left();
    int top = screen.top();
    int right = screen.right();
    int bottom = screen.bottom();
    // Each strip is a rectangle of the desktop; where it overlaps the
    // screen it pushes that edge of the screen inwards.
    auto overlaps = [&screen](const QRect& strip) { return strip.intersects(screen); };
    for (const PanelStrut& strut : struts) {
        // A zero width reserves nothing, and the strip built from it would be empty.
        if (strut[Left] > 0 &&
            overlaps(QRect(QPoint(0, strut[LeftStartY]), QPoint(strut[Left] - 1, strut[LeftEndY]))))
            left = std::max(left, strut[Left]);
        if (strut[Right] > 0 &&
            overlaps(QRect(QPoint(desktop.width() - strut[Right], strut[RightStartY]),
                           QPoint(desktop.width() - 1, strut[RightEndY]))))
            right = std::min(right, desktop.width() - strut[Right] - 1);
        if (strut[Top] > 0 &&
            overlaps(QRect(QPoint(strut[TopStartX], 0), QPoint(strut[TopEndX], strut[Top] - 1))))
            top = std::max(top, strut[Top]);
        if (strut[Bottom] > 0 &&
            overlaps(QRect(QPoint(strut[BottomStartX], desktop.height() - strut[Bottom]),
                           QPoint(strut[BottomEndX], desktop.height() - 1))))
            bottom = std::min(bottom, desktop.height() - strut[Bottom] - 1);
    }
    // A panel that would leave nothing of the screen is not taken into account.
    if (left > right || top > bottom)
        return screen;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QList<ScreenArea> DesktopScreenInfo::screens() const {
    QList<QScreen*> all = QGuiApplication::screens();
    // The screen is prepended only when removeOne found it, so it cannot appear twice.
    if (QScreen* primary = QGuiApplication::primaryScreen(); primary && all.removeOne(primary))
        all.prepend(primary);
    const std::optional<DesktopStruts> desktop = readDesktopStruts();
    QList<ScreenArea> result;
    for (const QScreen* screen : all) {
        const QRect geometry = screen->geometry();
        // This is used as is when no strut data could be read.
        QRect work = screen->availableGeometry();
        if (desktop) {
            const qreal ratio = screen->devicePixelRatio();
            // The top left corner stays unscaled and only the size is multiplied, matching how
            // toDeviceIndependent maps the result back.
            const QRect pixels(geometry.topLeft(), (QSizeF(geometry.size()) * ratio).toSize());
            work = toDeviceIndependent(workAreaOf(pixels, desktop->desktop, desktop->struts),
                                       geometry.topLeft(), ratio);
        }
        result.append({geometry, work});
    }
    return result;
}
