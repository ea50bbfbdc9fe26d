#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The default texts of the "BUILT TEXT" section that the templates use.
QString greetingTextTemplate();
QString hiddenTextTemplate();
QString birthdayTextTemplate();

// Expand template: puts the greeting text and a date header in front of the
// text unless the tokens "$NSG" and "$NSD" forbid them, removes those tokens,
// and replaces "$USERNAME" and the date tokens "$YEAR", "$MONTH", "$DAY",
// "$HOUR", "$MINUTE" with the values of tokenMoment. The header shows
// headerDate and headerTime in the regional formats. Every token present is
// replaced once, so a user name that holds a token cannot make it loop.
QString expandTemplate(const QString& text, const QDate& headerDate, const QTime& headerTime,
                       const QDateTime& tokenMoment, const QString& userName);
