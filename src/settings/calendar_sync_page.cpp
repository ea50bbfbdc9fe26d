/*
 * A settings page with boxes for the calendar server, user, collection and password, laid out as a
 * form under a hint. readTexts fills the labels from the "CALENDAR SYNC" language section and
 * names the boxes after them. load fills the boxes from stored settings, and values and password
 * read them back, the password apart from the other settings.
 */
#include "settings/calendar_sync_page.h"

#include "settings/accessible_name.h"
#include "settings/ini_file.h"
#include "settings/language_file.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The defaults are UTF-8 literals with accented letters, so they are decoded with fromUtf8; keys
// are plain ASCII.
QString text(const char* key, const char* defaultText) {
    return languageText(QStringLiteral("CALENDAR SYNC"), QString::fromLatin1(key),
                        QString::fromUtf8(defaultText));
}

// Sets the object name and returns the same pointer, so widgets can be named inside the member
// initialisers.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

CalendarSyncPage::CalendarSyncPage(QWidget* parent)
    : QWidget(parent)
    , lCalendarHint(named(new QLabel(this), "lCalendarHint"))
    , lServer(named(new QLabel(this), "lServer"))
    , eServer(named(new QLineEdit(this), "eServer"))
    , lUser(named(new QLabel(this), "lUser"))
    , eUser(named(new QLineEdit(this), "eUser"))
    , lCollection(named(new QLabel(this), "lCollection"))
    , eCollection(named(new QLineEdit(this), "eCollection"))
    , lCalendarPassword(named(new QLabel(this), "lCalendarPassword"))
    , eCalendarPassword(named(new QLineEdit(this), "eCalendarPassword")) {
    setObjectName(QStringLiteral("tsCalendar"));
    lCalendarHint->setWordWrap(true);
    // Each box is capped at the longest value the settings file stores.
    for (QLineEdit* box : {eServer, eUser, eCollection, eCalendarPassword})
        box->setMaxLength(IniFile::maxValueLength);
    eServer->setPlaceholderText(QStringLiteral("https://"));
    // Password mode hides the typed characters.
    eCalendarPassword->setEchoMode(QLineEdit::Password);
    auto* layout = new QFormLayout(this);
    // A row with one widget spans both columns.
    layout->addRow(lCalendarHint);
    layout->addRow(lServer, eServer);
    layout->addRow(lUser, eUser);
    layout->addRow(lCollection, eCollection);
    layout->addRow(lCalendarPassword, eCalendarPassword);
}

void CalendarSyncPage::readTexts() {
    lCalendarHint->setText(text("CalendarHint",
                                "Az események kétirányú szinkronizálása egy CalDAV-naptárral, "
                                "indításkor és 15 percenként. Üres cím: nincs szinkronizálás."));
    lServer->setText(text("ServerLabel", "&Kiszolgáló címe:"));
    lUser->setText(text("UserLabel", "&Felhasználónév:"));
    lCollection->setText(text("CollectionLabel", "Nap&tár neve:"));
    lCalendarPassword->setText(text("PasswordLabel", "&Jelszó:"));
    // Runs after the labels are set, since each name is taken from its label's current text;
    // called earlier, it would name the boxes after the old texts.
    nameAfterLabel(*eServer, *lServer);
    nameAfterLabel(*eUser, *lUser);
    nameAfterLabel(*eCollection, *lCollection);
    nameAfterLabel(*eCalendarPassword, *lCalendarPassword);
}

void CalendarSyncPage::load(const CalendarSyncSettings& stored) {
    eServer->setText(stored.server);
    eUser->setText(stored.user);
    eCollection->setText(stored.collection);
    // Cleared rather than filled, so a stored password is never shown and password() returns empty
    // until the user types one.
    eCalendarPassword->clear();
}

CalendarSyncSettings CalendarSyncPage::values() const {
    // Server and collection lose surrounding blanks (" cal " gives "cal"); the user name is
    // returned as typed.
    return {eServer->text().trimmed(), eUser->text(), eCollection->text().trimmed()};
}

QString CalendarSyncPage::password() const {
    // Returned as typed, without trimming, since blanks can be part of a password.
    return eCalendarPassword->text();
}
