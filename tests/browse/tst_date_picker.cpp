/*
 * Widget tests for TGetDate, the date picker dialog, run against a FakeClock fixed at noon on 10
 * June 2026 and a names.lst file that init writes into a fresh temporary folder. Messages are sent
 * to a presenter that records them and answers Ok, so an error can be checked without a blocking
 * box. cleanup destroys the picker before its folder and then puts the previous presenter back.
 * The tests find the dialog's children by object name and check its state on opening, the names
 * shown for a day, the choice of a name and its day, the date each way of closing returns, and a
 * file removed between openings.
 */
#include "browse/calendar_control.h"
#include "browse/date_picker.h"
#include "settings/message_dialog.h"
#include "support/fake_clock.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QDate today(2026, 6, 10);

// Good lines with a few that do not follow the format among them.
const char nameList[] = "03. 15.\tKristóf\tAnna\tBéla\n"
                        "05. 20.\tAnna\n"
                        "\n"
                        "07. 01.\tTihamér\n"
                        "13. 01.\tHónaptizenhárom\n"
                        "06. 10.\tDiána\n"
                        "just some words\n"
                        "02. 29.\tElemér\n";

// One call to the installed presenter, with its button flags kept as an int.
struct RecordedMessage {
    QString text;
    MsgKind kind;
    int buttons;
};

} // namespace

class DatePickerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opening();
    void namesOfTheDay_data();
    void namesOfTheDay();
    void choosingAName_data();
    void choosingAName();
    void returnedDate_data();
    void returnedDate();
    void missingNameFile();

private:
    void open();
    void choose(QComboBox* list, const QString& entry);
    template <typename Widget> Widget* child(const char* name) {
        return picker->findChild<Widget*>(QLatin1StringView(name));
    }

    FakeClock clock{QDateTime(today, QTime(12, 0))};
    std::unique_ptr<QTemporaryDir> programFolder;
    std::unique_ptr<TGetDate> picker;
    QList<RecordedMessage> messages;
    // The presenter that installMessagePresenter returned in init, put back in cleanup so that
    // other tests do not keep recording into this object.
    MessagePresenter previousPresenter;
};

void DatePickerTest::init() {
    messages.clear();
    // The lambda captures this, so it must not outlive the test object; cleanup replaces it.
    previousPresenter =
        installMessagePresenter([this](const QString& text, MsgKind kind, int buttons) {
            messages.append({text, kind, buttons});
            return MsgResult::Ok;
        });
    programFolder = std::make_unique<QTemporaryDir>();
    QFile file(programFolder->filePath(QStringLiteral("names.lst")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(nameList);
    file.close();
    // The picker is given the clock and the folder path, and looks for names.lst in that folder.
    picker = std::make_unique<TGetDate>(clock, programFolder->path());
}

void DatePickerTest::cleanup() {
    // The picker goes first, then the folder whose path it was given.
    picker.reset();
    programFolder.reset();
    installMessagePresenter(previousPresenter);
}

void DatePickerTest::open() {
    picker->show();
    // Showing a window is asynchronous, so the test waits until the window is exposed before
    // reading or clicking its children.
    QVERIFY(QTest::qWaitForWindowExposed(picker.get()));
}

// What the user does: picks an entry from the drop-down list.
void DatePickerTest::choose(QComboBox* list, const QString& entry) {
    const int index = list->findText(entry);
    // findText returns -1 for a missing entry; QVERIFY2 then reports the entry that was not found.
    QVERIFY2(index >= 0, qPrintable(entry));
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user actions, so it is
    // emitted by hand to make the dialog react as to a real choice.
    emit list->activated(index);
}

void DatePickerTest::opening() {
    picker->SetPickedDate(QDate(2026, 8, 3));
    picker->SetEventDates({QDate(2026, 8, 5), QDate(2026, 9, 1)});
    open();

    auto* calendar = child<TqelCalendar>("gcCalendar");
    QCOMPARE(picker->windowTitle(), QStringLiteral("Válassz dátumot:"));
    QCOMPARE(child<QLabel>("lName")->text(), QStringLiteral("Nevek:"));
    QCOMPARE(calendar->Messages().dayNames[4], QStringLiteral("Cs"));
    QCOMPARE(calendar->Messages().monthNames[5], QStringLiteral("Június"));
    // The calendar shows the caller's date, not the first name's day.
    QCOMPARE(calendar->CalendarDate(), QDate(2026, 8, 3));
    QCOMPARE(calendar->SelStart(), QDate(2026, 8, 3));
    QCOMPARE(calendar->SelEnd(), QDate(2026, 8, 3));
    QCOMPARE(calendar->MarkedDates(), (QSet<QDate>{QDate(2026, 8, 5), QDate(2026, 9, 1)}));

    // The malformed lines are left out without a word.
    auto* names = child<QComboBox>("cbNames");
    QStringList listed;
    for (int index = 0; index < names->count(); ++index)
        listed.append(names->itemText(index));
    // The names are sorted and each is listed once, although Anna appears on two lines of the
    // file.
    QCOMPARE(listed, (QStringList{"Anna", "Béla", "Diána", "Elemér", "Kristóf", "Tihamér"}));
    QCOMPARE(names->currentText(), QStringLiteral("Anna"));
    // The first name, Anna, is selected and has two days, so the day list holds two entries.
    QCOMPARE(child<QComboBox>("cbDates")->count(), 2);
    QVERIFY(messages.isEmpty());
}

// The names of a day are joined with ", " in file order, and "-" stands for a day with none.
void DatePickerTest::namesOfTheDay_data() {
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QString>("names");

    QTest::newRow("three names in file order")
        << QDate(2026, 3, 15) << QStringLiteral("Kristóf, Anna, Béla");
    QTest::newRow("one name") << QDate(2026, 7, 1) << QStringLiteral("Tihamér");
    QTest::newRow("no names") << QDate(2026, 3, 16) << QStringLiteral("-");
}

void DatePickerTest::namesOfTheDay() {
    QFETCH(QDate, picked);
    QFETCH(QString, names);

    picker->SetPickedDate(picked);
    open();
    QCOMPARE(child<QLabel>("lNames")->text(), names);
}

// The days are listed as "M.D." without leading zeros; the list is disabled when a name has only
// one day. The date chosen is the next occurrence counted from 10 June 2026.
void DatePickerTest::choosingAName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<bool>("daysEnabled");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("names");

    const QStringList annasDays{"3.15.", "5.20."};
    // 15 March has passed by 10 June 2026, so the calendar goes to 15 March 2027.
    QTest::newRow("two days, passed: next year")
        << "Anna"
        << "3.15." << annasDays << true << QDate(2027, 3, 15)
        << QStringLiteral("Kristóf, Anna, Béla");
    QTest::newRow("the second day")
        << "Anna"
        << "5.20." << annasDays << true << QDate(2027, 5, 20) << QStringLiteral("Anna");
    QTest::newRow("one day, later this year")
        << "Tihamér"
        << "7.1." << QStringList{"7.1."} << false << QDate(2026, 7, 1) << QStringLiteral("Tihamér");
    QTest::newRow("today stays today")
        << "Diána"
        << "6.10." << QStringList{"6.10."} << false << today << QStringLiteral("Diána");
    // 2027 has no 29 February, so the date becomes 28 February 2027, a day with no names.
    QTest::newRow("29 Feb in a common year")
        << "Elemér"
        << "2.29." << QStringList{"2.29."} << false << QDate(2027, 2, 28) << QStringLiteral("-");
}

void DatePickerTest::choosingAName() {
    QFETCH(QString, name);
    QFETCH(QString, day);
    QFETCH(QStringList, days);
    QFETCH(bool, daysEnabled);
    QFETCH(QDate, expected);
    QFETCH(QString, names);

    open();
    auto* dates = child<QComboBox>("cbDates");
    choose(child<QComboBox>("cbNames"), name);
    QStringList listed;
    for (int index = 0; index < dates->count(); ++index)
        listed.append(dates->itemText(index));
    QCOMPARE(listed, days);
    QCOMPARE(dates->isEnabled(), daysEnabled);
    // Choosing a name already selects its first day, so the day is chosen only when it differs.
    if (dates->currentText() != day)
        choose(dates, day);

    auto* calendar = child<TqelCalendar>("gcCalendar");
    QCOMPARE(calendar->CalendarDate(), expected);
    QCOMPARE(calendar->SelStart(), expected);
    QCOMPARE(child<QLabel>("lNames")->text(), names);
}

void DatePickerTest::returnedDate_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QDate>("expected");

    // Ok gives the calendar's current date, which the month button moved
    // away from the highlighted selection.
    QTest::newRow("Ok") << "ok" << QDate(2026, 4, 15);
    // Closing returns the date set before opening, not where the calendar was moved.
    QTest::newRow("closed") << "close" << QDate(2026, 3, 15);
    QTest::newRow("double click on a day") << "double click" << QDate(2026, 4, 22);
}

void DatePickerTest::returnedDate() {
    QFETCH(QString, action);
    QFETCH(QDate, expected);

    picker->SetPickedDate(QDate(2026, 3, 15));
    open();
    auto* calendar = child<TqelCalendar>("gcCalendar");
    QTest::mouseClick(calendar, Qt::LeftButton, Qt::NoModifier,
                      calendar->ButtonRect(CalendarButton::NextMonth).center());
    QCOMPARE(calendar->SelStart(), QDate(2026, 3, 15));
    // The names follow the day the calendar now stands on.
    QCOMPARE(child<QLabel>("lNames")->text(), QStringLiteral("-"));
    if (action == u"ok")
        QTest::mouseClick(child<QPushButton>("bbOk"), Qt::LeftButton);
    else if (action == u"close")
        picker->close();
    else
        QTest::mouseDClick(calendar, Qt::LeftButton, Qt::NoModifier,
                           calendar->DayCellRect(QDate(2026, 4, 22)).center());
    // Each of the three actions also closes the picker.
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->PickedDate(), expected);
}

// The first opening reads the file; removing it before the second opening shows that the file is
// read again.
void DatePickerTest::missingNameFile() {
    picker->SetPickedDate(QDate(2026, 3, 15));
    open();
    picker->hide();
    // Every opening reads the file again.
    QVERIFY(QDir(programFolder->path()).remove(QStringLiteral("names.lst")));
    open();

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].kind, MsgKind::Error);
    QCOMPARE(messages[0].buttons, int(MsgButton::Ok));
    // The path in the message uses the platform's native separators.
    QCOMPARE(messages[0].text, QStringLiteral("Nem sikerült betölteni a névnap file-t! (") +
                                   QDir::toNativeSeparators(picker->NameDayFilePath()) + u')');
    QCOMPARE(child<QComboBox>("cbNames")->count(), 0);
    QCOMPARE(child<QComboBox>("cbDates")->count(), 0);
    QCOMPARE(child<QLabel>("lNames")->text(), QStringLiteral("-"));
    QTest::mouseClick(child<QPushButton>("bbOk"), Qt::LeftButton);
    // Ok still returns 15 March, because the calendar was not moved away from it.
    QCOMPARE(picker->PickedDate(), QDate(2026, 3, 15));
}

QTEST_MAIN(DatePickerTest)
#include "tst_date_picker.moc"
