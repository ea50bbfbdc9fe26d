/*
 * Builds and reads the event editor's filter pieces as strings and dates: the category and
 * date-range filter expression, the ";"-separated title search, the default one-year range, and
 * the date box's text and input mask. Each function is stateless and stands alone, so the editor
 * can call them in any order. Dates are written through the regional short date format.
 */
#include "browse/event_filter.h"

#include "settings/regional_formats.h"

namespace {

// Wraps the text in single quotes and doubles each quote inside, so O'Neil becomes 'O''Neil'.
QString quoted(QString text) {
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

} // namespace

QString eventFilterExpression(const QString& selectedCategory, const QString& allText,
                              const QStringList& categoryNames, bool filterTicked,
                              const QDate& start, const QDate& end) {
    QString expression;
    // Choosing allText adds no condition. A built-in name filters by its index in categoryNames:
    // with names A, B, C, choosing B gives ([Category] = '1'). A name not in the list is quoted as
    // typed.
    if (selectedCategory != allText) {
        const qsizetype code = categoryNames.indexOf(selectedCategory);
        const QString value = code >= 0 ? QString::number(code) : selectedCategory;
        expression = QStringLiteral("([Category] = ") + quoted(value) + u')';
    }
    if (filterTicked) {
        // " and " is added only when a category part exists, so an empty result means no filter at
        // all.
        if (!expression.isEmpty())
            expression += QStringLiteral(" and ");
        expression += QStringLiteral("([Date] >= ") + quoted(formatShortDate(start)) +
                      QStringLiteral(" and [Date] <= ") + quoted(formatShortDate(end)) + u')';
    }
    return expression;
}

bool titleSearchAccepts(const QString& searchText, const QString& title) {
    if (searchText.isEmpty())
        return true;
    QString rest = searchText;
    // Without a closing "+", a ";" is appended to close the last term. "a;b" yields the terms a
    // and b, while in "a;b+" only a is a term, because no ";" follows "b+".
    if (!rest.endsWith(u'+'))
        rest.append(u';');
    const QString lowerTitle = title.toLower();
    qsizetype from = 0;
    for (qsizetype separator = rest.indexOf(u';'); separator >= 0;
         separator = rest.indexOf(u';', from)) {
        const QString term = rest.mid(from, separator - from).toLower();
        // Empty terms, as from ";;", are skipped; an empty term would otherwise match every title.
        if (!term.isEmpty() && lowerTitle.contains(term))
            return true;
        from = separator + 1;
    }
    return false;
}

std::pair<QDate, QDate> defaultDateRange(const QDate& today) {
    return {today, today.addYears(1)};
}

QString dateRangeText(const QDate& start, const QDate& end) {
    // Ends given in reverse are shown earliest first, so the text for (d2, d1) equals the text for
    // (d1, d2).
    const bool swapped = end < start;
    return formatShortDate(swapped ? end : start) + QStringLiteral(" - ") +
           formatShortDate(swapped ? start : end);
}

std::optional<std::pair<QDate, QDate>> parseDateRange(const QString& text) {
    // The dates are joined by " - "; a dash alone may be the date separator.
    const QString joint = QStringLiteral(" - ");
    // Only the first " - " splits the text. A "-" date separator without spaces around it does not
    // split.
    const qsizetype at = text.indexOf(joint);
    if (at < 0)
        return std::nullopt;
    const std::optional<QDate> start = parseDate(text.left(at));
    const std::optional<QDate> end = parseDate(text.mid(at + joint.size()));
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, *end};
}

QString dateRangeInputMask(QChar dateSeparator) {
    // A separator that is a Qt input-mask meta character, such as "-", is escaped with a backslash
    // so it appears literally. Each "9" takes a digit, and the trailing "; " makes a space the
    // blank character.
    const QString separator = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}-").contains(dateSeparator)
                                  ? QString(u'\\') + dateSeparator
                                  : QString(dateSeparator);
    const QString date = QStringLiteral("9999") + separator + QStringLiteral("99") + separator +
                         QStringLiteral("99");
    return date + QStringLiteral(" - ") + date + QStringLiteral("; ");
}
