#pragma once

#include "mascot/frame_outline.h"
#include "mascot/loop_frames.h"
#include "mascot/movie_document.h"
#include "mascot/movie_player.h"
#include "mascot/speech_bubble.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace rlottie {
class Animation;
}

// The mascot's movie player: plays one Lottie document with rlottie and
// shows the message in a speech bubble.
//
// Setting "_root.anim" to n plays the document's marker "n" once (a number
// without a marker plays "talk") with the text of "_root.mess" in the
// bubble. Then, with "_root.holdEnd" "1", the last pose and the bubble stay
// (the marker "hold", when the document has one, loops meanwhile) until the
// user left-clicks the figure or the bubble; with "0" they stay for a
// reading time that grows with the text. Then "animend" is raised. A
// click (press and release without moving) releases a held message; the
// left button held down and moved drags the window instead. Each
// "_root.anim" uses up the message: the next animation shows no bubble and
// does not hold unless the two variables are set again.
//
// Frames and the bubble are drawn at the device pixel ratio of the screen
// the window is on, so they are as sharp as the screen allows.
//
// The widget renders only while something moves and it is visible; a
// hidden or idle player costs nothing, and a hidden one holds no canvas: it
// renders again when shown. A frame already on screen is not
// rendered again, a looping segment is rendered in its first round only, and a new frame repaints
// only the part of the window its figure and the previous one cover; the bubble is repainted with a
// new message or when it scrolls. It draws with real transparency; its top-level window is made
// translucent when the player is created (before that window exists: create the player before
// anything asks for the window's id) and, when no compositing manager runs or the window was
// created opaque, is cut to the opaque pixels of the figure and the bubble.
class LottiePlayer final : public QWidget, public MoviePlayer {
    Q_OBJECT

public:
    enum class Phase {
        Idle,    // nothing chosen, or "animend" raised
        Playing, // the chosen animation runs
        Holding, // held message: waits for the user's click
        Reading, // the reading time of the message runs
    };

    // pristineMoviePath plays whenever a movie given to Movie() is unreadable.
    explicit LottiePlayer(QString pristineMoviePath, QWidget* parent = nullptr);
    ~LottiePlayer() override;

    // A movie that exists but is not a readable, valid document is reported
    // ("LoadSWFFile") and the pristine movie plays instead. A missing movie
    // falls back to the pristine one silently: restoring and reporting a
    // missing file is the caller's part (ensureMovieFile).
    void Movie(const QString& path) override;
    void SetVariable(const QString& name, const QString& value) override;
    void Stop() override;

    Phase phase() const { return phase_; }
    bool hasMovie() const { return animation != nullptr; }
    // The marker now playing (or last played), empty when there is none.
    QString currentMarker() const { return marker ? marker->name : QString(); }
    bool isRendering() const { return frameTimer.isActive(); }
    bool isMasked() const { return masked; }
    // The shape given to the window (empty: the whole window).
    const QRegion& windowShape() const { return appliedShape; }
    const SpeechBubble& bubble() const { return bubble_; }
    // The current frame as it is on screen (without the bubble), at the
    // screen's device pixel ratio.
    const QImage& frame() const { return frameImage; }
    // Whether point (device-independent) hits the figure or the bubble.
    bool hits(const QPoint& point) const;

    // The reading time of a message of so many characters (default
    // readingTimeMs) and the compositing check (default
    // compositingManagerRunning); tests replace both.
    void setReadingTime(std::function<int(int characters)> rule);
    void setCompositingProbe(std::function<bool()> probe);

signals:
    // A right click on the figure or the bubble: the menu belongs there.
    void contextMenuRequested(const QPoint& globalPos);
    // The user has dragged the window to another place with the left button.
    void movedByUser();

protected:
    void setPlayerProperty(const QString& name, const QString& value) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool loadDocument(const QString& path);
    void reset();
    void play(const QString& animationNumber);
    void startSegment(const MovieMarker* segment, bool loop);
    void segmentEnded();
    void finish();
    void phaseTimeout();
    void frameTick();
    int frameIndexNow() const;
    void showFrame(int index);
    bool frameFitsWindow() const;
    bool renderFrame(int index);
    void clearFrame();
    void updateFrameTimer();
    bool hostIsTranslucent() const;
    void checkCompositing();
    void updateMask();
    void applyWindowShape();

    QString pristineMoviePath;
    std::optional<MovieDocument> document;
    std::unique_ptr<rlottie::Animation> animation;

    QString message;
    bool holdEnd = false;
    bool heldMessage = false;

    Phase phase_ = Phase::Idle;
    const MovieMarker* marker = nullptr;
    bool looping = false;
    int shownFrame = -1;
    // The movie's frame number that frameImage holds, -1 when none.
    int renderedFrame = -1;
    QElapsedTimer segmentClock;
    QTimer frameTimer;
    QTimer phaseTimer;

    QImage frameImage;
    QRect frameBounds;
    QRegion frameRegion;
    FrameOutlines outlines;
    LoopFrames loopFrames;
    SpeechBubble bubble_;

    // A left press on the figure or the bubble: where it was, and where the
    // window was then; dragging once it has moved far enough.
    std::optional<QPoint> pressedAt;
    QPoint windowAtPress;
    bool dragging = false;

    std::function<int(int)> readingTime;
    std::function<bool()> compositingProbe;
    bool masked = false;
    QRegion appliedShape;
};
