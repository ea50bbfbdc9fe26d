#pragma once

#include <optional>

// The corner of the work area the mascot plays in. The settings file keeps it
// as POSITION/Position, the number of the corner.
enum class StageCorner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

inline constexpr StageCorner defaultStageCorner = StageCorner::BottomRight;

// The corner a stored number names; nothing for a number outside 0-3, which
// leaves the mascot where it is.
std::optional<StageCorner> stageCornerFromSetting(int stored);
// The number the settings file keeps for a corner.
int stageCornerSetting(StageCorner corner);
