/*
 * Finds the rectangle that holds a rendered frame's non-zero pixels, and caches for each frame
 * number that rectangle together with the opaque region when shapes are wanted. Turning shapes on
 * or off empties the cache, so every cached outline matches the current setting.
 */
#include "mascot/frame_outline.h"

#include "mascot/window_shape.h"

#include <algorithm>
#include <cmath>

QRect visibleBounds(const QImage& image) {
    const int width = image.width();
    int left = width;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < width && row[x] == 0)
            ++x;
        if (x == width)
            continue;
        left = std::min(left, x);
        int last = width - 1;
        // Columns up to right are already covered by earlier rows, so the scan from the right
        // stops there.
        while (last > right && row[last] == 0)
            --last;
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    if (top < 0)
        return {};
    // Device pixels to device-independent ones, rounded outwards so that a
    // pixel partly covered still counts.
    const qreal ratio = image.devicePixelRatio();
    const auto down = [ratio](int pixel) { return static_cast<int>(std::floor(pixel / ratio)); };
    const auto up = [ratio](int pixel) { return static_cast<int>(std::ceil(pixel / ratio)); };
    // At ratio 2, device columns 3 to 6 become floor(3/2)=1 to ceil(7/2)-1=3.
    return QRect(QPoint(down(left), down(top)), QPoint(up(right + 1) - 1, up(bottom + 1) - 1));
}

void FrameOutlines::setWithShapes(bool withShapes) {
    if (withShapes == shapes)
        return;
    shapes = withShapes;
    outlines.clear();
}

const FrameOutline& FrameOutlines::of(int frame, const QImage& image) {
    auto found = outlines.find(frame);
    // The image is read only on a cache miss.
    if (found == outlines.end())
        found = outlines.insert(
            frame, FrameOutline{visibleBounds(image), shapes ? opaqueRegion(image) : QRegion()});
    return *found;
}
