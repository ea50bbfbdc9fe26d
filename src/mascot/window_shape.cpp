#include "mascot/window_shape.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using Spans = QList<QPair<int, int>>; // [begin, end) of opaque runs in one row

// The image pixel that stands for a device-independent pixel: its centre,
// so an image rendered at a device pixel ratio above 1 gives the same shape
// as one rendered at 1.
int sampleIndex(int logical, qreal ratio, int limit) {
    return std::min(static_cast<int>((logical + 0.5) * ratio), limit - 1);
}

void opaqueSpans(const QImage& image, const QList<int>& columns, int y, Spans& spans) {
    spans.clear();
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const auto width = static_cast<int>(columns.size());
    int x = 0;
    while (x < width) {
        while (x < width && qAlpha(row[columns[x]]) < opaqueAlpha)
            ++x;
        const int begin = x;
        while (x < width && qAlpha(row[columns[x]]) >= opaqueAlpha)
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
    const qreal ratio = image.devicePixelRatio();
    const QSize logical = (QSizeF(image.size()) / ratio).toSize();
    QList<int> columns(logical.width());
    for (int x = 0; x < logical.width(); ++x)
        columns[x] = sampleIndex(x, ratio, image.width());
    QList<QRect> rects;
    Spans band;
    Spans row;
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (const auto& [begin, end] : band)
            rects.append(QRect(begin, bandTop, end - begin, bottom - bandTop));
    };
    for (int y = 0; y < logical.height(); ++y) {
        opaqueSpans(image, columns, sampleIndex(y, ratio, image.height()), row);
        if (row != band) {
            closeBand(y);
            band.swap(row);
            bandTop = y;
        }
    }
    closeBand(logical.height());
    QRegion region;
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

bool isOpaqueAt(const QImage& image, const QPoint& point) {
    const qreal ratio = image.devicePixelRatio();
    if (point.x() < 0 || point.y() < 0 || image.isNull())
        return false;
    const QPoint pixel(static_cast<int>((point.x() + 0.5) * ratio),
                       static_cast<int>((point.y() + 0.5) * ratio));
    return image.valid(pixel) && qAlpha(image.pixel(pixel)) >= opaqueAlpha;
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
