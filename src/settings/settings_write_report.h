#pragma once

#include <QString>

// Reports failed writes of settings.ini without repeating itself: the
// program rewrites the file every minute, and a full disk or a removed data
// folder would otherwise bring the same message back each time. A failure is
// shown once ("SettingsSave" with the file's path); after a write succeeds
// again, the next failure is shown again.
class SettingsWriteReport {
public:
    // The outcome of one write.
    void noteWrite(bool succeeded);
    // Shows the message when a failure has been noted and not yet shown.
    // Called outside the step that wrote, so a step that pauses the timer is
    // not held up by the message.
    void showPending(const QString& settingsPath);

private:
    bool failurePending = false;
    bool failureShown = false;
};
