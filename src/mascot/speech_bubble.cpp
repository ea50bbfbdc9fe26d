#include "mascot/speech_bubble.h"

#include "mascot/window_shape.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int canvasMargin = 4;
constexpr int padding = 10;
constexpr int tailLength = 26;
constexpr int tailBaseWidth = 18;
// The tail stops this far short of the head, and is never shorter than
// the shortest length.
constexpr qreal tailGap = 4;
constexpr qreal shortestTail = 14;
constexpr qreal cornerRadius = 12;
constexpr int minimumBoxWidth = 90;
constexpr int widthStep = 16;
constexpr qreal pointSizeStep = 0.5;
// The figure stands in the right part of the canvas; a bubble of its own
// stays left of it as long as the text lets it.
constexpr double figureLeftShare = 0.55;

const QColor bubbleFill(255, 255, 250);
const QColor bubbleOutline(60, 60, 70);
const QColor textColour(20, 20, 25);
const QColor scrollMarkColour(60, 60, 70, 140);

// How far a ray from origin along the unit vector direction runs until it
// meets the ellipse; none when it misses, 0 from inside.
std::optional<qreal> distanceToEllipse(const QPointF& origin, const QPointF& direction,
                                       const QRectF& ellipse) {
    const QPointF centre = ellipse.center();
    const qreal rx = ellipse.width() / 2;
    const qreal ry = ellipse.height() / 2;
    const qreal ox = (origin.x() - centre.x()) / rx;
    const qreal oy = (origin.y() - centre.y()) / ry;
    const qreal dx = direction.x() / rx;
    const qreal dy = direction.y() / ry;
    const qreal a = dx * dx + dy * dy;
    const qreal b = 2 * (ox * dx + oy * dy);
    const qreal c = ox * ox + oy * oy - 1;
    if (c <= 0)
        return 0;
    const qreal discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return std::nullopt;
    const qreal nearer = (-b - std::sqrt(discriminant)) / (2 * a);
    if (nearer < 0)
        return std::nullopt;
    return nearer;
}

} // namespace

QRectF figureHead(const QSize& canvas) {
    // The head of the figure on its 400 x 300 canvas: centre (306, 152),
    // 124 wide and 112 high; the canvas scales it.
    const qreal sx = canvas.width() / 400.0;
    const qreal sy = canvas.height() / 300.0;
    return QRectF(244 * sx, 96 * sy, 124 * sx, 112 * sy);
}

int readingTimeMs(int characters) {
    constexpr int baseMs = 2000;
    constexpr int perCharacterMs = 60;
    constexpr int longestMs = 20000;
    if (characters <= 0)
        return 0;
    return std::min(baseMs + perCharacterMs * characters, longestMs);
}

QString messageRichText(const QString& markup) {
    static const QRegularExpression tags(QStringLiteral("&lt;(/?B|BR)&gt;"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString html = markup.toHtmlEscaped();
    QString result;
    qsizetype from = 0;
    for (auto it = tags.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(html).mid(from, match.capturedStart() - from);
        const QString tag = match.captured(1).toLower();
        result += tag == QLatin1String("br") ? QStringLiteral("<br>")
                                             : QLatin1Char('<') + tag + QLatin1Char('>');
        from = match.capturedEnd();
    }
    result += QStringView(html).mid(from);
    // Line breaks and runs of spaces typed into a message stay as typed.
    return QStringLiteral("<p style=\"white-space: pre-wrap\">") + result + QStringLiteral("</p>");
}

SpeechBubble::SpeechBubble() = default;
SpeechBubble::~SpeechBubble() = default;

void SpeechBubble::setCanvasSize(const QSize& size) {
    if (size == canvas)
        return;
    canvas = size;
    layOut();
}

void SpeechBubble::setDevicePixelRatio(qreal devicePixelRatio) {
    if (devicePixelRatio <= 0 || qFuzzyCompare(devicePixelRatio, ratio))
        return;
    ratio = devicePixelRatio;
    if (image_.isNull())
        return;
    render();
    region_ = opaqueRegion(image_).translated(bounds.topLeft());
}

void SpeechBubble::setText(const QString& text) {
    markup = text;
    layOut();
}

bool SpeechBubble::fits(qreal pointSize, int boxWidth) {
    font.setPointSizeF(pointSize);
    document->setDefaultFont(font);
    document->setTextWidth(boxWidth - 2 * padding);
    const int boxHeight = static_cast<int>(std::ceil(document->size().height())) + 2 * padding;
    const int availableHeight = canvas.height() - 2 * canvasMargin - tailLength;
    box = QRect(canvasMargin, canvasMargin, boxWidth, std::min(boxHeight, availableHeight));
    maxScroll = std::max(0, boxHeight - availableHeight);
    return maxScroll == 0;
}

void SpeechBubble::layOut() {
    scroll = 0;
    maxScroll = 0;
    image_ = QImage();
    region_ = QRegion();
    if (markup.trimmed().isEmpty()) {
        document.reset();
        characters = 0;
        return;
    }
    document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultStyleSheet(QStringLiteral("p { color: %1; }").arg(textColour.name()));
    document->setHtml(messageRichText(markup));
    characters = static_cast<int>(document->toPlainText().trimmed().size());

    const int widestBox = std::max(minimumBoxWidth, canvas.width() - 2 * canvasMargin);
    const int beside = static_cast<int>(canvas.width() * figureLeftShare) - canvasMargin;
    const int besideFigure = std::clamp(beside, minimumBoxWidth, widestBox);

    // A short text gets a box just wide enough for its one line.
    font = QFont();
    font.setPointSizeF(basePointSize);
    document->setDefaultFont(font);
    document->setTextWidth(-1);
    const int oneLine = static_cast<int>(std::ceil(document->idealWidth())) + 2 * padding + 1;
    bool placed = fits(basePointSize, std::clamp(oneLine, minimumBoxWidth, besideFigure));
    for (int width = besideFigure; !placed && width < widestBox; width += widthStep)
        placed = fits(basePointSize, std::min(width + widthStep, widestBox));
    for (qreal size = basePointSize - pointSizeStep; !placed && size >= minimumPointSize;
         size -= pointSizeStep)
        placed = fits(size, widestBox);
    // What does not fit at the smallest readable size scrolls; fits() has
    // left that layout in place.

    // A box beside the figure moves close to the head: its right edge where
    // the room beside the figure ends, its bottom level with the head's top
    // as far as its height allows, so the tail slants down to the head.
    if (box.width() <= besideFigure) {
        const int bottom = static_cast<int>(figureHead(canvas).top());
        box.moveTo(canvasMargin + besideFigure - box.width(),
                   std::max(canvasMargin, bottom - box.height()));
    }
    placeTail();
    bounds = box.united(tail.boundingRect()).adjusted(-1, -1, 1, 1);
    render();
    region_ = opaqueRegion(image_).translated(bounds.topLeft());
}

void SpeechBubble::placeTail() {
    // The tail leaves the box on the side that faces the head: the bottom
    // while the head lies below the box, else the right side. It points at
    // the head's centre and ends just short of the head, inside the canvas.
    const QRectF head = figureHead(canvas);
    const QPointF aim = head.center();
    const int rounding = static_cast<int>(cornerRadius) + tailBaseWidth / 2;
    const bool headBelow = aim.y() > box.bottom();
    const bool headRight = aim.x() > box.right() + tailBaseWidth;
    const bool fromBottom = headBelow || !headRight;
    if (fromBottom) {
        const int x = std::clamp(static_cast<int>(aim.x()), box.left() + rounding,
                                 std::max(box.left() + rounding, box.right() - rounding));
        tailBase = QPoint(x, box.bottom() - 1);
    } else {
        const int y = std::clamp(static_cast<int>(aim.y()), box.top() + rounding,
                                 std::max(box.top() + rounding, box.bottom() - rounding));
        tailBase = QPoint(box.right() - 1, y);
    }
    // A box that covers the head points straight down at the figure.
    QPointF direction(0, 1);
    qreal reach = tailLength;
    if (headBelow || headRight) {
        direction = aim - QPointF(tailBase);
        direction /= std::hypot(direction.x(), direction.y());
        reach =
            std::max(shortestTail,
                     distanceToEllipse(tailBase, direction, head).value_or(tailLength) - tailGap);
    }
    const QRectF inside = QRectF(QPointF(0, 0), QSizeF(canvas)).adjusted(2, 2, -2, -2);
    QPointF tip = QPointF(tailBase) + direction * reach;
    tip.setX(std::clamp(tip.x(), inside.left(), inside.right()));
    tip.setY(std::clamp(tip.y(), inside.top(), inside.bottom()));
    tailEnd = tip.toPoint();

    const int half = tailBaseWidth / 2;
    const QPoint across = fromBottom ? QPoint(half, 0) : QPoint(0, half);
    tail = QPolygon({tailBase - across, tailBase + across, tailEnd});
}

void SpeechBubble::render() {
    image_ = QImage((QSizeF(bounds.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::transparent);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-bounds.topLeft());

    QPainterPath outline;
    outline.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    QPainterPath pointer;
    pointer.addPolygon(tail);
    pointer.closeSubpath();
    painter.setPen(QPen(bubbleOutline, 1.5));
    painter.setBrush(bubbleFill);
    painter.drawPath(outline.united(pointer).simplified());

    const QRect textArea = box.adjusted(padding, padding, -padding, -padding);
    painter.save();
    painter.setClipRect(textArea);
    painter.translate(textArea.left(), textArea.top() - scroll);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, textColour);
    context.clip = QRectF(0, scroll, textArea.width(), textArea.height());
    document->documentLayout()->draw(&painter, context);
    painter.restore();

    if (isScrollable()) {
        // A thin mark at the right edge shows how far the text has scrolled.
        const int track = textArea.height();
        const int total = track + maxScroll;
        const int markHeight = std::max(12, track * track / total);
        const int markTop = textArea.top() + (track - markHeight) * scroll / maxScroll;
        painter.setPen(Qt::NoPen);
        painter.setBrush(scrollMarkColour);
        painter.drawRoundedRect(QRect(box.right() - padding / 2 - 2, markTop, 3, markHeight), 1.5,
                                1.5);
    }
}

bool SpeechBubble::scrollBy(int pixels) {
    const int wanted = std::clamp(scroll + pixels, 0, maxScroll);
    if (wanted == scroll)
        return false;
    scroll = wanted;
    render();
    return true;
}

int SpeechBubble::wheelStep() const {
    return 3 * QFontMetrics(font).lineSpacing();
}
