/*
 * Runs the first-run dialog that asks for a user name and a birthday, with its labels taken from
 * the language file's "GETNAME FORM" section. prepare stores the proposed name and fills the
 * boxes, and showEvent centres the dialog. The event filter sends key releases in the two boxes to
 * the key-up handlers and swallows Enter presses. The only way out is bbOkClick: it stores the
 * name, parses the birthday and accepts only for a valid date. Esc and the window manager's close
 * request are ignored.
 */
#include "settings/get_name_window.h"

#include "settings/accessible_name.h"
#include "settings/ini_file.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/regional_formats.h"
#include "settings/window_placement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Section of the language file that holds this dialog's texts.
const QString section = QStringLiteral("GETNAME FORM");

// Characters with a meaning of their own in an input mask are escaped.
QString maskLiteral(QChar ch) {
    // Example: a '-' separator stays as it is, while a separator that appears in this list, such
    // as '9', becomes "\9" so that the mask reads it as a literal.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    return special.contains(ch) ? QString(u'\\') + ch : QString(ch);
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// With '.' the mask is "9999.99.99.; ": eleven places, the same as the birthday box's maximum
// length, with a blank as the placeholder character.
QString birthdayInputMask(QChar dateSeparator) {
    const QString separator = maskLiteral(dateSeparator);
    return QStringLiteral("9999") + separator + QStringLiteral("99") + separator +
           QStringLiteral("99") + separator + QStringLiteral("; ");
}

QString defaultBirthdayText(QChar dateSeparator) {
    return QStringLiteral("1980") + dateSeparator + QStringLiteral("01") + dateSeparator +
           QStringLiteral("01") + dateSeparator;
}

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the system buttons, so
// the dialog has no close box.
TGetName::TGetName(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , lDatas(new QLabel(this))
    , lGetName(new QLabel(this))
    , meName(new QLineEdit(this))
    , lGetBirthday(new QLabel(this))
    , meBirthday(new QLineEdit(this))
    , bbOk(new QPushButton(this)) {
    setObjectName(QStringLiteral("TGetName"));
    lDatas->setObjectName(QStringLiteral("lDatas"));
    lGetName->setObjectName(QStringLiteral("lGetName"));
    meName->setObjectName(QStringLiteral("meName"));
    lGetBirthday->setObjectName(QStringLiteral("lGetBirthday"));
    meBirthday->setObjectName(QStringLiteral("meBirthday"));
    bbOk->setObjectName(QStringLiteral("bbOk"));
    // It blocks no other window: the tray menu opens meanwhile, every item
    // greyed, instead of not answering at all.
    setWindowModality(Qt::WindowModal);

    meName->setMaxLength(IniFile::maxValueLength);
    // Eleven is the length of the mask: 4 + 1 + 2 + 1 + 2 + 1.
    meBirthday->setMaxLength(11);
    // Enter is handled on key release, as the boxes move on then; the
    // button must not take Enter presses as the dialog's default.
    bbOk->setAutoDefault(false);
    bbOk->setDefault(false);
    bbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
    connect(bbOk, &QPushButton::clicked, this, &TGetName::bbOkClick);
    // The filter routes key events from both boxes through eventFilter.
    meName->installEventFilter(this);
    meBirthday->installEventFilter(this);

    auto* birthdayRow = new QHBoxLayout;
    birthdayRow->addWidget(meBirthday, 1);
    birthdayRow->addWidget(bbOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lDatas);
    layout->addWidget(lGetName);
    layout->addWidget(meName);
    layout->addWidget(lGetBirthday);
    layout->addLayout(birthdayRow);
    // The dialog's size follows its contents and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(193);
}

void TGetName::prepare(const QString& resolvedUserName) {
    // The name is stored before FormShow runs, because FormShow copies it into the name box.
    resolvedName = resolvedUserName;
    FormShow();
}

void TGetName::FormShow() {
    setWindowTitle(languageText(section, QStringLiteral("CaptionText"), QStringLiteral("Név:")));
    lDatas->setText(languageText(section, QStringLiteral("DatasText"),
                                 QStringLiteral("Kérjük add meg az alábbi adataidat:")));
    lGetName->setText(
        languageText(section, QStringLiteral("GetNameText"), QStringLiteral("Felhasználónév")));
    lGetBirthday->setText(languageText(section, QStringLiteral("GetBirthdayText"),
                                       QStringLiteral("Születési dátum")));
    nameAfterLabel(*meName, *lGetName);
    nameAfterLabel(*meBirthday, *lGetBirthday);
    bbOk->setAccessibleName(
        languageText(section, QStringLiteral("OkButtonName"), QStringLiteral("Ok")));
    bbOk->setToolTip(bbOk->accessibleName());
    const QChar separator = regionalFormats().dateSeparator;
    // The mask is set before the default text so that the text is placed into the mask's places.
    meBirthday->setInputMask(birthdayInputMask(separator));
    meBirthday->setText(defaultBirthdayText(separator));
    meName->setText(resolvedName);
    // Enabled even for an empty name until a key is released in the box.
    bbOk->setEnabled(true);
    meName->setFocus();
}

void TGetName::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred after the base class has shown it.
    centreOnScreen(*this);
    meName->setFocus();
}

bool TGetName::eventFilter(QObject* watched, QEvent* event) {
    // Key releases drive the handlers, and only Enter presses are swallowed; every other event
    // goes on to QDialog.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == meName)
            meNameKeyUp(key);
        else if (watched == meBirthday)
            meBirthdayKeyUp(key);
    } else if (event->type() == QEvent::KeyPress && (watched == meName || watched == meBirthday) &&
               isEnter(static_cast<QKeyEvent*>(event)->key())) {
        // Swallowed so that QDialog does not treat the press as its own.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TGetName::meNameKeyUp(int key) {
    // Any non-empty text enables OK, even one that is only blanks.
    bbOk->setEnabled(!meName->text().isEmpty());
    if (isEnter(key))
        meBirthday->setFocus();
}

void TGetName::meBirthdayKeyUp(int key) {
    // Enter does nothing while OK is disabled, so an empty name blocks this path to OK.
    if (isEnter(key) && bbOk->isEnabled())
        bbOkClick();
}

void TGetName::bbOkClick() {
    // The name is stored even when the date then fails, and it is overwritten on the next try.
    chosenName = meName->text();
    // displayText is parsed rather than text, so the string includes the mask's separators.
    const std::optional<QDate> date = parseDate(meBirthday->displayText());
    if (!date) {
        showErrorMessage(QStringLiteral("WrongDate"),
                         QStringLiteral("Érvénytelen a beállított dátum!"));
        // The dialog stays open with the birthday box focused, so the user can correct the date.
        meBirthday->setFocus();
        return;
    }
    chosenBirthday = *date;
    accept();
}

// Left empty so that Esc, which reaches QDialog::reject, does not close the dialog.
void TGetName::reject() {}

void TGetName::closeEvent(QCloseEvent* event) {
    // The window manager's close request is refused; the program itself may
    // still close the dialog when it ends.
    if (event->spontaneous())
        event->ignore();
}
