/*
 * Widget tests for TEvent, the event editing dialog. It works on an EventTable file that init
 * seeds with one stored event in a temporary folder, with a FakeClock at 10:00:30 on Tuesday 5 May
 * 2026 and a TGetDate built with an empty program folder. open hides the dialog, sets the record
 * to edit and shows it again, so each showing loads that target. The tests fill the widgets
 * directly, press Ok, and check the recorded messages, the table's row count, the saved file and
 * the state of the widgets.
 */
#include "browse/date_picker.h"
#include "browse/event_dialog.h"
#include "browse/padded_spin_box.h"
#include "settings/regional_formats.h"
#include "store/event_table.h"
#include "support/fake_clock.h"
#include "support/message_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <memory>

namespace {

// A Tuesday, half a minute into 10:00.
const QDateTime present(QDate(2026, 5, 5), QTime(10, 0, 30));

// The stored record with id 1. Its title ends in CRLF, and its category is stored as "1", which
// the dialog shows as "Egyéb".
EventRecord storedEvent() {
    EventRecord record;
    record.id = 1;
    record.title = QStringLiteral("Fogorvos\r\n");
    record.category = QStringLiteral("1");
    record.date = QDate(2026, 6, 1);
    record.time = QTime(9, 30);
    record.repeatDayNr = 1;
    record.important = true;
    record.deleteTime = 15;
    record.admonishDate = QDate(2026, 5, 1);
    record.admonishTime = QTime(8, 0);
    record.originalDate = record.date;
    record.originalTime = record.time;
    return record;
}

// Indices into dayBoxes; None leaves every box unchecked.
enum Weekday { None = -1, Monday = 0, Tuesday = 1 };

} // namespace

class EventDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okChecks_data();
    void okChecks();
    void weeklyEventSavedAfterItsTimeGoesToNextWeek();
    void numberFieldsKeepTheirShape();
    void answeringNoShowsTheStoredValuesAgain();
    void typedCategoryIsOfferedNextTime();

private:
    void open(qint64 target);
    QString storedPath() const { return folder->filePath(QStringLiteral("database.dat")); }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<EventTable> table;
    std::unique_ptr<TGetDate> picker;
    std::unique_ptr<TEvent> dialog;
};

void EventDialogTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    clock = std::make_unique<FakeClock>(present);
    // The file is created holding one record, so a successful save raises totalCount to 2.
    EventTable::createFile(storedPath(), {storedEvent()});
    table = std::make_unique<EventTable>();
    table->open(storedPath());
    picker = std::make_unique<TGetDate>(*clock, QString());
    dialog = std::make_unique<TEvent>(*table, *clock, *picker, TEvent::Hooks{});
}

// The dialog goes first, then the objects handed to its constructor.
void EventDialogTest::cleanup() {
    dialog.reset();
    picker.reset();
    table.reset();
}

// Hiding before setting the target makes the next show load that record afresh.
void EventDialogTest::open(qint64 target) {
    dialog->hide();
    dialog->setEditTarget(target);
    dialog->show();
}

// Only the first failing check is reported, so each row expects at most one message; an empty
// message means the event was saved.
void EventDialogTest::okChecks_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("checkedDay");
    QTest::addColumn<QString>("message"); // empty: saved

    const QString today = QStringLiteral("2026.05.05");
    const QString yesterday = QStringLiteral("2026.05.04");
    const QTime thisMinute(10, 0);
    const QTime nextMinute(10, 1);
    // An empty title is reported first, even though the category, the repeat and the date are
    // wrong as well.
    QTest::newRow("empty text, everything else wrong")
        << ""
        << "" << 3 << "2026.13.  " << thisMinute << int(None)
        << "Az Esemény leírása mezőt ki kell tölteni!";
    QTest::newRow("no category") << "Mozi"
                                 << "" << 0 << today << nextMinute << int(None)
                                 << "Nincs kiválasztott kategoria!";
    QTest::newRow("date that does not read")
        << "Mozi"
        << "Munka" << 0 << "2026.02.30" << nextMinute << int(None) << "Hibás dátum formátum!";
    // The clock stands at 10:00:30, so 10:00 today is already past; 10:01 is the first minute that
    // can be saved.
    QTest::newRow("one-off at the current minute")
        << "Mozi"
        << "Munka" << 0 << today << thisMinute << int(None) << "A választott időpont már elmúlt!";
    QTest::newRow("one-off a minute later")
        << "Mozi"
        << "Munka" << 0 << today << nextMinute << int(None) << "";
    // A daily event starting yesterday is rejected, but a weekly one with Monday checked is saved
    // from the same start date.
    QTest::newRow("daily from yesterday") << "Gyógyszer"
                                          << "Egyéb" << 1 << yesterday << nextMinute << int(None)
                                          << "A választott időpont már elmúlt!";
    QTest::newRow("weekly from yesterday with a day checked")
        << "Gyógyszer"
        << "Egyéb" << 3 << yesterday << nextMinute << int(Monday) << "";
    QTest::newRow("weekly without a day")
        << "Gyógyszer"
        << "Egyéb" << 3 << today << nextMinute << int(None) << "Egyik nap sincs kiválasztva!";
}

void EventDialogTest::okChecks() {
    QFETCH(QString, title);
    QFETCH(QString, category);
    QFETCH(int, repeat);
    QFETCH(QString, date);
    QFETCH(QTime, time);
    QFETCH(int, checkedDay);
    QFETCH(QString, message);

    MessageRecorder messages;
    open(TEvent::newEventTarget);
    dialog->mEventTitle->setPlainText(title);
    dialog->cbEventCategory->setEditText(category);
    dialog->cbEventRepeat->setCurrentIndex(repeat);
    dialog->meDate->setText(date);
    dialog->meTime->setTime(time);
    if (checkedDay != None)
        dialog->dayBoxes[std::size_t(checkedDay)]->setChecked(true);
    dialog->bbOk->click();

    // A save grows the table from 1 to 2 records and accepts and hides the dialog; a rejected save
    // keeps the dialog open with the typed title intact.
    if (message.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(table->totalCount(), 2);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(table->totalCount(), 1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->mEventTitle->toPlainText(), title);
    }
}

// 9:00 on Tuesday 5 May has already passed at 10:00:30, so the weekly event is stored on the next
// Tuesday, 12 May, and its original date matches.
void EventDialogTest::weeklyEventSavedAfterItsTimeGoesToNextWeek() {
    open(TEvent::newEventTarget);
    dialog->mEventTitle->setPlainText(QStringLiteral("Úszás\nmedence"));
    dialog->cbEventCategory->setEditText(QStringLiteral("egyéb"));
    dialog->cbEventRepeat->setCurrentIndex(int(RepeatKind::Weeks));
    dialog->meTime->setTime(QTime(9, 0));
    dialog->dayBoxes[Tuesday]->setChecked(true);
    dialog->bbOk->click();

    EventTable reopened;
    reopened.open(storedPath());
    const EventRecord* saved = reopened.findById(2);
    QVERIFY(saved);
    QCOMPARE(saved->date, QDate(2026, 5, 12));
    QCOMPARE(saved->originalDate, QDate(2026, 5, 12));
    QCOMPARE(saved->selectedDays, QStringLiteral("3"));
    // Line breaks are saved as CRLF with a trailing CRLF added, and the title is shown back
    // without them.
    QCOMPARE(saved->title, QStringLiteral("Úszás\r\nmedence\r\n"));
    // The typed lower-case "egyéb" is stored under the same code as the listed "Egyéb".
    QCOMPARE(saved->category, QStringLiteral("1"));
    QCOMPARE(saved->admonishDate, present.date());
    QVERIFY(!saved->last);

    open(2);
    QVERIFY(dialog->dayBoxes[Tuesday]->isChecked());
    QVERIFY(dialog->dayBoxes[Tuesday]->isEnabled());
    QVERIFY(!dialog->dayBoxes[Monday]->isChecked());
    // For this weekly event the date field is disabled and the day boxes carry the schedule.
    QVERIFY(!dialog->meDate->isEnabled());
    QCOMPARE(dialog->mEventTitle->toPlainText(), QStringLiteral("Úszás\nmedence"));
}

void EventDialogTest::numberFieldsKeepTheirShape() {
    open(TEvent::newEventTarget);
    dialog->cbEventRepeat->setCurrentIndex(int(RepeatKind::NDays));
    QVERIFY(dialog->meDayNr->isEnabled());
    // The day count is shown with three digits.
    QCOMPARE(dialog->meDayNr->text(), QStringLiteral("001"));
    dialog->meDayNr->findChild<QLineEdit*>()->clear();
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // The focus-out event is sent directly, since the cleared field never had focus; leaving the
    // field puts back "001".
    QApplication::sendEvent(dialog->meDayNr, &leave);
    QCOMPARE(dialog->meDayNr->text(), QStringLiteral("001"));

    dialog->meSTHour->setValue(23);
    // Stepping past 23 wraps the hour back to 00.
    dialog->meSTHour->stepBy(1);
    QCOMPARE(dialog->meSTHour->text(), QStringLiteral("00"));
    // The preview follows: the event's own moment, with no lead left.
    QCOMPARE(dialog->meSTDate->text(), QStringLiteral("2026.05.05"));
    QCOMPARE(dialog->meSTTime->text(), QStringLiteral("10:00:00"));
}

void EventDialogTest::answeringNoShowsTheStoredValuesAgain() {
    MessageRecorder messages;
    // The recorder answers No to the confirmation, so the changes are discarded and the stored
    // values are loaded again into the open dialog.
    messages.answers = {MsgResult::No};
    open(1);
    QCOMPARE(dialog->mEventTitle->toPlainText(), QStringLiteral("Fogorvos"));
    QCOMPARE(dialog->cbEventCategory->currentText(), QStringLiteral("Egyéb"));
    dialog->mEventTitle->setPlainText(QStringLiteral("Fodrász"));
    dialog->meSTMinute->setValue(30);
    dialog->bbOk->click();

    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Biztos, hogy mented a változtatásokat?")});
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->mEventTitle->toPlainText(), QStringLiteral("Fogorvos"));
    QCOMPARE(dialog->meSTMinute->text(), QStringLiteral("00"));
    // The table still holds the old title, so nothing was written.
    QCOMPARE(table->findById(1)->title, QStringLiteral("Fogorvos\r\n"));
}

// A category typed for one event is saved as text and offered in the list the next time, while a
// new event starts with an empty category.
void EventDialogTest::typedCategoryIsOfferedNextTime() {
    open(TEvent::newEventTarget);
    QCOMPARE(dialog->cbEventCategory->findText(QStringLiteral("Kert")), -1);
    dialog->mEventTitle->setPlainText(QStringLiteral("Metszés"));
    dialog->cbEventCategory->setEditText(QStringLiteral("Kert"));
    dialog->meTime->setTime(QTime(11, 0));
    dialog->bbOk->click();
    QCOMPARE(table->findById(2)->category, QStringLiteral("Kert"));

    open(TEvent::newEventTarget);
    QVERIFY(dialog->cbEventCategory->findText(QStringLiteral("Kert")) >= 0);
    QCOMPARE(dialog->cbEventCategory->currentText(), QString());
}

QTEST_MAIN(EventDialogTest)
#include "tst_event_dialog.moc"
