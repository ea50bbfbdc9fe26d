#pragma once

#include <QDialog>
#include <QIcon>

#include <functional>

class QLabel;
class QPushButton;

// The maker's web site, named in the about box, and its client page that the
// box's link opens.
inline constexpr char makerAddress[] = "https://vombrel.example/";
inline constexpr char makerClientPage[] = "https://vombrel.example/kliens";

// The about box: the mascot, the program's name and version, the maker's
// address, the credits of the shipped data and the licences. Every text comes
// from the language section "ABOUT FORM".
class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);

    void setPicture(const QIcon& picture);
    void setVersion(const QString& version) { programVersion = version; }
    // Opens the web page of the address link.
    void setAddressOpener(std::function<void(const QString& address)> opener) {
        openAddress = std::move(opener);
    }

    // Shows the box with fresh texts, or brings it to the front.
    void openAbout();

    QLabel* lPicture;
    QLabel* lTitle;
    QLabel* lVersion;
    QLabel* lURL;
    QLabel* lCredits;
    QLabel* lLicense;
    QPushButton* bbClose;

    void FormShow();

private:
    QString programVersion;
    std::function<void(const QString&)> openAddress;
};
