/*
 * Builds and runs the message dialog. The constructor turns the button-bit set into buttons in a
 * fixed order, using the table of bits, result codes and captions, and marks a default and a
 * cancel button. A button with a nonzero result calls press, which stores the result before ending
 * the dialog, so pressedResult is already set when exec returns or finished fires. Esc goes
 * through reject to the cancel button, and window-manager close requests are ignored, so only a
 * button ends the dialog. Two presenters open it: one waits for the answer, the other reports it
 * later through a callback.
 */
#include "settings/message_box_window.h"

#include "settings/language_file.h"
#include "settings/window_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// One row of the button table: the set bit that selects it, the result code its click gives, its
// language key and its Hungarian default caption.
struct ButtonSpec {
    int bit;
    int result; // 0: the button does not close the dialog
    const char* key;
    const char* defaultCaption;
};

// In the order the buttons appear.
constexpr std::array<ButtonSpec, 11> buttonSpecs{{
    {MsgButton::Yes, MsgResult::Yes, "BYes", "&Igen"},
    {MsgButton::No, MsgResult::No, "BNo", "&Nem"},
    {MsgButton::Ok, MsgResult::Ok, "BOk", "&Rendben"},
    {MsgButton::Cancel, MsgResult::Cancel, "BCancel", "&Mégsem"},
    {MsgButton::Abort, MsgResult::Abort, "BAbort", "&Kilépés"},
    {MsgButton::Retry, MsgResult::Retry, "BRetry", "&Újra"},
    {MsgButton::Ignore, MsgResult::Ignore, "BIgnore", "Rá&hagy"},
    {MsgButton::All, MsgResult::All, "BAll", "Min&d"},
    {MsgButton::NoToAll, MsgResult::NoToAll, "BNoToAll", "&Egyet sem"},
    {MsgButton::YesToAll, MsgResult::YesToAll, "BYesToAll", "Minde&gyiket"},
    {MsgButton::Help, 0, "BHelp", "&Súgó"},
}};

// Help is the highest bit (1 << 10), so this is (1 << 11) - 1 = 2047: every known bit set.
constexpr int knownButtons = (MsgButton::Help << 1) - 1;
// The width every button gets at least, even when all captions are shorter.
constexpr int minimumButtonWidth = 75;
// Bounds of the message column: short texts are widened to the minimum, long ones wrap at the
// maximum.
constexpr int minimumTextWidth = 160;
constexpr int maximumTextWidth = 480;

// The language section of the dialog's title and captions.
const QString section = QStringLiteral("MSG DIALOG");

// Sets hasIcon to false for Custom and any other value; the returned pixmap is then not used.
QStyle::StandardPixmap kindIcon(MsgKind kind, bool& hasIcon) {
    hasIcon = true;
    switch (kind) {
    case MsgKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MsgKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MsgKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MsgKind::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    default:
        hasIcon = false;
        return QStyle::SP_CustomBase;
    }
}

} // namespace

// The first of Ok, Yes, Retry that is in the set: Yes|No gives Yes, Abort|Retry|Ignore gives
// Retry.
int defaultButtonOf(int buttons) {
    for (const int candidate : {int(MsgButton::Ok), int(MsgButton::Yes), int(MsgButton::Retry)}) {
        if (buttons & candidate)
            return candidate;
    }
    return 0;
}

// The first of Cancel, No, Ok that is in the set: Yes|No gives No, while Abort|Retry|Ignore gives
// 0, so Esc does nothing there.
int cancelButtonOf(int buttons) {
    for (const int candidate : {int(MsgButton::Cancel), int(MsgButton::No), int(MsgButton::Ok)}) {
        if (buttons & candidate)
            return candidate;
    }
    return 0;
}

QString messageDialogTitle(MsgKind kind) {
    switch (kind) {
    case MsgKind::Warning:
        return languageText(section, QStringLiteral("TypeWarning"), QStringLiteral("Figyelem..."));
    case MsgKind::Error:
        return languageText(section, QStringLiteral("TypeError"), QStringLiteral("Hiba..."));
    case MsgKind::Information:
        return languageText(section, QStringLiteral("TypeInformation"), QStringLiteral("Info..."));
    case MsgKind::Confirmation:
        return languageText(section, QStringLiteral("TypeConfirmation"),
                            QStringLiteral("Kérdés..."));
    case MsgKind::Custom:
        return languageText(section, QStringLiteral("TypeCustom"), QStringLiteral("Üzenet..."));
    }
    // Reached only for a value outside the enumeration; its default title is empty.
    return languageText(section, QStringLiteral("TypeElse"), QString());
}

// The window flags ask only for a title bar, so the frame shows no close box.
TMsgDialog::TMsgDialog(const QString& text, MsgKind kind, int buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(messageDialogTitle(kind));
    setModal(true);
    // A set without any known button would leave no way out.
    if ((buttons & knownButtons) == 0)
        buttons = MsgButton::Ok;

    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(16);
    bool hasIcon = false;
    const QStyle::StandardPixmap iconKind = kindIcon(kind, hasIcon);
    if (hasIcon) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("lIcon"));
        // The icon is scaled to the style's message-box icon size.
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(iconKind, nullptr, this).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        textRow->addWidget(icon);
    }
    auto* message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("lMessage"));
    message->setWordWrap(true);
    // Plain text, so a message containing markup-like characters shows them as typed.
    message->setTextFormat(Qt::PlainText);
    // As wide as the text needs up to a limit, then wrapped: a word-wrapped
    // label alone would wrap even a short question.
    const int naturalWidth =
        message->fontMetrics()
            .boundingRect(QRect(0, 0, maximumTextWidth, 10000), Qt::TextWordWrap, text)
            .width();
    message->setFixedWidth(std::clamp(naturalWidth + 2, minimumTextWidth, maximumTextWidth));
    textRow->addWidget(message, 1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    const int defaultBit = defaultButtonOf(buttons);
    const int cancelBit = cancelButtonOf(buttons);
    int buttonWidth = minimumButtonWidth;
    for (const ButtonSpec& spec : buttonSpecs) {
        if (!(buttons & spec.bit))
            continue;
        // The caption comes from the language file by the spec's key; the default is UTF-8 because
        // of its accented letters.
        auto* button = new QPushButton(languageText(section, QString::fromLatin1(spec.key),
                                                    QString::fromUtf8(spec.defaultCaption)),
                                       this);
        // "BYes" becomes the object name "bYes": the key's leading letter is replaced by a
        // lower-case b.
        button->setObjectName(QStringLiteral("b") + QString::fromLatin1(spec.key).mid(1));
        button->setAutoDefault(true);
        const int result = spec.result;
        // Help has result 0, so its click is not connected and it never ends the dialog.
        if (result != 0)
            connect(button, &QPushButton::clicked, this, [this, result] { press(result); });
        if (spec.bit == defaultBit) {
            button->setDefault(true);
            defaultPush = button;
        }
        if (spec.bit == cancelBit)
            cancelPush = button;
        // The widest caption decides the common width, which is at least 75.
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
        pushButtons.push_back(button);
        buttonRow->addWidget(button);
    }
    // All buttons are given one width only after every one has been measured.
    for (QPushButton* button : pushButtons)
        button->setFixedWidth(buttonWidth);
    buttonRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    layout->addLayout(textRow);
    layout->addLayout(buttonRow);
    // The dialog takes exactly its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Focus goes to the default button so Enter presses it; without one, the first button takes
    // focus.
    if (defaultPush)
        defaultPush->setFocus();
    else if (!pushButtons.empty())
        pushButtons.front()->setFocus();
}

// The result is stored before done, which emits finished, so handlers of finished and the caller
// of exec read it through pressedResult.
void TMsgDialog::press(int result) {
    pressed = result;
    done(result);
}

// The base reject is not called: without a cancel button Esc changes nothing, and with one the
// click goes through press like a mouse click.
void TMsgDialog::reject() {
    if (cancelPush)
        cancelPush->click();
}

// A close that the program itself requests is not spontaneous and is allowed.
void TMsgDialog::closeEvent(QCloseEvent* event) {
    // Only a button ends the dialog; a close request from the window manager
    // is refused like a click on a missing close box.
    if (event->spontaneous())
        event->ignore();
}

void TMsgDialog::showEvent(QShowEvent* event) {
    // Centred after the base class has shown it, when its fixed size is known.
    QDialog::showEvent(event);
    centreOnScreen(*this);
}

// The owner is the active window only when it is a dialog; any other active window gives a dialog
// without a parent.
int showMessageBoxWindow(const QString& text, MsgKind kind, int buttons) {
    // Modal to the dialog that raised the message (the options, the editor)
    // and to nothing else: an application-modal message would also block
    // the tray icon and its menu.
    QWidget* owner = qobject_cast<QDialog*>(QApplication::activeWindow());
    TMsgDialog dialog(text, kind, buttons, owner);
    dialog.setWindowModality(Qt::WindowModal);
    // exec returns only after a button has called press, since Esc and close requests cannot end
    // the dialog otherwise.
    dialog.exec();
    return dialog.pressedResult();
}

void openMessageBoxWindow(const QString& text, MsgKind kind, int buttons,
                          std::function<void(int result)> done) {
    // Made on the heap and without a parent, because it outlives this call.
    auto* dialog = new TMsgDialog(text, kind, buttons);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    // The dialog is the connection's context, so the callback runs once, when that dialog
    // finishes, with the result press stored.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, done = std::move(done)] { done(dialog->pressedResult()); });
    // Raised and activated so the question comes in front even though nothing is blocked behind
    // it.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
