#pragma once

#include "browse/event_form.h"
#include "store/event_database.h"

#include <QDialog>

#include <array>
#include <functional>

class Clock;
class EventTable;
class PaddedSpinBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;
class TGetDate;

// The event dialog: enters a new event or changes a stored one. The caller
// sets the edit target (an ID, or newEventTarget), switches the table's
// filtering off and shows the dialog modally; when it closes, the record has
// been saved and the database written, or the user has cancelled.
class TEvent : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // Pauses the reminder timer while a record is written; gives back
        // whether it ran, for resumeTimer.
        std::function<bool()> pauseTimer{};
        std::function<void(bool wasRunning)> resumeTimer{};
        // Ends the program after a failed save.
        ShutDownAndExit shutDownAndExit{};
    };

    static constexpr qint64 newEventTarget = -1;

    TEvent(EventTable& table, const Clock& clock, TGetDate& datePicker, Hooks hooks,
           QWidget* parent = nullptr);

    void setEditTarget(qint64 id) { editTarget = id; }
    qint64 EditTarget() const { return editTarget; }

    // The fields as the dialog holds them.
    EventForm form() const;

    QPlainTextEdit* mEventTitle;
    QLineEdit* meDate;
    QToolButton* bbEventDate;
    QTimeEdit* meTime;
    QComboBox* cbEventCategory;
    QComboBox* cbEventRepeat;
    PaddedSpinBox* meDayNr;
    std::array<QCheckBox*, 7> dayBoxes; // cbMo ... cbSu
    PaddedSpinBox* meSTDay;
    PaddedSpinBox* meSTHour;
    PaddedSpinBox* meSTMinute;
    QLineEdit* meSTDate;
    QLineEdit* meSTTime;
    QPushButton* bbOk;
    QPushButton* bbCancel;

    void bbOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void setTexts();
    void fillCategoryList();
    void fillRepeatList();
    void showForm(const EventForm& shown);
    void Load();
    void Save();
    void applyRepeatRules();
    void updatePreview();
    void meDateExit();
    void bbEventDateClick();
    QWidget* nextInEnterChain(QObject* from) const;

    EventTable& table;
    const Clock& clock;
    TGetDate& datePicker;
    Hooks hooks;
    qint64 editTarget = newEventTarget;
    bool notSaved = false;

    QLabel* lEventTitle;
    QLabel* lDate;
    QLabel* lTime;
    QLabel* lEventType;
    QGroupBox* gbRepeat;
    QLabel* lEventRepeat;
    QGroupBox* gbDays;
    std::array<QLabel*, 7> dayLabels;
    QGroupBox* gbWarning;
    QLabel* lATDay;
    QLabel* lATHour;
    QLabel* lATMinute;
    QLabel* meATS2;
};
