/*
 * Places the mascot's window and plays queued messages one at a time through the movie player.
 * Placement uses the user's own spot, kept on the screen it overlaps most, or else a corner of the
 * primary screen's work area. showNextMessage takes a message at once but defers showing it
 * through host.later. Each "animend" leads first to the closing animation and then to hiding. The
 * presentation counter lets a closing or movie reload cancel a deferred show.
 */
#include "mascot/mascot_stage.h"

#include "engine/message_queue.h"
#include "mascot/movie_player.h"

#include <algorithm>

namespace {

constexpr int nameDayCategory = 4;
constexpr int birthdayCategory = 7;

} // namespace

QPoint stageTopLeft(StageCorner corner, const QRect& workArea, const QSize& windowSize) {
    const int left = workArea.left();
    // Example: work area 0,0 1920x1040 and window 400x300 give right 1520 and bottom 740.
    const int right = workArea.left() + workArea.width() - windowSize.width();
    const int top = workArea.top();
    const int bottom = workArea.top() + workArea.height() - windowSize.height();
    switch (corner) {
    case StageCorner::TopLeft:
        return QPoint(left, top);
    case StageCorner::TopRight:
        return QPoint(right, top);
    case StageCorner::BottomLeft:
        return QPoint(left, bottom);
    case StageCorner::BottomRight:
        break;
    }
    return QPoint(right, bottom);
}

std::optional<QPoint> keptOnScreen(const QPoint& topLeft, const QSize& windowSize,
                                   const QList<ScreenArea>& screens) {
    const QRect window(topLeft, windowSize);
    const ScreenArea* best = nullptr;
    // Starting at zero means a screen the window misses is never chosen; the strict comparison
    // keeps the earlier screen on ties.
    qint64 bestOverlap = 0;
    for (const ScreenArea& screen : screens) {
        const QRect overlap = screen.geometry.intersected(window);
        // The product is taken in 64 bits so large overlaps cannot overflow int.
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestOverlap) {
            best = &screen;
            bestOverlap = area;
        }
    }
    if (!best)
        return std::nullopt;
    const QRect& work = best->workArea;
    auto keep = [](int start, int length, int areaStart, int areaLength) {
        // The max is applied after the min, so a window wider than the area starts at the area's
        // start. Example: start 1700, length 400, area 0..1920 gives 1520.
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return QPoint(keep(topLeft.x(), windowSize.width(), work.left(), work.width()),
                  keep(topLeft.y(), windowSize.height(), work.top(), work.height()));
}

int animationForCategory(int queuedAnimation, int category) {
    if (category == nameDayCategory)
        return nameDayAnimation;
    if (category == birthdayCategory)
        return birthdayReminderAnimation;
    return queuedAnimation;
}

MascotStage::MascotStage(MoviePlayer& moviePlayer, MessageQueue& messageQueue, StageHost& stageHost)
    : player(moviePlayer)
    , queue(messageQueue)
    , host(stageHost) {}

void MascotStage::placeStage(StageCorner corner) {
    stageCorner = corner;
    custom.reset();
    placeAgain();
}

void MascotStage::placeStageAt(const QPoint& topLeft) {
    // A place on no screen is stored unchanged, so placeAgain uses the corner until a screen
    // covers it again.
    custom = keptOnScreen(topLeft, host.windowSize(), host.screens()).value_or(topLeft);
    placeAgain();
}

void MascotStage::placeAgain() {
    const QList<ScreenArea> screens = host.screens();
    // With no screens the window stays where it is.
    if (screens.isEmpty())
        return;
    const QSize size = host.windowSize();
    std::optional<QPoint> place;
    if (custom)
        place = keptOnScreen(*custom, size, screens);
    host.moveWindow(place ? *place : stageTopLeft(stageCorner, screens.first().workArea, size));
}

void MascotStage::preparePlayer() {
    player.SAlign(QStringLiteral("middle"));
    player.AllowScriptAccess(QStringLiteral("sameDomain"));
    player.Quality2(QStringLiteral("high"));
    player.BGColor(QStringLiteral("#010203"));
    player.WMode(QStringLiteral("transparent"));
}

void MascotStage::showNextMessage() {
    if (queue.isEmpty() || isPlaying || host.isFullScreenProgramInFront())
        return;
    const TFlashEvent message = *queue.takeOldest();
    const int chosen = animationForCategory(message.Animation, message.Category);
    isHideable = chosen != reminderAnimation && chosen != nameDayAnimation &&
                 chosen != birthdayReminderAnimation;
    isPlaying = true;
    animation = chosen;
    // The counter value captured here no longer matches if animend or resetAfterMovieLoad ran in
    // between, and then the deferred show does nothing.
    host.later([this, taken = ++presentation, message, chosen] {
        if (taken != presentation)
            return;
        placeAgain();
        preparePlayer();
        host.showWindow();
        player.SetVariable(QStringLiteral("_root.mess"), message.Text);
        player.SetVariable(QStringLiteral("_root.holdEnd"),
                           message.HoldEnd ? QStringLiteral("1") : QStringLiteral("0"));
        player.SetVariable(QStringLiteral("_root.anim"), QString::number(chosen));
    });
}

void MascotStage::sfFlashFSCommand(const QString& command, const QString&) {
    if (command.toLower() != QLatin1StringView("animend"))
        return;
    // Bumping the counter drops any show still waiting in host.later.
    ++presentation;
    // The first animend starts the closing animation and keeps the stage playing; only the
    // closing's own animend hides the window.
    if (animation != closingAnimation) {
        player.SetVariable(QStringLiteral("_root.anim"), QString::number(closingAnimation));
        isPlaying = true;
        isHideable = false;
        animation = closingAnimation;
        return;
    }
    isPlaying = false;
    isHideable = true;
    host.hideWindow();
}

void MascotStage::resetAfterMovieLoad() {
    // Cancels any pending show before the closing pose is set.
    ++presentation;
    host.hideWindow();
    player.SetVariable(QStringLiteral("_root.mess"), QString());
    player.SetVariable(QStringLiteral("_root.holdEnd"), QStringLiteral("0"));
    player.SetVariable(QStringLiteral("_root.anim"), QString::number(closingAnimation));
    placeAgain();
}
