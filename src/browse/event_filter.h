#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The rules of the event editor's filter, without a window.

// The filter expression of the editor's controls: the category part when a
// category other than allText is chosen (a built-in name filters with its
// code, any other name with its own text), then, when the filter box is
// ticked, the date range with both ends included. Quotes in a category name
// are doubled, so every name makes a valid expression.
QString eventFilterExpression(const QString& selectedCategory, const QString& allText,
                              const QStringList& categoryNames, bool filterTicked,
                              const QDate& start, const QDate& end);

// The title search: the search text is cut at ";" into terms, and a title is
// accepted when one non-empty term occurs in it, letter case ignored. An
// empty search text accepts every title; a text ending in "+" gets no closing
// ";", so its last part is no term.
bool titleSearchAccepts(const QString& searchText, const QString& title);

// The editor's range filter: from today to the same day a year later.
std::pair<QDate, QDate> defaultDateRange(const QDate& today);
// The range as the date box shows it, the earlier date first: "start - end"
// in the short date format.
QString dateRangeText(const QDate& start, const QDate& end);
// Reads "start - end" as typed: both dates in the short date format, kept in
// the order typed; none until both read. The dates are split at " - ", so a
// dash may also be the date separator.
std::optional<std::pair<QDate, QDate>> parseDateRange(const QString& text);
// The date box's input mask: two dates of the short date format joined by " - ".
QString dateRangeInputMask(QChar dateSeparator);
