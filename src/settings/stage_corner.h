#pragma once

#include <QPoint>

#include <optional>

class SettingsFile;

// The corner of the work area the mascot plays in. The settings file keeps it
// as POSITION/Position, the number of the corner.
enum class StageCorner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

inline constexpr StageCorner defaultStageCorner = StageCorner::BottomRight;

// The corner a stored number names; nothing for a number outside 0-3, which
// leaves the mascot where it is.
std::optional<StageCorner> stageCornerFromSetting(int stored);
// The number the settings file keeps for a corner.
int stageCornerSetting(StageCorner corner);

// A place of the user's own, where the mascot was dragged (the top left
// corner of its window), kept beside the corner as POSITION/Custom (1 while
// there is one), POSITION/Left and POSITION/Top. Nothing when there is none
// or the stored numbers are not numbers.
std::optional<QPoint> readCustomStagePlace(const SettingsFile& settings);
// Keeps a place of the user's own; the corner stays stored beside it and
// serves whenever the place lies on no screen. Throws IniWriteError.
void writeCustomStagePlace(const SettingsFile& settings, const QPoint& topLeft);
// The corner chosen in the options: writes POSITION/Position and gives up a
// place of the user's own, so the mascot plays in that corner from now on.
// While a place of the user's own is kept, the options show no corner as
// chosen, so that confirming them leaves the mascot where the user put it.
// Throws IniWriteError.
void writeStageCorner(const SettingsFile& settings, StageCorner corner);
