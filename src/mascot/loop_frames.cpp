/*
 * Keeps a frame as an LZ4-compressed copy of the image pixels inside its bounds, within a byte
 * budget. restore first clears the area of the frame now shown, then copies the kept pixels back.
 * The scratch buffer is reused by both calls, and clear releases everything.
 */
#include "mascot/loop_frames.h"

#include <lz4.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int bytesPerPixel = 4;

// The image pixels that device-independent rect covers, rounded outwards.
QRect imagePixels(const QRect& rect, const QImage& image) {
    if (rect.isEmpty())
        return {};
    const qreal ratio = image.devicePixelRatio();
    const QPoint topLeft(static_cast<int>(std::floor(rect.left() * ratio)),
                         static_cast<int>(std::floor(rect.top() * ratio)));
    // Example at ratio 1.5 with left 1 and right 3: the span is floor(1.5)=1 to ceil(4×1.5)-1=5,
    // then clipped to the image.
    const QPoint end(static_cast<int>(std::ceil((rect.right() + 1) * ratio)),
                     static_cast<int>(std::ceil((rect.bottom() + 1) * ratio)));
    return QRect(topLeft, end - QPoint(1, 1)).intersected(image.rect());
}

} // namespace

LoopFrames::LoopFrames(qsizetype budgetBytes)
    : budget(budgetBytes) {}

void LoopFrames::keep(int frame, const QImage& image, const QRect& bounds) {
    // Only 32-bit images are kept, and a frame already kept is not packed again.
    if (frames.contains(frame) || image.depth() != 8 * bytesPerPixel)
        return;
    const QRect pixels = imagePixels(bounds, image);
    const qsizetype rowBytes = qsizetype(pixels.width()) * bytesPerPixel;
    scratch.resize(rowBytes * pixels.height());
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(scratch.data() + y * rowBytes,
                    image.constScanLine(pixels.top() + y) + pixels.left() * bytesPerPixel,
                    static_cast<size_t>(rowBytes));
    const int rawSize = static_cast<int>(scratch.size());
    QByteArray data(LZ4_compressBound(rawSize), Qt::Uninitialized);
    const int packed = LZ4_compress_default(scratch.constData(), data.data(), rawSize,
                                            static_cast<int>(data.size()));
    // A frame that fails to pack or would overrun the budget is dropped, so used never exceeds
    // budget; a smaller later frame may still fit.
    if (packed <= 0 || used + packed > budget)
        return;
    data.truncate(packed);
    // Frees the spare room of the bound-sized buffer.
    data.squeeze();
    used += packed;
    frames.insert(frame, Kept{pixels, std::move(data)});
}

bool LoopFrames::restore(int frame, QImage& image, const QRect& shownBounds) {
    const auto found = frames.constFind(frame);
    if (found == frames.constEnd())
        return false;
    const QRect& pixels = found->pixels;
    const qsizetype rowBytes = qsizetype(pixels.width()) * bytesPerPixel;
    scratch.resize(rowBytes * pixels.height());
    // Anything but exactly the crop's size fails before image is touched.
    if (LZ4_decompress_safe(found->data.constData(), scratch.data(),
                            static_cast<int>(found->data.size()),
                            static_cast<int>(scratch.size())) != scratch.size())
        return false;
    // Outside its crop the kept frame is zero, so the shown figure is wiped first; copying
    // afterwards lets the kept pixels win where the two overlap.
    const QRect shown = imagePixels(shownBounds, image);
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        std::memset(image.scanLine(y) + shown.left() * bytesPerPixel, 0,
                    static_cast<size_t>(shown.width()) * bytesPerPixel);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(image.scanLine(pixels.top() + y) + pixels.left() * bytesPerPixel,
                    scratch.constData() + y * rowBytes, static_cast<size_t>(rowBytes));
    return true;
}

void LoopFrames::clear() {
    frames.clear();
    // Assigning an empty array releases the buffer's memory.
    scratch = QByteArray();
    used = 0;
}
