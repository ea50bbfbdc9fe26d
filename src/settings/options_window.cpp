/*
 * Builds the options dialog of five tabbed pages, fills it from settings.ini and from injected
 * password, environment and program hooks, checks the input and writes it back. FormShow must run
 * before each showing: it adds or removes the password page, reads the translated texts and calls
 * LoadOptions. Each page change passes through pageChanged, which validates the page being left
 * and, on refusal, switches back quietly under the changingPageQuietly flag; entering the password
 * page asks for access. bbOkClick repeats the checks in a fixed order and then calls SaveOptions,
 * which writes the settings, calls the program hooks and reports any exception as one save error.
 */
#include "settings/options_window.h"

#include "settings/autostart.h"
#include "settings/calendar_sync_page.h"
#include "settings/calendar_sync_settings.h"
#include "settings/get_name_window.h"
#include "settings/ini_file.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/options_rules.h"
#include "settings/regional_formats.h"
#include "settings/settings_file.h"
#include "settings/stage_corner.h"
#include "settings/window_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// The language sections the dialog reads its captions and messages from.
const QString section = QStringLiteral("OPTIONS FORM");
const QString errorSection = QStringLiteral("ERROR");
const QString order = QStringLiteral("ORDER");

// The key is Latin-1 while the default is read as UTF-8, because the Hungarian defaults contain
// accented letters.
QString text(const char* key, const char* defaultText) {
    return languageText(section, QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

QString errorText(const char* key, const QString& defaultText) {
    return languageText(errorSection, QString::fromLatin1(key), defaultText);
}

void showError(const QString& message) {
    ShowMsgDialog(message, MsgKind::Error, MsgButton::Ok);
}

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Both the main Return key and the keypad Enter count.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Focus that comes or goes with the whole window (another window activated,
// a menu or a message opened) is not the user moving between the boxes.
bool movesWithinWindow(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

} // namespace

// The pages are made without a parent; addTab later reparents them to the tab widget.
TOptions::TOptions(QWidget* parent)
    : QDialog(parent)
    , pcOptions(named(new QTabWidget(this), "pcOptions"))
    , tsPosition(named(new QWidget, "tsPosition"))
    , tsPassword(named(new QWidget, "tsPassword"))
    , tsLanguage(named(new QWidget, "tsLanguage"))
    , tsOrder(named(new QWidget, "tsOrder"))
    , tsCalendar(new CalendarSyncPage)
    , lPositionText(named(new QLabel(tsPosition), "lPositionText"))
    , rbLT(named(new QRadioButton(tsPosition), "rbLT"))
    , rbRT(named(new QRadioButton(tsPosition), "rbRT"))
    , rbRB(named(new QRadioButton(tsPosition), "rbRB"))
    , rbLB(named(new QRadioButton(tsPosition), "rbLB"))
    , lSetPassword(named(new QLabel(tsPassword), "lSetPassword"))
    , mePassword(named(new QLineEdit(tsPassword), "mePassword"))
    , meRePassword(named(new QLineEdit(tsPassword), "meRePassword"))
    , lNoPaswd(named(new QLabel(tsPassword), "lNoPaswd"))
    , lDifferentPaswd(named(new QLabel(tsPassword), "lDifferentPaswd"))
    , lPassword(named(new QLabel(tsPassword), "lPassword"))
    , cbEventView(named(new QCheckBox(tsPassword), "cbEventView"))
    , cbEventEdit(named(new QCheckBox(tsPassword), "cbEventEdit"))
    , lLanguage(named(new QLabel(tsLanguage), "lLanguage"))
    , cbLanguage(named(new QComboBox(tsLanguage), "cbLanguage"))
    , lOrder(named(new QLabel(tsOrder), "lOrder"))
    , cbAutoStart(named(new QCheckBox(tsOrder), "cbAutoStart"))
    , cbGreeting(named(new QCheckBox(tsOrder), "cbGreeting"))
    , lName(named(new QLabel(tsOrder), "lName"))
    , eName(named(new QLineEdit(tsOrder), "eName"))
    , lBirthDay(named(new QLabel(tsOrder), "lBirthDay"))
    , eBirthday(named(new QLineEdit(tsOrder), "eBirthday"))
    , cbRandomAnimation(named(new QCheckBox(tsOrder), "cbRandomAnimation"))
    , cbHalfRandomAnimation(named(new QCheckBox(tsOrder), "cbHalfRandomAnimation"))
    , bbOk(named(new QPushButton(this), "bbOk"))
    , bbCancel(named(new QPushButton(this), "bbCancel")) {
    setObjectName(QStringLiteral("TOptions"));

    auto* position = new QVBoxLayout(tsPosition);
    position->addWidget(lPositionText);
    for (QRadioButton* corner : {rbLT, rbRT, rbRB, rbLB})
        position->addWidget(corner);
    position->addStretch();

    // The filter on both password boxes drives clearing on entry, the length check on exit, Enter
    // handling and the live warnings.
    for (QLineEdit* box : {mePassword, meRePassword}) {
        box->setEchoMode(QLineEdit::Password);
        box->installEventFilter(this);
    }
    // Both warnings start hidden; FormShow and the key handlers show them. lNoPaswd's visibility
    // also feeds noPasswordRule.
    for (QLabel* warning : {lNoPaswd, lDifferentPaswd}) {
        warning->setStyleSheet(QStringLiteral("color: #c00000;"));
        warning->setWordWrap(true);
        warning->hide();
    }
    auto* passwordLayout = new QGridLayout(tsPassword);
    passwordLayout->addWidget(lSetPassword, 0, 0, 1, 2);
    passwordLayout->addWidget(mePassword, 1, 0);
    passwordLayout->addWidget(lNoPaswd, 1, 1);
    passwordLayout->addWidget(meRePassword, 2, 0);
    passwordLayout->addWidget(lDifferentPaswd, 2, 1);
    passwordLayout->addWidget(lPassword, 3, 0, 1, 2);
    passwordLayout->addWidget(cbEventView, 4, 0, 1, 2);
    passwordLayout->addWidget(cbEventEdit, 5, 0, 1, 2);
    passwordLayout->setColumnStretch(1, 1);
    passwordLayout->setRowStretch(6, 1);

    auto* languageLayout = new QVBoxLayout(tsLanguage);
    languageLayout->addWidget(lLanguage);
    languageLayout->addWidget(cbLanguage);
    languageLayout->addStretch();
    lLanguage->setBuddy(cbLanguage);

    // The name is limited to the length the settings file can store as a value.
    eName->setMaxLength(IniFile::maxValueLength);
    eBirthday->setMaxLength(11);
    lName->setBuddy(eName);
    lBirthDay->setBuddy(eBirthday);
    auto* left = new QVBoxLayout;
    left->addWidget(cbAutoStart);
    left->addWidget(cbGreeting);
    left->addWidget(lName);
    left->addWidget(eName);
    left->addWidget(lBirthDay);
    left->addWidget(eBirthday);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(cbRandomAnimation);
    auto* halfRow = new QHBoxLayout;
    halfRow->addSpacing(20);
    halfRow->addWidget(cbHalfRandomAnimation);
    right->addLayout(halfRow);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    auto* orderLayout = new QVBoxLayout(tsOrder);
    orderLayout->addWidget(lOrder);
    orderLayout->addLayout(columns);

    // Tabs start without titles; readTexts sets them each time FormShow runs, from the current
    // language.
    pcOptions->addTab(tsPosition, QString());
    pcOptions->addTab(tsPassword, QString());
    pcOptions->addTab(tsLanguage, QString());
    pcOptions->addTab(tsOrder, QString());
    pcOptions->addTab(tsCalendar, QString());
    // Keeps pageChanged's record of the page being left in step with the first tab.
    currentPage = tsPosition;

    // Enter anywhere except the first password box presses OK; that box's Enter is taken by the
    // event filter.
    bbOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcOptions);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    tsPosition->setMinimumSize(313, 170);
    // The dialog grows to show every page's tab: no tab hides behind scroll arrows.
    pcOptions->setUsesScrollButtons(false);

    connect(pcOptions, &QTabWidget::currentChanged, this, &TOptions::pageChanged);
    connect(cbEventView, &QCheckBox::clicked, this, &TOptions::cbEventViewClick);
    // Both protection boxes share one handler, since either one can call for the no-password
    // warning.
    connect(cbEventEdit, &QCheckBox::clicked, this, &TOptions::cbEventViewClick);
    connect(cbRandomAnimation, &QCheckBox::clicked, this, &TOptions::cbRandomAnimationClick);
    connect(bbOk, &QPushButton::clicked, this, &TOptions::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TOptions::bbCancelClick);
}

// The data folder is joined without a separator, so it must end with one.
QString TOptions::settingsPath() const {
    return env.dataFolder + QStringLiteral("settings.ini");
}

void TOptions::openOptions() {
    // FormShow is handed to openModeless, so the pages are refreshed through it rather than shown
    // as last left.
    openModeless(*this, [this] { FormShow(); });
}

void TOptions::readTexts() {
    setWindowTitle(text("CaptionText", "Beállítások:"));
    bbOk->setText(text("OkButton", "Ok"));
    bbCancel->setText(text("CancelButton", "Mégse"));
    pcOptions->setTabText(pcOptions->indexOf(tsPosition), text("PositionText", "Pozíció"));
    lPositionText->setText(text("AnimPosText", "Figura megjelenésének helye a képernyőn:"));
    rbLT->setText(text("LeftTopText", "Bal-Felső sarok"));
    rbRT->setText(text("RightTopText", "Jobb-Felső sarok"));
    rbRB->setText(text("RightBottomText", "Jobb-Alsó sarok"));
    rbLB->setText(text("LeftBottomText", "Bal-Alsó sarok"));
    lSetPassword->setText(text("PaswdSetText", "Jelszó beállítása:"));
    pcOptions->setTabText(pcOptions->indexOf(tsPassword), text("PasswordText", "Jelszó"));
    lPassword->setText(text("PaswdFunctionText", "Jelszóval védett funkciók:"));
    cbEventView->setText(text("EventViewProtectText", "Események megtekintése"));
    cbEventEdit->setText(text("EventEditProtectText", "Események szerkesztése"));
    // Once loadLanguages has removed the language page its widgets are not updated, since they are
    // no longer shown.
    if (!languagePageRemoved) {
        pcOptions->setTabText(pcOptions->indexOf(tsLanguage), text("LanguageText", "Nyelv"));
        lLanguage->setText(text("ChooseLanguageText", "Válassz egy nyelvet:"));
        cbLanguage->setAccessibleName(lLanguage->text());
    }
    pcOptions->setTabText(pcOptions->indexOf(tsOrder), text("OrderText", "Egyéb"));
    pcOptions->setTabText(pcOptions->indexOf(tsCalendar),
                          languageText(QStringLiteral("CALENDAR SYNC"),
                                       QStringLiteral("TabCalendar"), QStringLiteral("&Naptár")));
    tsCalendar->readTexts();
    lOrder->setText(text("OrderMenuText", "Egyéb beállítások:"));
    lName->setText(text("NameText", "Név:"));
    lBirthDay->setText(text("BirthdayText", "Születésnap:"));
    cbGreeting->setText(text("GreetingStartText", "Üdvözlés induláskor"));
    cbRandomAnimation->setText(text("RandomAnimationsText", "Véletlen animációk"));
    cbHalfRandomAnimation->setText(text("HalfRandomAnimation", "Gyakoriságának felezése"));
    cbAutoStart->setText(text("AutoStart", "Automatikus indítás"));
    lNoPaswd->setText(errorText("NoPassword", QStringLiteral("Nincs beállított jelszó!")));
    lDifferentPaswd->setText(
        errorText("DifferentPassword", QStringLiteral("A beírt jelszavak eltérnek!")));

    // Screen readers name each box by its label.
    mePassword->setAccessibleName(lSetPassword->text());
    // The second box gets the same label plus "(2)" so the two can be told apart.
    meRePassword->setAccessibleName(lSetPassword->text() + u' ' + QStringLiteral("(2)"));
    eName->setAccessibleName(lName->text());
    eBirthday->setAccessibleName(lBirthDay->text());
}

// The loading flag lets handlers such as cbEventViewClick ignore changes that only fill in the
// stored values.
void TOptions::FormShow() {
    loading = true;
    // The position page is made current before any tab is removed or inserted.
    showPage(tsPosition);
    // Without a password store to write to, the page would take a password
    // and keep nothing.
    const bool passwordStore = passwordAccess.save && passwordAccess.clear;
    // Removing or inserting a tab may emit currentChanged; the flag keeps pageChanged from
    // validating or asking for access then.
    changingPageQuietly = true;
    if (!passwordStore && pcOptions->indexOf(tsPassword) >= 0)
        pcOptions->removeTab(pcOptions->indexOf(tsPassword));
    else if (passwordStore && pcOptions->indexOf(tsPassword) < 0)
        pcOptions->insertTab(1, tsPassword, QString());
    changingPageQuietly = false;
    readTexts();

    // A missing isSet hook counts as no password set.
    const bool passwordSet = passwordAccess.isSet && passwordAccess.isSet();
    if (passwordSet) {
        lNoPaswd->hide();
        lDifferentPaswd->hide();
        // Both boxes hold the same placeholder, so the two boxes agree, and SaveOptions recognises
        // it and keeps the stored password.
        mePassword->setText(QString::fromLatin1(passwordPlaceholder));
        meRePassword->setText(QString::fromLatin1(passwordPlaceholder));
    } else {
        // With no password stored the warning shows, so protecting a function without typing a
        // password breaks noPasswordRule.
        lNoPaswd->show();
        lDifferentPaswd->hide();
        mePassword->clear();
        meRePassword->clear();
    }
    LoadOptions();
    // Shown again after LoadOptions, which may have removed the language page.
    showPage(tsPosition);
    loading = false;
}

void TOptions::LoadOptions() {
    const SettingsFile settings(settingsPath());

    // A missing Position key falls back to the default corner; an unknown stored number gives no
    // corner, so no radio button is checked.
    const std::optional<StageCorner> corner = stageCornerFromSetting(
        settings.readInteger(QStringLiteral("POSITION"), QStringLiteral("Position"),
                             stageCornerSetting(defaultStageCorner)));
    if (readCustomStagePlace(settings)) {
        // While the mascot stands where the user dragged it no corner is
        // chosen, so confirming leaves it there; choosing one gives it up.
        for (QRadioButton* radio : {rbLT, rbRT, rbRB, rbLB}) {
            // Auto-exclusive buttons refuse to be unchecked directly, so exclusivity is dropped
            // for the change and then restored.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
    } else if (corner) {
        switch (*corner) {
        case StageCorner::TopLeft:
            rbLT->setChecked(true);
            break;
        case StageCorner::TopRight:
            rbRT->setChecked(true);
            break;
        case StageCorner::BottomLeft:
            rbLB->setChecked(true);
            break;
        case StageCorner::BottomRight:
            rbRB->setChecked(true);
            break;
        }
    }

    cbEventView->setChecked(false);
    cbEventEdit->setChecked(false);
    // The boxes are reset first, so a missing loadProtectedSet hook leaves nothing protected.
    protectMessages = false;
    int protectedSet = passwordAccess.loadProtectedSet ? passwordAccess.loadProtectedSet() : 0;
    // A stored set above 7 protects nothing, so no box shows it as protected.
    if (protectedSet < 0 || protectedSet > 7)
        protectedSet = 0;
    cbEventView->setChecked((protectedSet & protectViewingEvents) != 0);
    cbEventEdit->setChecked((protectedSet & protectEditingEvents) != 0);
    // This bit has no box; it is kept here so that protectedSetOfBoxes writes it back unchanged on
    // save.
    protectMessages = (protectedSet & protectShowingMessages) != 0;

    if (!languagePageRemoved)
        loadLanguages(settings.readText(QStringLiteral("LANGUAGE"), QStringLiteral("FileName"),
                                        QStringLiteral("HUNGARIAN")));

    const QString resolvedName = env.resolveUserName ? env.resolveUserName() : QString();
    // The resolved user name is only the default, used when settings.ini has no Name.
    eName->setText(settings.readText(order, QStringLiteral("Name"), resolvedName));
    const QChar separator = regionalFormats().dateSeparator;
    // The mask uses the regional date separator, and the default birthday text is built with the
    // same one so it fits the mask.
    eBirthday->setInputMask(birthdayInputMask(separator));
    eBirthday->setText(
        settings.readText(order, QStringLiteral("Birthday"), defaultBirthdayText(separator)));

    cbGreeting->setChecked(settings.readBool(order, QStringLiteral("Greeting"), true));
    cbRandomAnimation->setChecked(
        settings.readBool(order, QStringLiteral("RandomAnimation"), true));
    cbHalfRandomAnimation->setChecked(
        settings.readBool(order, QStringLiteral("HalfRandomAnimation"), false));
    // The half-frequency option only makes sense with random animations on, so it follows that
    // box's state.
    cbHalfRandomAnimation->setEnabled(cbRandomAnimation->isChecked());

    // No autostart environment shows the box unchecked.
    cbAutoStart->setChecked(env.autostart && IsAutoStartOn(*env.autostart));
    tsCalendar->load(readCalendarSyncSettings(settings));
}

void TOptions::loadLanguages(const QString& storedLanguage) {
    cbLanguage->clear();
    const QStringList languages = availableLanguages(env.programFolder);
    cbLanguage->addItems(languages);
    QString wanted = storedLanguage;
    // Upper-cased the same way availableLanguages upper-cases file names, so a stored "english"
    // finds "ENGLISH".
    for (QChar& ch : wanted) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - u'a' + u'A');
    }
    const int index = languages.indexOf(wanted);
    // An unknown stored name selects the first language; an empty list leaves nothing selected.
    if (index >= 0)
        cbLanguage->setCurrentIndex(index);
    else if (!languages.isEmpty())
        cbLanguage->setCurrentIndex(0);
    // With one language or none there is nothing to choose: the page is dropped for good and
    // languagePageRemoved makes readTexts, LoadOptions and SaveOptions skip it.
    if (languages.size() < 2) {
        changingPageQuietly = true;
        pcOptions->removeTab(pcOptions->indexOf(tsLanguage));
        changingPageQuietly = false;
        tsLanguage->hide();
        languagePageRemoved = true;
    }
}

// currentPage is set after the quiet change, because the currentChanged handler also writes it.
void TOptions::showPage(QWidget* page) {
    changingPageQuietly = true;
    pcOptions->setCurrentWidget(page);
    changingPageQuietly = false;
    currentPage = page;
}

void TOptions::pageChanged(int index) {
    QWidget* arriving = pcOptions->widget(index);
    // Quiet changes and re-selecting the same page only update the record, with no validation and
    // no access question.
    if (changingPageQuietly || arriving == currentPage) {
        currentPage = arriving;
        return;
    }
    // The tab bar has no veto of its own: a refused change goes back at once.
    if (!pcOptionsChanging(currentPage))
        return;
    currentPage = arriving;
    pcOptionsChange();
}

// Each failure switches back to the page being left before the message shows, so the user sees the
// box at fault.
bool TOptions::pcOptionsChanging(QWidget* leaving) {
    if (leaving == tsPassword) {
        if (!passwordRuleHolds(mePassword->text(), meRePassword->text())) {
            showPage(leaving);
            showError(errorText(
                "DifferentPasswordLng",
                QStringLiteral("A beírt jelszavak eltérnek vagy érvénytelen karakter tartalmaznak! "
                               "(Érvénye karakterek: a-Z 0-9)!")));
            return false;
        }
        // Checked after the password rule: with the warning shown and a function protected,
        // leaving the page is refused.
        if (noPasswordRule()) {
            showPage(leaving);
            showError(errorText("NoPassword", QStringLiteral("Nincs beállított jelszó!")));
            return false;
        }
    } else if (leaving == tsOrder && eName->text().isEmpty()) {
        showPage(leaving);
        showError(errorText("NoName", QStringLiteral("A név mező kitöltése kötelező!")));
        return false;
    }
    return true;
}

// Runs after a change has been accepted; only arriving at the password page asks for access, and a
// missing askAccess hook grants it.
void TOptions::pcOptionsChange() {
    if (pcOptions->currentWidget() != tsPassword)
        return;
    const bool granted = !passwordAccess.askAccess || passwordAccess.askAccess();
    // Refused access goes quietly to the position page, so the password page is not validated on
    // the way out.
    if (!granted)
        showPage(tsPosition);
}

bool TOptions::noPasswordRule() const {
    // The visible warning stands for an empty password: it shows while the first box is empty.
    return noPasswordRuleHolds(!lNoPaswd->isHidden(), protectedSetOfBoxes());
}

// View, edit and the hidden messages bit give 1, 2 and 4: view and edit checked give 3.
int TOptions::protectedSetOfBoxes() const {
    return (cbEventView->isChecked() ? protectViewingEvents : 0) |
           (cbEventEdit->isChecked() ? protectEditingEvents : 0) |
           (protectMessages ? protectShowingMessages : 0);
}

void TOptions::cbEventViewClick(bool checked) {
    // Unchecking never needs the warning, and a change during loading is not the user's.
    if (loading || !checked)
        return;
    lNoPaswd->setVisible(mePassword->text().isEmpty());
}

void TOptions::cbRandomAnimationClick() {
    cbHalfRandomAnimation->setEnabled(cbRandomAnimation->isChecked());
}

void TOptions::updatePasswordLabels() {
    lNoPaswd->setVisible(mePassword->text().isEmpty());
    updateDifferentLabel();
}

void TOptions::updateDifferentLabel() {
    lDifferentPaswd->setVisible(mePassword->text() != meRePassword->text());
}

// Runs when focus moves into the first box from within the window.
void TOptions::mePasswordEnter() {
    // The placeholder goes: the user types the whole password again.
    mePassword->clear();
    // The empty box shows the no-password warning again, and the different-password warning
    // follows the second box.
    updatePasswordLabels();
}

void TOptions::meRePasswordEnter() {
    // Clearing the second box alone shows the different-password warning until the password is
    // retyped.
    meRePassword->clear();
    updateDifferentLabel();
}

void TOptions::passwordBoxExit(QLineEdit* box) {
    // Up to 16 characters passes; a 17th shows the length error with the range "0-16".
    if (box->text().size() <= passwordMaxLength)
        return;
    showError(errorText("PasswordMaxLength", QStringLiteral("Túl hosszú a beírt jelszó!")) +
              QStringLiteral(" (") + passwordLengthRange() + u')');
    // Back into the box, keeping what was typed there.
    returningFocus = true;
    box->setFocus(Qt::OtherFocusReason);
    returningFocus = false;
}

bool TOptions::eventFilter(QObject* watched, QEvent* event) {
    // Only the two password boxes are handled here; every other object goes to the base filter.
    if (watched != mePassword && watched != meRePassword)
        return QDialog::eventFilter(watched, event);
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!returningFocus && movesWithinWindow(static_cast<QFocusEvent*>(event))) {
            if (box == mePassword)
                mePasswordEnter();
            else
                meRePasswordEnter();
        }
        break;
    case QEvent::FocusOut:
        if (movesWithinWindow(static_cast<QFocusEvent*>(event)))
            passwordBoxExit(box);
        break;
    case QEvent::KeyPress:
        if (box == mePassword && isEnter(static_cast<QKeyEvent*>(event)->key())) {
            meRePassword->setFocus(Qt::TabFocusReason);
            // Consumed, so Enter in the first box moves to the second instead of pressing the
            // default OK button.
            return true;
        }
        break;
    // On key release the box already holds the new text, so the warnings follow every keystroke.
    case QEvent::KeyRelease:
        if (box == mePassword)
            updatePasswordLabels();
        else
            updateDifferentLabel();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// No corner is checked while the mascot stands at a place the user dragged it to.
std::optional<StageCorner> TOptions::checkedCorner() const {
    if (rbLT->isChecked())
        return StageCorner::TopLeft;
    if (rbRT->isChecked())
        return StageCorner::TopRight;
    if (rbRB->isChecked())
        return StageCorner::BottomRight;
    if (rbLB->isChecked())
        return StageCorner::BottomLeft;
    return std::nullopt;
}

// The checks run in a fixed order and each failure stops the save, so nothing is written until
// every page is valid.
void TOptions::bbOkClick() {
    if (noPasswordRule()) {
        showError(errorText("NoPassword", QStringLiteral("Nincs beállított jelszó!")));
        return;
    }
    if (!passwordRuleHolds(mePassword->text(), meRePassword->text())) {
        showError(errorText("DifferentPasswordLng",
                            QStringLiteral("A beírt jelszavak eltérnek vagy érvénytelen karatert "
                                           "tartalmaznak! (Érvényes karakterek: a-Z 0-9)")));
        return;
    }
    // A longer password could never be typed into the 16-character prompt.
    if (mePassword->text().size() > passwordMaxLength) {
        showError(errorText("PasswordMaxLength", QStringLiteral("Túl hosszú a beírt jelszó!")) +
                  QStringLiteral(" (") + passwordLengthRange() + u')');
        showPage(tsPassword);
        mePassword->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (eName->text().isEmpty()) {
        showError(errorText("NoName", QStringLiteral("A név mező kitöltése kötelező!")));
        return;
    }
    // The calendar server is checked only when one is typed and the program supplies a checker; an
    // empty problem text means the address is accepted.
    if (const QString address = tsCalendar->values().server;
        !address.isEmpty() && programHooks.calendarAddressProblem) {
        if (const QString problem = programHooks.calendarAddressProblem(address);
            !problem.isEmpty()) {
            showError(problem);
            showPage(tsCalendar);
            tsCalendar->eServer->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The displayed text is parsed, including the mask's separators, so an incomplete birthday
    // fails here.
    const QString birthdayText = eBirthday->displayText();
    const std::optional<QDate> birthday = parseDate(birthdayText);
    if (!birthday) {
        // The box's text belongs to the default only: a translation replaces it.
        showError(errorText("WrongDate", QStringLiteral("Érvénytelen a beállított dátum! (") +
                                             birthdayText + u')'));
        return;
    }
    // Personal data goes to the program before the save, with the parsed date.
    if (programHooks.applyPersonalData)
        programHooks.applyPersonalData(eName->text(), *birthday);
    SaveOptions();
    accept();
}

void TOptions::SaveOptions() {
    try {
        // The untouched placeholder leaves the stored password alone; an empty box clears it; any
        // other text is saved.
        if (mePassword->text() != QLatin1StringView(passwordPlaceholder)) {
            if (mePassword->text().isEmpty()) {
                if (passwordAccess.clear)
                    passwordAccess.clear();
            } else if (passwordAccess.save) {
                passwordAccess.save(mePassword->text());
            }
        }

        const SettingsFile settings(settingsPath());
        // Without a checked corner nothing is written, so a dragged position survives the save.
        if (const std::optional<StageCorner> corner = checkedCorner()) {
            writeStageCorner(settings, *corner);
            if (programHooks.placeStage)
                programHooks.placeStage(*corner);
        }

        // Written from the boxes plus the preserved messages bit.
        if (passwordAccess.saveProtectedSet)
            passwordAccess.saveProtectedSet(protectedSetOfBoxes());

        // With a single language there was nothing to choose: the stored
        // language stays as it is.
        if (!languagePageRemoved && cbLanguage->currentIndex() >= 0) {
            const QString language = cbLanguage->currentText();
            settings.writeText(QStringLiteral("LANGUAGE"), QStringLiteral("FileName"), language);
            // Switching the current language makes texts read afterwards come from the chosen
            // file.
            setCurrentLanguage(languageFilePath(env.programFolder, language));
        }

        settings.writeText(order, QStringLiteral("Name"), eName->text());
        // Read before it is overwritten, for the birthday comparison below.
        const QString storedBirthday = settings.readText(order, QStringLiteral("Birthday"));
        settings.writeText(order, QStringLiteral("Birthday"), eBirthday->displayText());

        settings.writeBool(order, QStringLiteral("Greeting"), cbGreeting->isChecked());
        settings.writeBool(order, QStringLiteral("RandomAnimation"),
                           cbRandomAnimation->isChecked());
        settings.writeBool(order, QStringLiteral("HalfRandomAnimation"),
                           cbHalfRandomAnimation->isChecked());
        if (programHooks.applyRandomAnimation)
            programHooks.applyRandomAnimation(cbRandomAnimation->isChecked(),
                                              cbHalfRandomAnimation->isChecked());

        if (env.autostart) {
            // Caught apart from the outer handler, so a failed autostart change reports its own
            // error and the remaining settings are still written.
            try {
                SetAutoStart(*env.autostart, cbAutoStart->isChecked());
            } catch (const std::exception&) {
                showErrorMessage(
                    QStringLiteral("AutoStart"),
                    QStringLiteral("Nem sikerült beállítani az automatikus indítás státuszát!"));
            }
        }

        const CalendarSyncSettings calendar = tsCalendar->values();
        // Compared with what is stored before writing; a typed calendar password alone is also
        // enough to apply the sync.
        const bool calendarChanged = calendar != readCalendarSyncSettings(settings);
        writeCalendarSyncSettings(settings, calendar);
        if ((calendarChanged || !tsCalendar->password().isEmpty()) &&
            programHooks.applyCalendarSync)
            programHooks.applyCalendarSync(tsCalendar->password());

        // A birthday set to today is greeted now, not tomorrow. The dates are
        // compared: "1980.01.01" and "1980.01.01." name the same day.
        if (parseDate(storedBirthday) != parseDate(eBirthday->displayText()) &&
            programHooks.birthdayCheck)
            programHooks.birthdayCheck();
    } catch (const std::exception&) {
        // Any exception thrown above and not caught by the autostart handler ends the save with
        // one error naming the settings file; what was written before it stays written.
        showErrorMessage(QStringLiteral("SettingsSave"),
                         QStringLiteral("Nem sikerült kimenteni a beállításokat!"), settingsPath());
    }
}

void TOptions::bbCancelClick() {
    // Nothing is validated or saved on Cancel.
    reject();
}
