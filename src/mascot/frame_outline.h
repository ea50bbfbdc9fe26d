#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QRegion>

// What the stage needs of a rendered frame besides its pixels: the
// rectangle its visible pixels lie in (what changing to or from it must
// repaint) and, while the window is cut to the figure, its opaque shape.
// Both are in device-independent pixels.
struct FrameOutline {
    QRect bounds;
    QRegion shape;
};

// The smallest rectangle, in device-independent pixels, holding every pixel
// of image that is not zero (so every one that shows when the image is
// drawn); empty for a wholly transparent image.
// image must be Format_ARGB32_Premultiplied or Format_ARGB32.
QRect visibleBounds(const QImage& image);

// The outlines of the frames of one movie, rendered at one size and pixel
// ratio, by the movie's frame number: a looping segment works out the
// outline of each of its frames once, however often it comes round. Forget
// them (clear) when the movie, the size or the pixel ratio changes.
class FrameOutlines {
public:
    // Whether the outlines hold the opaque shape too; a change forgets them.
    void setWithShapes(bool withShapes);
    // The outline of the movie's frame, which image holds rendered: worked
    // out from image only when the frame has none yet.
    const FrameOutline& of(int frame, const QImage& image);
    void clear() { outlines.clear(); }

private:
    bool shapes = false;
    QHash<int, FrameOutline> outlines;
};
