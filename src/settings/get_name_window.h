#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The personal-data dialog: asks for the user's name and birthday on the
// first run. Enter in the name box moves to the birthday box, Enter in the
// birthday box presses OK. The dialog has no close box and ends only through
// OK with a valid date.
class TGetName : public QDialog {
    Q_OBJECT
public:
    explicit TGetName(QWidget* parent = nullptr);

    // Prepares a showing: texts, the resolved name, the default birthday.
    void prepare(const QString& resolvedUserName);
    // The name and birthday chosen with OK.
    const QString& userName() const { return chosenName; }
    const QDate& birthday() const { return chosenBirthday; }

    QLineEdit* nameBox() const { return meName; }
    QLineEdit* birthdayBox() const { return meBirthday; }
    QPushButton* okButton() const { return bbOk; }

    // Esc and closing from outside do nothing here.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void meNameKeyUp(int key);
    void meBirthdayKeyUp(int key);
    void bbOkClick();

    QLabel* lDatas;
    QLabel* lGetName;
    QLineEdit* meName;
    QLabel* lGetBirthday;
    QLineEdit* meBirthday;
    QPushButton* bbOk;
    QString resolvedName;
    QString chosenName;
    QDate chosenBirthday;
};

// The birthday box's input mask: four, two and two optional digit places,
// each followed by the date separator, blanks as placeholders.
QString birthdayInputMask(QChar dateSeparator);
// The text the birthday box starts with: "1980.01.01." with the separator.
QString defaultBirthdayText(QChar dateSeparator);
