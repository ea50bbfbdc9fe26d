#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>

#include <memory>

class QTextDocument;

// Where the movie's figure holds its head in its rest pose (every animation
// starts and ends on it), as an ellipse on a canvas of the given size.
QRectF figureHead(const QSize& canvas);

// How long a message stays readable after its animation has ended: longer
// for longer texts, within bounds; no text, no wait.
int readingTimeMs(int characters);

// The message markup "<B>", "</B>", "<BR>" (in any letter case) as rich
// text; everything else in the message is shown literally.
QString messageRichText(const QString& markup);

// The mascot's speech bubble: a rounded box left of the figure, near its
// head, growing from the top left of the canvas as the text needs, with a
// tail pointing at the figure's head; the figure stands in the right part of
// the canvas (see figureHead). The layout is made once per message: the box grows as far as
// the canvas allows, then the font shrinks down to a readable minimum, and what still does not fit
// scrolls. The rendered bubble is kept as an image, so playing the movie only has to draw it.
class SpeechBubble {
public:
    static constexpr qreal basePointSize = 11;
    static constexpr qreal minimumPointSize = 8;

    SpeechBubble();
    ~SpeechBubble();
    SpeechBubble(const SpeechBubble&) = delete;
    SpeechBubble& operator=(const SpeechBubble&) = delete;

    void setCanvasSize(const QSize& size);
    // The device pixel ratio the bubble is drawn at, so that it is as sharp
    // as the screen allows; the layout stays in device-independent pixels.
    void setDevicePixelRatio(qreal ratio);
    qreal devicePixelRatio() const { return ratio; }
    // Lays out the message given in the message markup; an empty or blank
    // text removes the bubble.
    void setText(const QString& markup);
    void clear() { setText({}); }

    bool isEmpty() const { return image_.isNull(); }
    // The number of characters the reader sees (markup not counted).
    int characterCount() const { return characters; }
    qreal pointSize() const { return font.pointSizeF(); }
    // The box holding the text, without the tail, in canvas coordinates.
    QRect boxRect() const { return box; }
    // Where the tail starts on the box's edge and where its tip ends.
    QPoint tailBaseCentre() const { return tailBase; }
    QPoint tailTip() const { return tailEnd; }
    // Where image() goes on the canvas, and its opaque part there.
    QRect boundingRect() const { return bounds; }
    const QImage& image() const { return image_; }
    const QRegion& region() const { return region_; }
    bool contains(const QPoint& point) const { return region_.contains(point); }

    bool isScrollable() const { return maxScroll > 0; }
    int scrollOffset() const { return scroll; }
    // Scrolls the text by pixels (positive: further down); answers whether
    // anything moved.
    bool scrollBy(int pixels);
    // The distance one notch of the mouse wheel scrolls.
    int wheelStep() const;

private:
    bool fits(qreal pointSize, int boxWidth);
    void layOut();
    void placeTail();
    void render();

    QSize canvas{400, 300};
    qreal ratio = 1;
    QString markup;
    std::unique_ptr<QTextDocument> document;
    QFont font;
    int characters = 0;
    QRect box;
    QRect bounds;
    QPolygon tail;
    QPoint tailBase;
    QPoint tailEnd;
    int scroll = 0;
    int maxScroll = 0;
    QImage image_;
    QRegion region_;
};
