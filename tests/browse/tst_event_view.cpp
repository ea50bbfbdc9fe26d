/*
 * Tests the event view window: a calendar with day, week and range modes, the list of events for
 * the selected days, the marked dates, and the button that opens the editor. init writes the
 * December fixture to a fresh file, opens the table sorted by Date;Time;Title, and builds the view
 * with a user-name function returning "Anna". open sets the fake clock to noon of the given day
 * before showing, so that day becomes the view's today. The tests find widgets by object name and
 * click calendar day cells to drive the view.
 */
#include "browse/calendar_control.h"
#include "browse/date_picker.h"
#include "browse/event_dialog.h"
#include "browse/event_editor.h"
#include "browse/event_view.h"
#include "store/event_fixtures.h"
#include "store/event_table.h"
#include "support/fake_clock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// A week in December 2026 (Monday the 7th to Sunday the 13th) with the days
// around it; two events share the Wednesday, the Sunday's is hidden.
std::vector<EventRecord> december() {
    // Builds a sample record with the given title, day and hour in December 2026, then sets its
    // id.
    const auto event = [](qint64 id, const char* title, int day, int hour) {
        return withId(sampleRecord(QString::fromUtf8(title), QDate(2026, 12, day), QTime(hour, 0)),
                      id);
    };
    EventRecord hidden = event(4, "Meglepetés", 13, 10);
    hidden.category = QStringLiteral("6");
    // Ids 3 and 5 share the 9th but are written 18:00 first; the sort order makes the list show
    // the 8:00 event first.
    return {event(1, "Előző szombat", 5, 12),
            event(2, "Hétfő reggel", 7, 9),
            event(3, "Mozi", 9, 18),
            event(5, "Hívd fel $USERNAME<BR>anyját", 9, 8),
            hidden,
            event(6, "Következő hét", 14, 7)};
}

} // namespace

class EventViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensInDayModeOnToday();
    void editorFilterDoesNotNarrowTheList();
    void weekMode_data();
    void weekMode();
    void rangeMode_data();
    void rangeMode();
    void editorOpenedOnTheShownRange();
    void editorFromWeekModeShowsThatWeekWithEveryCategory();
    void refreshReturnsToDayModeOnToday();

private:
    void open(const QDate& today);
    QStringList listedTitles() const;
    void clickDay(const QDate& date, Qt::MouseButton button);
    template <typename Widget> Widget* child(const char* name) const {
        return view->findChild<Widget*>(QLatin1StringView(name));
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<EventTable> table;
    // Held by value and moved to each test's day by open, so one clock serves the table, the view
    // and any editor built in a test.
    FakeClock clock;
    std::unique_ptr<TEventView> view;
};

void EventViewTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    const QString path = folder->filePath(QStringLiteral("database.dat"));
    EventTable::createFile(path, december());
    table = std::make_unique<EventTable>();
    table->open(path);
    // Date;Time;Title sorting makes same-day events list by time.
    table->setSortFields(QStringLiteral("Date;Time;Title"));
    // The view puts this name in place of $USERNAME and shows <BR> as a space, turning fixture 5
    // into "Hívd fel Anna anyját".
    view = std::make_unique<TEventView>(*table, clock, [] { return QStringLiteral("Anna"); });
}

// The view goes before the table, and the table before the folder that holds its file.
void EventViewTest::cleanup() {
    view.reset();
    table.reset();
    folder.reset();
}

// The clock is set before show because the view picks its starting day when shown; waiting for
// exposure lets the mouse clicks that follow reach a mapped window.
void EventViewTest::open(const QDate& today) {
    clock.set(QDateTime(today, QTime(12, 0)));
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

QStringList EventViewTest::listedTitles() const {
    auto* list = child<QTableWidget>("asgEventsList");
    QStringList titles;
    for (int row = 0; row < list->rowCount(); ++row)
        titles.append(list->item(row, 2)->text());
    return titles;
}

// An empty cell rectangle means the calendar is not showing that date, and the date is printed
// with the failure.
void EventViewTest::clickDay(const QDate& date, Qt::MouseButton button) {
    auto* calendar = child<TqelCalendar>("gcCalendar");
    const QRect cell = calendar->DayCellRect(date);
    QVERIFY2(!cell.isEmpty(), qPrintable(date.toString(Qt::ISODate)));
    QTest::mouseClick(calendar, button, Qt::NoModifier, cell.center());
}

void EventViewTest::opensInDayModeOnToday() {
    open(QDate(2026, 12, 9));

    QCOMPARE(view->windowTitle(), QStringLiteral("Esemény nézet:"));
    // Day mode is the default: the selection is only today and the today button is on.
    QCOMPARE(view->viewMode(), ViewMode::Day);
    QVERIFY(child<QToolButton>("sbDayView")->isChecked());
    auto* calendar = child<TqelCalendar>("gcCalendar");
    QCOMPARE(calendar->SelStart(), QDate(2026, 12, 9));
    QCOMPARE(calendar->SelEnd(), QDate(2026, 12, 9));
    QVERIFY(calendar->TodayButtonEnabled());
    // Every day with an event is marked once, the hidden event's too.
    QCOMPARE(calendar->MarkedDates(),
             (QSet<QDate>{QDate(2026, 12, 5), QDate(2026, 12, 7), QDate(2026, 12, 9),
                          QDate(2026, 12, 13), QDate(2026, 12, 14)}));

    auto* list = child<QTableWidget>("asgEventsList");
    QCOMPARE(list->horizontalHeaderItem(2)->text(), QStringLiteral("Esemény leírása:"));
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("2026.12.09"));
    // The hour here has no leading zero.
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("8:00:00"));
    QCOMPARE(listedTitles(),
             (QStringList{QStringLiteral("Hívd fel Anna anyját"), QStringLiteral("Mozi")}));
    // Without an editor to open, its button is off.
    QVERIFY(!child<QPushButton>("bbEventEditor")->isEnabled());

    // A day without events shows none.
    clickDay(QDate(2026, 12, 10), Qt::LeftButton);
    QCOMPARE(listedTitles(), QStringList());
}

// The view must list by its own rules yet leave the editor's filter, filter callback and sort
// fields on the table untouched.
void EventViewTest::editorFilterDoesNotNarrowTheList() {
    // What the editor may leave behind: a filter, a title search that
    // matches nothing, and its own sort order.
    table->setFilter(QStringLiteral("[Category] = '0'"));
    table->setFiltered(true);
    table->setFilterCallback([](const EventRecord&) { return false; });
    table->setSortFields(QStringLiteral("Title"));
    open(QDate(2026, 12, 9));

    QCOMPARE(listedTitles(),
             (QStringList{QStringLiteral("Hívd fel Anna anyját"), QStringLiteral("Mozi")}));
    QCOMPARE(table->filter(), QStringLiteral("[Category] = '0'"));
    QVERIFY(table->isFiltered());
    // recordCount 0 shows the callback still rejects every record in the table's own filtered view
    // after the view has shown its two events.
    QCOMPARE(table->recordCount(), 0);
    QCOMPARE(table->sortFields(), QStringLiteral("Title"));
}

// Weeks run Monday to Sunday around today. The hidden event on Sunday the 13th is still listed,
// and the year-end week from 28 December to 3 January has no events.
void EventViewTest::weekMode_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("monday");
    QTest::addColumn<QDate>("sunday");
    QTest::addColumn<QStringList>("titles");
    const QStringList week{QStringLiteral("Hétfő reggel"), QStringLiteral("Hívd fel Anna anyját"),
                           QStringLiteral("Mozi"), QStringLiteral("Meglepetés")};
    QTest::newRow("on a Sunday, the six days before it")
        << QDate(2026, 12, 13) << QDate(2026, 12, 7) << QDate(2026, 12, 13) << week;
    QTest::newRow("on a Monday, the six days after it")
        << QDate(2026, 12, 7) << QDate(2026, 12, 7) << QDate(2026, 12, 13) << week;
    QTest::newRow("across the turn of the year")
        << QDate(2026, 12, 31) << QDate(2026, 12, 28) << QDate(2027, 1, 3) << QStringList();
}

void EventViewTest::weekMode() {
    QFETCH(QDate, today);
    QFETCH(QDate, monday);
    QFETCH(QDate, sunday);
    QFETCH(QStringList, titles);
    open(today);
    child<QToolButton>("sbWeekView")->click();

    // Week mode moves the calendar to the Monday and turns off both the today button and free
    // range selection.
    auto* calendar = child<TqelCalendar>("gcCalendar");
    QCOMPARE(view->viewMode(), ViewMode::Week);
    QCOMPARE(calendar->SelStart(), monday);
    QCOMPARE(calendar->SelEnd(), sunday);
    QCOMPARE(calendar->CalendarDate(), monday);
    QVERIFY(!calendar->TodayButtonEnabled());
    QVERIFY(!calendar->Options().testFlag(csSelectionEnabled));
    QCOMPARE(listedTitles(), titles);

    // A click on any day shows that day's week.
    clickDay(sunday.addDays(1), Qt::LeftButton);
    QCOMPARE(calendar->SelStart(), monday.addDays(7));
    QCOMPARE(calendar->SelEnd(), sunday.addDays(7));
}

// A left click sets one end and a right click the other, both inclusive; a right-clicked day
// before the start becomes the start and the left-clicked day the end.
void EventViewTest::rangeMode_data() {
    QTest::addColumn<QDate>("leftClicked");
    QTest::addColumn<QDate>("rightClicked");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("right click after the start")
        << QDate(2026, 12, 9) << QDate(2026, 12, 14) << QDate(2026, 12, 9) << QDate(2026, 12, 14)
        << QStringList{QStringLiteral("Hívd fel Anna anyját"), QStringLiteral("Mozi"),
                       QStringLiteral("Meglepetés"), QStringLiteral("Következő hét")};
    QTest::newRow("right click before the start swaps the ends")
        << QDate(2026, 12, 9) << QDate(2026, 12, 5) << QDate(2026, 12, 5) << QDate(2026, 12, 9)
        << QStringList{QStringLiteral("Előző szombat"), QStringLiteral("Hétfő reggel"),
                       QStringLiteral("Hívd fel Anna anyját"), QStringLiteral("Mozi")};
}

void EventViewTest::rangeMode() {
    QFETCH(QDate, leftClicked);
    QFETCH(QDate, rightClicked);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QStringList, titles);
    // Today, the 11th, has no events, so the list starts empty.
    open(QDate(2026, 12, 11));
    child<QToolButton>("sbDateView")->click();
    auto* calendar = child<TqelCalendar>("gcCalendar");
    QVERIFY(calendar->Options().testFlag(csSelectionEnabled));
    QVERIFY(!calendar->TodayButtonEnabled());

    clickDay(leftClicked, Qt::LeftButton);
    // Both rows left-click the 9th, which has two events.
    QCOMPARE(listedTitles().size(), leftClicked == QDate(2026, 12, 9) ? 2 : 0);
    clickDay(rightClicked, Qt::RightButton);
    QCOMPARE(calendar->SelStart(), start);
    QCOMPARE(calendar->SelEnd(), end);
    QCOMPARE(listedTitles(), titles);
}

// The opener receives the first and last day of the shown week and adds an event while it runs;
// once it returns, the view must list and mark the new event and stay in week mode.
void EventViewTest::editorOpenedOnTheShownRange() {
    QDate openedFirst;
    QDate openedLast;
    view->setEditorOpener([&](const QDate& first, const QDate& last) {
        openedFirst = first;
        openedLast = last;
        // What the user does in the editor: a new event in that week.
        table->append();
        table->buffer() = sampleRecord(QStringLiteral("Új"), QDate(2026, 12, 10), QTime(9, 0));
        table->post();
    });
    open(QDate(2026, 12, 9));
    child<QToolButton>("sbWeekView")->click();
    auto* editorButton = child<QPushButton>("bbEventEditor");
    QVERIFY(editorButton->isEnabled());
    editorButton->click();

    QCOMPARE(openedFirst, QDate(2026, 12, 7));
    QCOMPARE(openedLast, QDate(2026, 12, 13));
    // Back from the editor the view shows the change at once.
    QVERIFY(listedTitles().contains(QStringLiteral("Új")));
    QVERIFY(child<TqelCalendar>("gcCalendar")->MarkedDates().contains(QDate(2026, 12, 10)));
    QCOMPARE(view->viewMode(), ViewMode::Week);
}

// A real editor that still holds the category "Rejtett" and the title search "Mozi" from an
// earlier use. Opened from the week view, it must show that week with the any-category label and
// an empty search, and clear OpenedFromEventView once closed.
void EventViewTest::editorFromWeekModeShowsThatWeekWithEveryCategory() {
    TGetDate picker(clock, QString());
    TEvent eventDialog(*table, clock, picker, TEvent::Hooks{});
    TEventEditor editor(*table, clock, eventDialog, picker, TEventEditor::Hooks{});
    // What the editor kept from its last use: a category and a title search.
    editor.show();
    editor.cbCategory->setCurrentIndex(editor.cbCategory->findText(QStringLiteral("Rejtett")));
    editor.meTitle->setText(QStringLiteral("Mozi"));
    // Closes the editor so it is not showing when the view opens it.
    editor.reject();
    view->setEditorOpener(eventEditorOpener(editor, *view));
    open(QDate(2026, 12, 9));
    child<QToolButton>("sbWeekView")->click();

    QStringList shown;
    bool fromView = false;
    // A zero timer runs only inside an event loop; the checks after the click rely on it having
    // fired while the editor was open, then rejecting it so the click can return.
    QTimer::singleShot(0, &editor, [&] {
        fromView = editor.OpenedFromEventView;
        shown = {editor.FilterDateStart.toString(Qt::ISODate),
                 editor.FilterDateEnd.toString(Qt::ISODate), editor.cbCategory->currentText(),
                 editor.meTitle->text()};
        editor.reject();
    });
    child<QPushButton>("bbEventEditor")->click();

    QVERIFY(fromView);
    QCOMPARE(shown, (QStringList{QStringLiteral("2026-12-07"), QStringLiteral("2026-12-13"),
                                 QStringLiteral("Mindegy"), QString()}));
    QVERIFY(!editor.OpenedFromEventView);
}

// After week mode and a click into the following week, a refresh must go back to day mode on today
// and rebuild the marks from the new records only.
void EventViewTest::refreshReturnsToDayModeOnToday() {
    open(QDate(2026, 12, 9));
    child<QToolButton>("sbWeekView")->click();
    clickDay(QDate(2026, 12, 15), Qt::LeftButton);

    // An import replaces the events and refreshes the showing view.
    table->replaceAll({withId(sampleRecord(QStringLiteral("Importált"), QDate(2026, 12, 9)), 1)});
    // Called directly, as the refresh step after an import calls it.
    view->FormShow();

    auto* calendar = child<TqelCalendar>("gcCalendar");
    QCOMPARE(view->viewMode(), ViewMode::Day);
    QVERIFY(child<QToolButton>("sbDayView")->isChecked());
    QCOMPARE(calendar->CalendarDate(), QDate(2026, 12, 9));
    QCOMPARE(calendar->SelStart(), QDate(2026, 12, 9));
    QCOMPARE(calendar->SelEnd(), QDate(2026, 12, 9));
    // Only the imported event's day is marked; the December marks are gone.
    QCOMPARE(calendar->MarkedDates(), QSet<QDate>{QDate(2026, 12, 9)});
    QCOMPARE(listedTitles(), QStringList{QStringLiteral("Importált")});
}

QTEST_MAIN(EventViewTest)
#include "tst_event_view.moc"
