#include "mascot/lottie_player.h"

#include "mascot/window_shape.h"
#include "platform/trace.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include <rlottie.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Frames are painted at most this often; Lottie documents often run at 60
// frames a second, which would double the cost of playing for little gain.
constexpr double maxPaintRate = 30;

// The compressed frames a looping segment keeps: a few megabytes hold a
// round of several seconds even at twice the pixel density.
constexpr qsizetype loopFramesBudget = 16 * 1024 * 1024;

const QString animVariable = QStringLiteral("_root.anim");
const QString messVariable = QStringLiteral("_root.mess");
const QString holdEndVariable = QStringLiteral("_root.holdEnd");
const QString talkMarker = QStringLiteral("talk");
const QString holdMarker = QStringLiteral("hold");
const QString animEndCommand = QStringLiteral("animend");

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One trace line per call: its words, without trailing blanks when the
// last value is empty.
void traceCall(QStringList words) {
    if (!traceEnabled())
        return;
    QString line = words.join(QLatin1Char(' '));
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    traceLine(line);
}

} // namespace

LottiePlayer::LottiePlayer(QString pristinePath, QWidget* parent)
    : QWidget(parent)
    , pristineMoviePath(std::move(pristinePath))
    , loopFrames(loopFramesBudget)
    , readingTime(readingTimeMs)
    , compositingProbe(compositingManagerRunning) {
    // Translucency is a property of the native window, chosen when it is
    // created: ask for it while the top-level window does not exist yet.
    if (!window()->testAttribute(Qt::WA_WState_Created))
        window()->setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    frameTimer.setTimerType(Qt::PreciseTimer);
    phaseTimer.setSingleShot(true);
    connect(&frameTimer, &QTimer::timeout, this, &LottiePlayer::frameTick);
    connect(&phaseTimer, &QTimer::timeout, this, &LottiePlayer::phaseTimeout);
}

LottiePlayer::~LottiePlayer() = default;

void LottiePlayer::setReadingTime(std::function<int(int characters)> rule) {
    readingTime = std::move(rule);
}

void LottiePlayer::setCompositingProbe(std::function<bool()> probe) {
    compositingProbe = std::move(probe);
    checkCompositing();
}

void LottiePlayer::setPlayerProperty(const QString& name, const QString& value) {
    // Alignment, quality, background colour and window mode have no meaning
    // here: the movie is always centred, antialiased and really transparent.
    traceCall({name, value});
}

void LottiePlayer::Movie(const QString& path) {
    traceCall({QStringLiteral("Movie"), path});
    reset();
    marker = nullptr;
    if (loadDocument(path))
        return;
    if (QFileInfo(pristineMoviePath) != QFileInfo(path))
        loadDocument(pristineMoviePath);
    // Reported once the player is in a settled state again: the message
    // dialog runs an event loop of its own.
    if (QFileInfo::exists(path))
        reportMovieLoadFailure(path);
}

bool LottiePlayer::loadDocument(const QString& path) {
    animation.reset();
    document.reset();
    outlines.clear();
    loopFrames.clear();
    MovieDocumentResult result = readMovieDocument(path);
    if (!result.document)
        return false;
    // The renderer's own cache is keyed by name and would hand back an old
    // document for a changed file; the document is cached here instead.
    auto loaded = rlottie::Animation::loadFromData(
        std::string(result.document->json.constData(),
                    static_cast<size_t>(result.document->json.size())),
        QFileInfo(path).absoluteFilePath().toStdString(), std::string(), false);
    if (!loaded)
        return false;
    document = std::move(result.document);
    document->json.clear();
    animation = std::move(loaded);
    return true;
}

void LottiePlayer::SetVariable(const QString& name, const QString& value) {
    traceCall({QStringLiteral("SetVariable"), name, value});
    if (sameName(name, messVariable))
        message = value;
    else if (sameName(name, holdEndVariable))
        holdEnd = value.trimmed() == QLatin1String("1");
    else if (sameName(name, animVariable))
        play(value.trimmed());
}

void LottiePlayer::Stop() {
    traceCall({QStringLiteral("Stop")});
    reset();
}

void LottiePlayer::reset() {
    phase_ = Phase::Idle;
    frameTimer.stop();
    phaseTimer.stop();
    clearFrame();
    bubble_.clear();
    updateMask();
    update();
}

void LottiePlayer::play(const QString& animationNumber) {
    bool isNumber = false;
    const int number = animationNumber.toInt(&isNumber);
    const QString name = isNumber ? QString::number(number) : animationNumber;
    const MovieMarker* chosen = nullptr;
    if (document) {
        chosen = document->marker(name);
        if (!chosen)
            chosen = document->marker(talkMarker);
    }
    heldMessage = std::exchange(holdEnd, false);
    bubble_.setCanvasSize(size());
    bubble_.setDevicePixelRatio(devicePixelRatioF());
    bubble_.setText(std::exchange(message, QString()));
    checkCompositing();
    phase_ = Phase::Playing;
    startSegment(chosen, false);
    // The bubble has changed with the message.
    update();
}

void LottiePlayer::startSegment(const MovieMarker* segment, bool loop) {
    marker = segment;
    looping = loop;
    // Outlines and frames are kept for one segment only.
    outlines.clear();
    loopFrames.clear();
    segmentClock.restart();
    phaseTimer.stop();
    if (marker && marker->frameCount > 0)
        showFrame(0);
    // Without a document or with an empty marker the message still shows:
    // the animation simply ends at once.
    if (!loop) {
        const int frames = marker ? marker->frameCount : 0;
        const double durationMs = document ? frames * 1000.0 / document->frameRate : 0;
        phaseTimer.start(static_cast<int>(std::lround(durationMs)));
    }
    updateFrameTimer();
    updateMask();
}

void LottiePlayer::phaseTimeout() {
    if (phase_ == Phase::Playing)
        segmentEnded();
    else if (phase_ == Phase::Reading)
        finish();
}

void LottiePlayer::segmentEnded() {
    if (marker && marker->frameCount > 0)
        showFrame(marker->frameCount - 1);
    if (heldMessage) {
        phase_ = Phase::Holding;
        if (const MovieMarker* hold = document ? document->marker(holdMarker) : nullptr;
            hold && hold->frameCount > 0) {
            startSegment(hold, true);
            return;
        }
        frameTimer.stop();
        return;
    }
    phase_ = Phase::Reading;
    frameTimer.stop();
    phaseTimer.start(std::max(0, readingTime(bubble_.characterCount())));
}

void LottiePlayer::finish() {
    phase_ = Phase::Idle;
    frameTimer.stop();
    phaseTimer.stop();
    traceCall({QStringLiteral("FSCommand"), animEndCommand});
    // The handler may start the next animation at once; nothing of this one
    // is touched after it.
    raiseFSCommand(animEndCommand, QString());
}

int LottiePlayer::frameIndexNow() const {
    if (!marker || marker->frameCount <= 0 || !document)
        return -1;
    const auto index = static_cast<qint64>(segmentClock.elapsed() * document->frameRate / 1000.0);
    if (looping)
        return static_cast<int>(index % marker->frameCount);
    return static_cast<int>(std::min<qint64>(index, marker->frameCount - 1));
}

void LottiePlayer::frameTick() {
    const int index = frameIndexNow();
    if (index >= 0 && index != shownFrame)
        showFrame(index);
    // A segment that has reached its last frame waits for its end without
    // painting.
    if (!looping && marker && index == marker->frameCount - 1)
        frameTimer.stop();
}

void LottiePlayer::showFrame(int index) {
    // A frame already on screen is neither rendered nor painted again.
    if (marker && marker->startFrame + index == renderedFrame && frameFitsWindow()) {
        shownFrame = index;
        return;
    }
    const QRect previous = frameBounds;
    if (!renderFrame(index))
        return;
    updateMask();
    // Only where the previous figure was and the new one is; a pixel more
    // on each side for pixel ratios that do not map to whole pixels.
    update(previous.united(frameBounds).adjusted(-1, -1, 1, 1));
}

bool LottiePlayer::frameFitsWindow() const {
    const qreal ratio = devicePixelRatioF();
    return frameImage.size() == (QSizeF(size()) * ratio).toSize() &&
           qFuzzyCompare(frameImage.devicePixelRatio(), ratio);
}

bool LottiePlayer::renderFrame(int index) {
    if (!animation || !marker || size().isEmpty())
        return false;
    // The movie is rendered at the screen's own pixel density rather than
    // scaled up from the window's device-independent size. A hidden widget
    // gets its resize event only when it is shown.
    if (!frameFitsWindow()) {
        const qreal ratio = devicePixelRatioF();
        frameImage = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        frameImage.setDevicePixelRatio(ratio);
        outlines.clear();
        loopFrames.clear();
    }
    const int movieFrame = marker->startFrame + index;
    const bool restored = looping && loopFrames.restore(movieFrame, frameImage, frameBounds);
    if (!restored) {
        // rlottie clears the surface itself before it draws.
        rlottie::Surface surface(reinterpret_cast<uint32_t*>(frameImage.bits()),
                                 static_cast<size_t>(frameImage.width()),
                                 static_cast<size_t>(frameImage.height()),
                                 static_cast<size_t>(frameImage.bytesPerLine()));
        animation->renderSync(static_cast<size_t>(movieFrame), surface);
    }
    shownFrame = index;
    renderedFrame = movieFrame;
    const FrameOutline& outline = outlines.of(movieFrame, frameImage);
    frameBounds = outline.bounds;
    frameRegion = outline.shape;
    if (looping && !restored)
        loopFrames.keep(movieFrame, frameImage, frameBounds);
    return true;
}

void LottiePlayer::clearFrame() {
    loopFrames.clear();
    shownFrame = -1;
    renderedFrame = -1;
    frameBounds = QRect();
    frameRegion = QRegion();
    if (!frameImage.isNull())
        frameImage.fill(Qt::transparent);
}

void LottiePlayer::updateFrameTimer() {
    const bool moving = (phase_ == Phase::Playing || phase_ == Phase::Holding) && marker &&
                        marker->frameCount > 1 && document && isVisible();
    if (!moving) {
        frameTimer.stop();
        return;
    }
    const double rate = std::min(document->frameRate, maxPaintRate);
    frameTimer.start(static_cast<int>(std::lround(1000.0 / rate)));
}

bool LottiePlayer::hostIsTranslucent() const {
    // A window created before translucency was asked for has no alpha
    // channel; it can only be shaped.
    const QWidget* host = window();
    if (const QWindow* native = host->windowHandle(); native && native->handle())
        return native->format().hasAlpha();
    return host->testAttribute(Qt::WA_TranslucentBackground);
}

void LottiePlayer::checkCompositing() {
    const bool wantMask = !(compositingProbe && compositingProbe() && hostIsTranslucent());
    if (wantMask == masked)
        return;
    masked = wantMask;
    outlines.setWithShapes(masked);
    frameRegion = renderedFrame >= 0 ? outlines.of(renderedFrame, frameImage).shape : QRegion();
    updateMask();
}

void LottiePlayer::updateMask() {
    QRegion shape;
    if (masked) {
        shape = frameRegion.united(bubble_.region());
        // An empty mask would mean "no mask" and show the whole window: a
        // shape outside the window hides it instead.
        shape = shape.isEmpty() ? QRegion(-1, -1, 1, 1)
                                : shape.translated(mapTo(window(), QPoint(0, 0)));
    }
    if (shape == appliedShape)
        return;
    appliedShape = shape;
    applyWindowShape();
}

void LottiePlayer::applyWindowShape() {
    // The shape goes to the native window rather than to the widget: a
    // widget's mask also clips its painting, and painting clipped to an
    // outline of many rectangles goes through Qt's span painter, which hands
    // every frame to worker threads. The native window exists once the
    // stage has been shown; a shape set before is applied then.
    if (QWindow* handle = window()->windowHandle())
        handle->setMask(appliedShape);
}

bool LottiePlayer::hits(const QPoint& point) const {
    if (bubble_.contains(point))
        return true;
    return shownFrame >= 0 && isOpaqueAt(frameImage, point);
}

void LottiePlayer::paintEvent(QPaintEvent*) {
    // A window moved to a screen of another pixel density draws its frame
    // and bubble again at that density.
    const qreal ratio = devicePixelRatioF();
    if (shownFrame >= 0 && !qFuzzyCompare(frameImage.devicePixelRatio(), ratio))
        renderFrame(shownFrame);
    bubble_.setDevicePixelRatio(ratio);
    QPainter painter(this);
    if (shownFrame >= 0)
        painter.drawImage(0, 0, frameImage);
    if (!bubble_.isEmpty())
        painter.drawImage(bubble_.boundingRect().topLeft(), bubble_.image());
}

void LottiePlayer::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!hits(point)) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton) {
        emit contextMenuRequested(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        pressedAt = event->globalPosition().toPoint();
        windowAtPress = window()->pos();
        dragging = false;
    }
    event->accept();
}

void LottiePlayer::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - *pressedAt;
    if (dragging || moved.manhattanLength() >= QApplication::startDragDistance()) {
        dragging = true;
        window()->move(windowAtPress + moved);
    }
    event->accept();
}

void LottiePlayer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt) {
        event->ignore();
        return;
    }
    pressedAt.reset();
    event->accept();
    if (std::exchange(dragging, false)) {
        emit movedByUser();
        return;
    }
    // Only a click without movement releases a held message.
    if (phase_ == Phase::Holding)
        finish();
}

void LottiePlayer::wheelEvent(QWheelEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!bubble_.isScrollable() || !bubble_.contains(point)) {
        event->ignore();
        return;
    }
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (bubble_.scrollBy(-notches * bubble_.wheelStep()))
        update(bubble_.boundingRect());
    event->accept();
}

void LottiePlayer::showEvent(QShowEvent*) {
    applyWindowShape();
    checkCompositing();
    if (phase_ != Phase::Idle && marker && marker->frameCount > 0) {
        const int index = phase_ == Phase::Reading || (phase_ == Phase::Holding && !looping)
                              ? marker->frameCount - 1
                              : frameIndexNow();
        showFrame(index);
    }
    updateFrameTimer();
}

void LottiePlayer::hideEvent(QHideEvent*) {
    frameTimer.stop();
    // The next showing starts from a clean canvas, not from what was on
    // screen when the window went away. A hidden player keeps neither the
    // canvas nor the outlines of its segment: showing it renders them again.
    clearFrame();
    frameImage = QImage();
    outlines.clear();
    if (phase_ == Phase::Idle)
        bubble_.clear();
    updateMask();
}

void LottiePlayer::resizeEvent(QResizeEvent*) {
    bubble_.setCanvasSize(size());
    const int index = shownFrame;
    clearFrame();
    if (index >= 0)
        showFrame(index);
    updateMask();
}
