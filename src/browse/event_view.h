#pragma once

#include "browse/event_view_rules.h"

#include <QDate>
#include <QDialog>

#include <functional>

class Clock;
class EventTable;
class QAbstractButton;
class TEventEditor;
class QButtonGroup;
class QFrame;
class QPushButton;
class QTableWidget;
class QToolButton;
class TqelCalendar;

// The event view: a read-only window with a calendar on which every day
// with an event is marked, and the list of the events of the chosen day,
// Monday-to-Sunday week or range of days. It opens in day mode on today,
// changes no event, and leaves the table's filter, sort order and the
// editor's title search as it found them.
class TEventView : public QDialog {
    Q_OBJECT

public:
    // Opens the event editor modally on the range first..last; set by the
    // part that owns the editor. Until then the editor button is disabled.
    using EditorOpener = std::function<void(const QDate& first, const QDate& last)>;

    TEventView(EventTable& table, const Clock& clock, std::function<QString()> userName,
               QWidget* parent = nullptr);

    void setEditorOpener(EditorOpener opener);

    ViewMode viewMode() const { return mode; }

    // Opening: texts, marks, day mode on today, the list. Also the refresh
    // after an import.
    void FormShow();
    // Refills the list for the mode and the calendar's selection.
    void FillViewList();
    // Marks on the calendar the days that have events.
    void MarkEventDays();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readTexts();
    void setViewMode(ViewMode newMode);
    void gcCalendarClick();
    void bbEventEditorClick();

    EventTable& table;
    const Clock& clock;
    std::function<QString()> userName;
    EditorOpener openEditor;
    ViewMode mode = ViewMode::Day;

    QFrame* pCalendar;
    TqelCalendar* gcCalendar;
    QButtonGroup* viewButtons;
    QToolButton* sbDayView;
    QToolButton* sbWeekView;
    QToolButton* sbDateView;
    QPushButton* bbEventEditor;
    QPushButton* bbCancel;
    QTableWidget* asgEventsList;
};

// Opens the event editor from the view: filtered to the range, with no
// category chosen (so it shows every category) and no title search, marked
// as opened from the view while it shows, modal to the view alone; an editor
// that is showing already comes to the front.
TEventView::EditorOpener eventEditorOpener(TEventEditor& editor, QWidget& view);
