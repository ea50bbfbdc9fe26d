/*
 * Pure checks on the password boxes and the protected-function set, kept apart from the dialog.
 */
#include "settings/options_rules.h"

bool isPasswordCharacter(QChar ch) {
    const char16_t code = ch.unicode();
    // A range test on the code: '_' lies between 'Z' and 'a' and passes, while '-' and 'é' fail.
    return (code >= u'A' && code <= u'z') || (code >= u'0' && code <= u'9');
}

bool passwordRuleHolds(const QString& password, const QString& repeated) {
    for (const QChar ch : password) {
        if (!isPasswordCharacter(ch))
            return false;
    }
    return password == repeated;
}

bool noPasswordRuleHolds(bool noPasswordWarningShown, int protectedSet) {
    const int visibleAndKept = protectViewingEvents | protectEditingEvents | protectShowingMessages;
    // Only the three known bits count: a shown warning with set 2 holds, with set 0 it does not.
    return noPasswordWarningShown && (protectedSet & visibleAndKept) != 0;
}

QString passwordLengthRange() {
    // Built from the two limits, so changing one changes every message.
    return QString::number(passwordMinLength) + u'-' + QString::number(passwordMaxLength);
}
