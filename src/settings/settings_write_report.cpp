#include "settings/settings_write_report.h"

#include "settings/message_dialog.h"

void SettingsWriteReport::noteWrite(bool succeeded) {
    if (succeeded) {
        failurePending = false;
        failureShown = false;
    } else if (!failureShown) {
        failurePending = true;
    }
}

void SettingsWriteReport::showPending(const QString& settingsPath) {
    if (!failurePending)
        return;
    failurePending = false;
    // Marked before the modal message opens: ticks go on while it is open.
    failureShown = true;
    showErrorMessage(QStringLiteral("SettingsSave"),
                     QStringLiteral("Nem sikerült kimenteni a beállításokat!"), settingsPath);
}
