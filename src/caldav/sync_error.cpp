/*
 * Builds a SyncError whose what() text is the key plus ": detail", while message() looks up the
 * localised text in section CALENDAR SYNC on each call.
 */
#include "caldav/sync_error.h"

#include "settings/language_file.h"

SyncError::SyncError(QString key, QString hungarianDefault, QString detail)
    : std::runtime_error(key.toStdString() + (detail.isEmpty() ? "" : ": " + detail.toStdString()))
    , textKey(std::move(key))
    , defaultText(std::move(hungarianDefault))
    , detailText(std::move(detail)) {}

QString SyncError::message() const {
    const QString text = languageText(syncTextSection(), textKey, defaultText);
    return detailText.isEmpty() ? text : text + QStringLiteral(" (") + detailText + u')';
}

QString syncTextSection() {
    return QStringLiteral("CALENDAR SYNC");
}
