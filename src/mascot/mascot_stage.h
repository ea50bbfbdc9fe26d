#pragma once

#include "platform/screen_info.h"
#include "settings/stage_corner.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class MessageQueue;
class MoviePlayer;

// The window the mascot plays in, as the stage needs it. The program's stage
// window implements it; tests use a fake.
class StageHost {
public:
    virtual ~StageHost() = default;
    // The screens of the desktop, the primary screen first.
    virtual QList<ScreenArea> screens() const = 0;
    virtual QSize windowSize() const = 0;
    virtual void moveWindow(const QPoint& topLeft) = 0;
    virtual void showWindow() = 0;
    // Runs step once the work at hand (the engine's tick) is done.
    virtual void later(std::function<void()> step) = 0;
    virtual void hideWindow() = 0;
    // True while a full-screen program other than ours is in front.
    virtual bool isFullScreenProgramInFront() const = 0;
};

// The animation numbers the stage itself chooses.
inline constexpr int closingAnimation = 0;
inline constexpr int reminderAnimation = 70;
inline constexpr int nameDayAnimation = 71;
inline constexpr int birthdayReminderAnimation = 72;

// The top left corner of the stage window in a corner of the work area.
QPoint stageTopLeft(StageCorner corner, const QRect& workArea, const QSize& windowSize);

// Where a stage window put at topLeft is kept: wholly inside the work area
// of the screen it overlaps most (its top left corner first when the work
// area is smaller than the window). Nothing when it overlaps no screen.
std::optional<QPoint> keptOnScreen(const QPoint& topLeft, const QSize& windowSize,
                                   const QList<ScreenArea>& screens);

// The animation actually played for a message: name days and birthdays have
// their own, whatever was queued.
int animationForCategory(int queuedAnimation, int category);

// The mascot stage: plays one queued message at a time through the movie
// player and closes it when the movie says the animation has ended.
class MascotStage {
public:
    MascotStage(MoviePlayer& player, MessageQueue& queue, StageHost& host);

    bool playing() const { return isPlaying; }
    bool hideable() const { return isHideable; }
    int currentAnimation() const { return animation; }
    StageCorner corner() const { return stageCorner; }
    // The place of the user's own (the window's top left corner), if any.
    std::optional<QPoint> customPlace() const { return custom; }

    // Place stage: moves the window to a corner of the primary screen's
    // work area; a place of the user's own is given up.
    void placeStage(StageCorner corner);
    // Moves the window to a place of the user's own, kept on the screen it
    // overlaps most. While that place lies on no screen (a monitor was
    // removed) the window plays in the corner instead.
    void placeStageAt(const QPoint& topLeft);
    // Moves the window where it belongs now, after the screens changed.
    void placeAgain();
    // Sets the player's presentation properties.
    void preparePlayer();
    // Plays the oldest queued message unless something plays or a full-screen
    // program is in front. The message is taken at once; the window shows
    // and the movie starts later (see StageHost::later), since laying out
    // the bubble and rendering the first frame take longer than a tick
    // should.
    void showNextMessage();
    // The movie's command handler; "animend" closes, then hides.
    void sfFlashFSCommand(const QString& command, const QString& args);
    // After a movie load the window is hidden and the closing pose set,
    // without changing the stage's state.
    void resetAfterMovieLoad();

private:
    MoviePlayer& player;
    MessageQueue& queue;
    StageHost& host;
    bool isPlaying = false;
    bool isHideable = true;
    int animation = closingAnimation;
    // Counts the messages taken and the closings; a message shows only if
    // nothing has closed the stage since it was taken.
    quint64 presentation = 0;
    StageCorner stageCorner = defaultStageCorner;
    std::optional<QPoint> custom;
};
