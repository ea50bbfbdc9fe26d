/*
 * Shows queued messages through the movie player and keeps the window in a corner of the work
 * area. showNextMessage takes the oldest message only when nothing plays and no full-screen
 * program is in front, chooses the animation, then places, prepares and shows the stage before
 * handing the movie its variables. On "animend", sfFlashFSCommand switches to the closing
 * animation, and only when that one ends does it hide the window. isPlaying, isHideable, animation
 * and cornerPosition carry this state between calls.
 */
#include "core/mascot_stage.h"

#include "core/message_queue.h"
#include "core/movie_player.h"

namespace {

constexpr int nameDayCategory = 4;
constexpr int birthdayCategory = 7;

} // namespace

// The right and bottom edges subtract the window size so the whole window fits: with a work area
// at x 0 and 1920 wide, and a 200-wide window, right is 1720. Any position outside 0 to 3 gives
// nullopt.
std::optional<QPoint> stageTopLeft(int position, const QRect& workArea, const QSize& windowSize) {
    const int left = workArea.left();
    const int right = workArea.left() + workArea.width() - windowSize.width();
    const int top = workArea.top();
    const int bottom = workArea.top() + workArea.height() - windowSize.height();
    switch (position) {
    case 0:
        return QPoint(left, top);
    case 1:
        return QPoint(right, top);
    case 2:
        return QPoint(left, bottom);
    case 3:
        return QPoint(right, bottom);
    default:
        return std::nullopt;
    }
}

// Category 4 always plays the name-day animation and category 7 the birthday one; every other
// category keeps the queued animation.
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

void MascotStage::placeStage(int position) {
    const std::optional<QPoint> topLeft =
        stageTopLeft(position, host.workArea(), host.windowSize());
    // An unknown position leaves both the window and the stored corner unchanged.
    if (!topLeft)
        return;
    cornerPosition = position;
    host.moveWindow(*topLeft);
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
    // Reminder, name-day and birthday animations are marked not hideable while they play.
    isHideable = chosen != reminderAnimation && chosen != nameDayAnimation &&
                 chosen != birthdayReminderAnimation;
    placeStage(cornerPosition);
    preparePlayer();
    isPlaying = true;
    animation = chosen;
    host.showWindow();
    player.SetVariable(QStringLiteral("_root.mess"), message.Text);
    player.SetVariable(QStringLiteral("_root.holdEnd"),
                       message.HoldEnd ? QStringLiteral("1") : QStringLiteral("0"));
    player.SetVariable(QStringLiteral("_root.anim"), QString::number(chosen));
}

void MascotStage::sfFlashFSCommand(const QString& command, const QString&) {
    if (command.toLower() != QLatin1StringView("animend"))
        return;
    // Any animend that does not come from the closing animation starts the closing one, and
    // isPlaying stays true so showNextMessage keeps waiting.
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

// Leaves the freshly loaded movie with no message and on the closing animation, with the window
// hidden in the corner already chosen.
void MascotStage::resetAfterMovieLoad() {
    host.hideWindow();
    player.SetVariable(QStringLiteral("_root.mess"), QString());
    player.SetVariable(QStringLiteral("_root.holdEnd"), QStringLiteral("0"));
    player.SetVariable(QStringLiteral("_root.anim"), QString::number(closingAnimation));
    placeStage(cornerPosition);
}
