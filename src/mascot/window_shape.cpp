#include "mascot/window_shape.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

using Spans = QList<QPair<int, int>>; // [begin, end) of opaque runs in one row

void opaqueSpans(const QImage& image, int y, Spans& spans) {
    spans.clear();
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const int width = image.width();
    int x = 0;
    while (x < width) {
        while (x < width && qAlpha(row[x]) < opaqueAlpha)
            ++x;
        const int begin = x;
        while (x < width && qAlpha(row[x]) >= opaqueAlpha)
            ++x;
        if (x > begin)
            spans.append({begin, x});
    }
}

// The screen number of the display, from DISPLAY ("host:display.screen").
int defaultScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon + 1);
    if (colon < 0 || dot < 0)
        return 0;
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok ? screen : 0;
}

} // namespace

QRegion opaqueRegion(const QImage& image) {
    // Rows with the same runs form one band; the rectangles come out sorted
    // and banded as QRegion::setRects requires, which is much cheaper than
    // uniting rectangles one by one.
    QList<QRect> rects;
    Spans band;
    Spans row;
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (const auto& [begin, end] : band)
            rects.append(QRect(begin, bandTop, end - begin, bottom - bandTop));
    };
    for (int y = 0; y < image.height(); ++y) {
        opaqueSpans(image, y, row);
        if (row != band) {
            closeBand(y);
            band.swap(row);
            bandTop = y;
        }
    }
    closeBand(image.height());
    QRegion region;
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

bool compositingManagerRunning() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(defaultScreenNumber());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr),
        &std::free);
    if (!atom)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}
