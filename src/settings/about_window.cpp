/*
 * Builds the about dialog's widgets and layout once in the constructor, and fills in every text in
 * FormShow from the "ABOUT FORM" language section with Hungarian defaults, so a changed language
 * shows on the next opening. A click on the address link opens nothing itself; it is forwarded to
 * the opener set with setAddressOpener. The picture and version come from the owner through
 * setPicture and setVersion, and the version shows only once FormShow runs.
 */
#include "settings/about_window.h"

#include "settings/language_file.h"
#include "settings/window_placement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString section = QStringLiteral("ABOUT FORM");

// Looks the key up in the section, with defaultText when the language file gives none.
QString text(const char* key, const QString& defaultText) {
    return languageText(section, QString::fromLatin1(key), defaultText);
}

// Credits and licence are long texts, so they wrap and can be selected with the mouse.
QLabel* wrappingLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TAbout::TAbout(QWidget* parent)
    : QDialog(parent)
    , lPicture(new QLabel(this))
    , lTitle(new QLabel(this))
    , lVersion(new QLabel(this))
    , lURL(new QLabel(this))
    , lCredits(wrappingLabel(this, "lCredits"))
    , lLicense(wrappingLabel(this, "lLicense"))
    , bbClose(new QPushButton(this)) {
    setObjectName(QStringLiteral("TAbout"));
    lPicture->setObjectName(QStringLiteral("lPicture"));
    lTitle->setObjectName(QStringLiteral("lTitle"));
    lVersion->setObjectName(QStringLiteral("lVersion"));
    lURL->setObjectName(QStringLiteral("lURL"));
    bbClose->setObjectName(QStringLiteral("bbClose"));

    lTitle->setText(QStringLiteral("Vombrel e-Tirnel"));
    QFont titleFont = lTitle->font();
    titleFont.setBold(true);
    // Scaled from the inherited point size: 9 pt becomes 14.4 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    lTitle->setFont(titleFont);
    lPicture->setAlignment(Qt::AlignCenter);
    lURL->setTextFormat(Qt::RichText);
    // Links react to mouse and keyboard, but Qt is not asked to open them, so linkActivated
    // carries the href to the lambda.
    lURL->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lURL, &QLabel::linkActivated, this, [this](const QString& address) {
        // Without an opener the click is ignored.
        if (openAddress)
            openAddress(address);
    });
    connect(bbClose, &QPushButton::clicked, this, &QDialog::accept);
    // Default button, so Enter closes the dialog.
    bbClose->setDefault(true);

    auto* heading = new QVBoxLayout;
    heading->addWidget(lTitle);
    heading->addWidget(lVersion);
    heading->addWidget(lURL);
    heading->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(lPicture);
    top->addSpacing(12);
    // Stretch 1 gives the heading column the spare width beside the picture.
    top->addLayout(heading, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(lCredits);
    layout->addWidget(lLicense);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A fixed width gives the wrapping labels a known line length, so their height follows their
    // text.
    lCredits->setFixedWidth(420);
    lLicense->setFixedWidth(420);
}

void TAbout::setPicture(const QIcon& picture) {
    // Rendered for the window's pixel ratio, so at ratio 2 the 96x96 picture can have up to
    // 192x192 pixels.
    lPicture->setPixmap(picture.pixmap(QSize(96, 96), devicePixelRatio()));
}

void TAbout::openAbout() {
    // FormShow is handed to openModeless as the step that refreshes the texts.
    openModeless(*this, [this] { FormShow(); });
}

void TAbout::FormShow() {
    setWindowTitle(text("AboutText", QStringLiteral("Programról:")));
    // Until setVersion is called the version is empty, leaving the label and a space.
    lVersion->setText(text("VersionText", QStringLiteral("Verzió")) + u' ' + programVersion);
    const QString address = text("URLText", QString::fromLatin1(makerAddress));
    // The href is always the client page. The shown text comes from the language file and is
    // HTML-escaped, so characters such as & or < in it appear as typed.
    lURL->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(QString::fromLatin1(makerClientPage), address.toHtmlEscaped()));
    // The accessible name is the plain address, without markup.
    lURL->setAccessibleName(address);
    lCredits->setText(text(
        "CreditsText",
        QStringLiteral("A névnapok adatai a FreeBSD naptárfájljaiból (BSD-licenc), a nevnap "
                       "(MIT-licenc, (c) 2021 David Uri) és a nevnapok-json (MIT-licenc, (c) 2020 "
                       "Belső Dániel) adataiból származnak.")));
    lLicense->setText(
        text("LicenseText", QStringLiteral("Felhasznált könyvtárak: Qt 6 (LGPLv3), rlottie "
                                           "(MIT), SQLite (közkincs), libsodium (ISC).")));
    // The & marks the button's mnemonic letter.
    bbClose->setText(text("CloseButton", QStringLiteral("&Bezárás")));
}
