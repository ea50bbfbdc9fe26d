/*
 * Maps stage corners to the numbers stored for them and keeps either a corner or a dragged-to
 * place under POSITION, with Custom choosing between the two.
 */
#include "settings/stage_corner.h"

#include "settings/settings_file.h"

namespace {

const QString section = QStringLiteral("POSITION");
const QString customKey = QStringLiteral("Custom");
const QString leftKey = QStringLiteral("Left");
const QString topKey = QStringLiteral("Top");

} // namespace

std::optional<StageCorner> stageCornerFromSetting(int stored) {
    if (stored < int(StageCorner::TopLeft) || stored > int(StageCorner::BottomRight))
        return std::nullopt;
    return StageCorner(stored);
}

int stageCornerSetting(StageCorner corner) {
    return int(corner);
}

std::optional<QPoint> readCustomStagePlace(const SettingsFile& settings) {
    if (!settings.readBool(section, customKey, false))
        return std::nullopt;
    // Two different defaults tell a missing or unreadable number apart.
    const int left = settings.readInteger(section, leftKey, 0);
    const int top = settings.readInteger(section, topKey, 0);
    // With Left missing, the two reads give 0 and 1, which differ, so the result is nothing; a
    // stored "0" gives 0 both times.
    if (left != settings.readInteger(section, leftKey, 1) ||
        top != settings.readInteger(section, topKey, 1))
        return std::nullopt;
    return QPoint(left, top);
}

void writeCustomStagePlace(const SettingsFile& settings, const QPoint& topLeft) {
    settings.writeInteger(section, leftKey, topLeft.x());
    settings.writeInteger(section, topKey, topLeft.y());
    // Custom is written after both coordinates; if either coordinate write throws, Custom keeps
    // its earlier value.
    settings.writeBool(section, customKey, true);
}

void writeStageCorner(const SettingsFile& settings, StageCorner corner) {
    settings.writeInteger(section, QStringLiteral("Position"), stageCornerSetting(corner));
    // Each call is a separate file write, so the observer hears twice.
    settings.writeBool(section, customKey, false);
}
