#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRect>

// The frames of a looping segment, kept after their first round so that
// the following rounds unpack them instead of rendering them again. A frame
// is kept as the pixels inside its visible bounds only, losslessly
// compressed with LZ4, which unpacks a frame in a fraction of the time
// rendering it takes: the rest of a frame is wholly transparent.
class LoopFrames {
public:
    // At most budgetBytes of compressed frames are kept; frames beyond are
    // rendered every round.
    explicit LoopFrames(qsizetype budgetBytes);

    // Keeps the movie's frame that image holds, whose pixels that are not
    // zero lie within bounds (device-independent pixels, see visibleBounds).
    void keep(int frame, const QImage& image, const QRect& bounds);
    // Puts the kept frame into image, which holds a frame of the same size
    // and pixel ratio whose pixels that are not zero lie within shownBounds.
    // Answers false, leaving image alone, when the frame is not kept.
    bool restore(int frame, QImage& image, const QRect& shownBounds);
    void clear();
    qsizetype bytes() const { return used; }

private:
    struct Kept {
        QRect pixels; // in image pixels
        QByteArray data;
    };
    qsizetype budget;
    qsizetype used = 0;
    QHash<int, Kept> frames;
    // One frame's pixels while they are packed or unpacked.
    QByteArray scratch;
};
