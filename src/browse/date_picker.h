#pragma once

#include "browse/name_day_table.h"

#include <QDate>
#include <QDialog>
#include <QSet>

class Clock;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TqelCalendar;

// The date picker: a calendar on which the days with events are marked, the
// names of the current day under it, and the list of all first names with
// the days of the chosen one; choosing a name goes to its next day.
//
// The caller puts its date into PickedDate, passes the days that have
// events, runs the dialog modally and reads PickedDate back: Ok writes the
// calendar's current date into it, closing the window leaves the caller's own
// date there. Everything else is rebuilt on every opening: the name days
// from "names.lst" in the program folder, the lists, the marks.
class TGetDate : public QDialog {
    Q_OBJECT

public:
    TGetDate(const Clock& clock, QString programFolder, QWidget* parent = nullptr);

    QDate PickedDate() const { return pickedDate; }
    void SetPickedDate(const QDate& date) { pickedDate = date; }
    // The days drawn as marked on the next opening.
    void SetEventDates(const QSet<QDate>& dates) { eventDates = dates; }

    const NameDayTable& NameDays() const { return nameDays; }
    QString NameDayFilePath() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void LoadNameDays();
    void FillNameList();
    void FillNameDates();
    void GoToNameDate();
    void ShowDayNames();

    void gcCalendarClick();
    void cbNamesChange();
    void cbDatesChange();
    void bbOkClick();

    const Clock& clock;
    QString programFolder;
    QDate pickedDate;
    QSet<QDate> eventDates;
    NameDayTable nameDays;

    QFrame* pDate;
    TqelCalendar* gcCalendar;
    QLabel* lName;
    QLabel* lNames;
    QComboBox* cbNames;
    QComboBox* cbDates;
    QPushButton* bbOk;
};
