#pragma once

#include <QString>

#include <stdexcept>

// A failed sync: the text of section "CALENDAR SYNC" under key (with its
// Hungarian default), read when the message is shown, and a detail such as
// the server's answer.
class SyncError : public std::runtime_error {
public:
    SyncError(QString key, QString hungarianDefault, QString detail = {});
    // The localised text, followed by " (" + detail + ")" when there is one.
    QString message() const;
    const QString& key() const { return textKey; }

private:
    QString textKey;
    QString defaultText;
    QString detailText;
};

// The section of the language file that holds the sync's texts.
QString syncTextSection();
