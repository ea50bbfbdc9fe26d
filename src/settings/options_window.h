#pragma once

#include "settings/stage_corner.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class AutostartEntry;
class CalendarSyncPage;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// Where the options dialog reads and writes, and how it reaches the rest of
// the running program. Filled before the dialog is first shown.
struct OptionsEnvironment {
    QString programFolder; // holds languages/
    QString dataFolder;    // holds settings.ini
    AutostartEntry* autostart = nullptr;
    std::function<QString()> resolveUserName;
};

// The password protection as the options dialog uses it.
struct OptionsPassword {
    std::function<bool()> isSet; // a password is stored (anything but "no password")
    std::function<void(const QString& password)> save;
    std::function<void()> clear;
    // The stored protected-function set; loading and saving also replace the
    // running program's copy.
    std::function<int()> loadProtectedSet;
    std::function<void(int set)> saveProtectedSet;
    // Asks for the password; true when access is granted.
    std::function<bool()> askAccess;
};

// What the running program takes over when the options are confirmed.
struct OptionsHooks {
    // Moves the mascot into the corner at once and keeps it for later showings.
    std::function<void(StageCorner corner)> placeStage;
    std::function<void(bool randomAnimation, bool halfRandomAnimation)> applyRandomAnimation;
    std::function<void(const QString& userName, const QDate& birthday)> applyPersonalData;
    // The birthday check, run when the birthday was changed.
    std::function<void()> birthdayCheck;
    // What keeps a typed calendar server address from being used, or an
    // empty text.
    std::function<QString(const QString& address)> calendarAddressProblem;
    // Run when the calendar settings changed or a calendar password was
    // typed (empty when none was): the sync takes them at once.
    std::function<void(const QString& password)> applyCalendarSync;
};

// The options dialog: the mascot's corner, the password and the protected
// functions, the language, the other preferences and the calendar sync, on
// five pages. Nothing
// is stored before OK; the password page asks for the password first.
class TOptions : public QDialog {
    Q_OBJECT
public:
    explicit TOptions(QWidget* parent = nullptr);

    OptionsEnvironment& environment() { return env; }
    OptionsPassword& password() { return passwordAccess; }
    OptionsHooks& hooks() { return programHooks; }

    // Shows the dialog with freshly loaded values, or brings it to the front
    // when it is showing already.
    void openOptions();

    QTabWidget* pcOptions;
    QWidget* tsPosition;
    QWidget* tsPassword;
    QWidget* tsLanguage;
    QWidget* tsOrder;
    CalendarSyncPage* tsCalendar;
    QLabel* lPositionText;
    QRadioButton* rbLT;
    QRadioButton* rbRT;
    QRadioButton* rbRB;
    QRadioButton* rbLB;
    QLabel* lSetPassword;
    QLineEdit* mePassword;
    QLineEdit* meRePassword;
    QLabel* lNoPaswd;
    QLabel* lDifferentPaswd;
    QLabel* lPassword;
    QCheckBox* cbEventView;
    QCheckBox* cbEventEdit;
    QLabel* lLanguage;
    QComboBox* cbLanguage;
    QLabel* lOrder;
    QCheckBox* cbAutoStart;
    QCheckBox* cbGreeting;
    QLabel* lName;
    QLineEdit* eName;
    QLabel* lBirthDay;
    QLineEdit* eBirthday;
    QCheckBox* cbRandomAnimation;
    QCheckBox* cbHalfRandomAnimation;
    QPushButton* bbOk;
    QPushButton* bbCancel;

    void FormShow();
    void bbOkClick();
    void bbCancelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readTexts();
    void LoadOptions();
    void SaveOptions();
    void loadLanguages(const QString& storedLanguage);
    bool pcOptionsChanging(QWidget* leaving);
    void pcOptionsChange();
    void pageChanged(int index);
    void showPage(QWidget* page);
    void cbEventViewClick(bool checked);
    void cbRandomAnimationClick();
    void mePasswordEnter();
    void meRePasswordEnter();
    void passwordBoxExit(QLineEdit* box);
    void updatePasswordLabels();
    void updateDifferentLabel();
    bool noPasswordRule() const;
    int protectedSetOfBoxes() const;
    std::optional<StageCorner> checkedCorner() const;
    QString settingsPath() const;

    OptionsEnvironment env;
    OptionsPassword passwordAccess;
    OptionsHooks programHooks;
    bool loading = false;
    bool changingPageQuietly = false;
    bool returningFocus = false;
    bool languagePageRemoved = false;
    bool protectMessages = false; // bit 4 has no box of its own
    QWidget* currentPage = nullptr;
};
