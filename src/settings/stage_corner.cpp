#include "settings/stage_corner.h"

std::optional<StageCorner> stageCornerFromSetting(int stored) {
    if (stored < int(StageCorner::TopLeft) || stored > int(StageCorner::BottomRight))
        return std::nullopt;
    return StageCorner(stored);
}

int stageCornerSetting(StageCorner corner) {
    return int(corner);
}
