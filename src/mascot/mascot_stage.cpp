#include "mascot/mascot_stage.h"

#include "engine/message_queue.h"
#include "mascot/movie_player.h"

namespace {

constexpr int nameDayCategory = 4;
constexpr int birthdayCategory = 7;

} // namespace

QPoint stageTopLeft(StageCorner corner, const QRect& workArea, const QSize& windowSize) {
    const int left = workArea.left();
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
    host.moveWindow(stageTopLeft(corner, host.workArea(), host.windowSize()));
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
    placeStage(stageCorner);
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
    host.hideWindow();
    player.SetVariable(QStringLiteral("_root.mess"), QString());
    player.SetVariable(QStringLiteral("_root.holdEnd"), QStringLiteral("0"));
    player.SetVariable(QStringLiteral("_root.anim"), QString::number(closingAnimation));
    placeStage(stageCorner);
}
