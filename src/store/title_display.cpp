/*
 * Turns a stored event title into the text that lists show, and converts it between its stored
 * form and the form a text box edits. expandTitleForList first replaces markup with spaces, then
 * scans the text left to right, putting values in place of the $ tokens from a fixed table.
 * titleOnOneLine builds on it, dropping the final line break and turning the others into spaces.
 * titleForEditing and storedTitle convert between a CR LF after every line and an LF between
 * lines.
 */
#include "store/title_display.h"

#include <QRegularExpression>

#include <array>

namespace {

// Turns "<...>" into one space while the first "<" stands before the first
// ">"; a ">" ahead of the first "<" ends the replacing.
QString markupToSpaces(QString text) {
    // Each pass replaces the first tag: "a<B>b</B>" becomes "a b</B>" and then "a b b". In
    // "x>y<z>" the first '>' stands before the first '<', so the text comes back unchanged, tag
    // included.
    for (;;) {
        const qsizetype open = text.indexOf(u'<');
        const qsizetype close = text.indexOf(u'>');
        if (open < 0 || close < 0 || open > close)
            return text;
        text.replace(open, close - open + 1, QStringLiteral(" "));
    }
}

} // namespace

QString expandTitleForList(const QString& title, const QDate& date, const QTime& time,
                           const QString& userName, const RegionalFormats& formats) {
    const QString text = markupToSpaces(title);
    // Tokens are tried in table order and the first match wins. An invalid date has month 0, so
    // the index is -1 and value() gives an empty month name; a short list of names does the same.
    const std::array<std::pair<QLatin1StringView, QString>, 8> tokens = {{
        {QLatin1StringView("$USERNAME"), userName},
        {QLatin1StringView("$NSD"), QString()},
        {QLatin1StringView("$NSG"), QString()},
        {QLatin1StringView("$YEAR"), QString::number(date.year())},
        {QLatin1StringView("$MONTH"), formats.longMonthNames.value(date.month() - 1)},
        {QLatin1StringView("$DAY"), QString::number(date.day())},
        {QLatin1StringView("$HOUR"), QString::number(time.hour())},
        {QLatin1StringView("$MINUTE"), QString::number(time.minute())},
    }};
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    // Text that replaced a token is never scanned again, and a '$' that starts no known token, as
    // in "$FOO", is copied one character at a time.
    while (position < text.size()) {
        bool replaced = false;
        if (text[position] == u'$') {
            for (const auto& [token, value] : tokens) {
                if (QStringView(text).mid(position).startsWith(token)) {
                    result += value;
                    position += token.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result += text[position++];
    }
    return result;
}

QString titleOnOneLine(const QString& title, const QDate& date, const QTime& time,
                       const QString& userName, const RegionalFormats& formats) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Every stored line ends with a line break; the last one ends the text
    // and separates nothing.
    static const QRegularExpression lastBreak(QStringLiteral("(\r\n|\r|\n)$"));
    // The trailing break goes before the others become spaces; in the other order it would end the
    // text with a space.
    return expandTitleForList(title, date, time, userName, formats)
        .remove(lastBreak)
        .replace(lineBreak, QStringLiteral(" "));
}

QString titleForEditing(const QString& stored) {
    QString text = stored;
    // CR LF is replaced first and then lone CR, so "a\r\nb\r\n" becomes "a\nb"; in the other order
    // every CR LF would turn into two LFs.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Every stored line ends with a line break; the box shows none after the last.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// "a\nb" becomes "a\r\nb\r\n", and empty text becomes a lone CR LF.
QString storedTitle(const QString& edited) {
    QString title = edited;
    title.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return title + QStringLiteral("\r\n");
}
