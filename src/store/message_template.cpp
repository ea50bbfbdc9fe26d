/*
 * Builds notification texts from templates. The three getters read their text from the language
 * file's BUILT TEXT section, each with a built-in default. expandTemplate resolves the two control
 * tokens first: it prepends a date header and then the greeting, so the greeting comes first.
 * Last, it substitutes the user name and the date parts of tokenMoment.
 */
#include "store/message_template.h"

#include "settings/language_file.h"
#include "settings/regional_formats.h"

namespace {

// $NSD suppresses the date header and $NSG the greeting; both are removed from the text and never
// shown.
const QString noDateToken = QStringLiteral("$NSD");
const QString noGreetingToken = QStringLiteral("$NSG");

// Removes the first occurrence of token and answers whether there was one;
// further occurrences are removed as well.
bool removeToken(QString& text, const QString& token) {
    if (!text.contains(token))
        return false;
    text.remove(token);
    return true;
}

// Numbers are not padded, so 9:05 on 3 March gives $HOUR 9, $MINUTE 5 and $MONTH 3.
QString replaceTokens(QString text, const QDateTime& moment, const QString& userName) {
    // Each replacement runs once over the text as it stands, so values that
    // contain a token are not expanded again by their own step.
    text.replace(QStringLiteral("$USERNAME"), userName);
    text.replace(QStringLiteral("$YEAR"), QString::number(moment.date().year()));
    text.replace(QStringLiteral("$MONTH"), QString::number(moment.date().month()));
    text.replace(QStringLiteral("$DAY"), QString::number(moment.date().day()));
    text.replace(QStringLiteral("$HOUR"), QString::number(moment.time().hour()));
    text.replace(QStringLiteral("$MINUTE"), QString::number(moment.time().minute()));
    return text;
}

} // namespace

QString greetingTextTemplate() {
    return languageText(QStringLiteral("BUILT TEXT"), QStringLiteral("GreetingText"),
                        QStringLiteral("<B>Kedves $USERNAME!</B><BR><BR>Arra kértél, hogy szóljak "
                                       "Neked egy fontos dologról:<BR><BR>"));
}

QString hiddenTextTemplate() {
    return languageText(
        QStringLiteral("BUILT TEXT"), QStringLiteral("HiddenText"),
        QStringLiteral("<B>Kedves $USERNAME!</B><BR><BR>Arra kértél, hogy szóljak Neked egy fontos "
                       "dologról. A bejegyzésed szövege rejtett, elolvasni csak akkor tudod, ha "
                       "belépsz a programba!$NSD$NSG"));
}

QString birthdayTextTemplate() {
    return languageText(QStringLiteral("BUILT TEXT"), QStringLiteral("BirthdayText"),
                        QStringLiteral("<B>Kedves $USERNAME!</B><BR><BR>A Vombrel Quarkel éltessen "
                                       "sokáig!<BR><BR>Boldog Születésnapot!</B>$NSD$NSG"));
}

// With neither token present, the text reads greeting, then header, then body. The greeting is
// inserted before replaceTokens runs, so its own $USERNAME is filled in as well.
QString expandTemplate(const QString& text, const QDate& headerDate, const QTime& headerTime,
                       const QDateTime& tokenMoment, const QString& userName) {
    QString result = text;
    if (!removeToken(result, noDateToken)) {
        result.prepend(QStringLiteral("<B>") + formatShortDate(headerDate) + QStringLiteral(" - ") +
                       formatLongTime(headerTime) + QStringLiteral("</B><BR><BR>"));
    }
    if (!removeToken(result, noGreetingToken))
        result.prepend(greetingTextTemplate());
    return replaceTokens(result, tokenMoment, userName);
}
