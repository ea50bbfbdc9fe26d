/*
 * A dialog for choosing a date on a month calendar, which also shows the name days of the current
 * day and can jump to the next day of a chosen name. Each show by the program runs FormShow, which
 * reloads the texts and the name-day file, fills the name list and then the date list of its first
 * name, marks eventDates and starts on the last picked date or today. The OK button or a
 * double-click on a day keeps the calendar's current date in pickedDate and accepts.
 */
#include "browse/date_picker.h"

#include "browse/calendar_control.h"
#include "browse/calendar_messages.h"
#include "platform/clock.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString formSection = QStringLiteral("GETDATE FORM");

} // namespace

TGetDate::TGetDate(const Clock& clockSource, QString folder, QWidget* parent)
    : QDialog(parent)
    , clock(clockSource)
    , programFolder(std::move(folder))
    , pDate(new QFrame(this))
    , gcCalendar(new TqelCalendar(clockSource, pDate))
    , lName(new QLabel(this))
    , lNames(new QLabel(QStringLiteral("-"), this))
    , cbNames(new QComboBox(this))
    , cbDates(new QComboBox(this))
    , bbOk(new QPushButton(this)) {
    setObjectName(QStringLiteral("GetDate"));
    pDate->setObjectName(QStringLiteral("pDate"));
    gcCalendar->setObjectName(QStringLiteral("gcCalendar"));
    lName->setObjectName(QStringLiteral("lName"));
    lNames->setObjectName(QStringLiteral("lNames"));
    cbNames->setObjectName(QStringLiteral("cbNames"));
    cbDates->setObjectName(QStringLiteral("cbDates"));
    bbOk->setObjectName(QStringLiteral("bbOk"));

    pDate->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(pDate);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->addWidget(gcCalendar);
    gcCalendar->setMinimumSize(290, 250);

    lNames->setWordWrap(true);
    lNames->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lName->setBuddy(cbNames);
    auto* namesRow = new QHBoxLayout;
    namesRow->addWidget(lName, 0, Qt::AlignTop);
    namesRow->addWidget(lNames, 1);

    cbNames->setMaxVisibleItems(20);
    auto* listsRow = new QHBoxLayout;
    listsRow->addWidget(cbNames, 3);
    listsRow->addWidget(cbDates, 2);

    bbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bbOk->setDefault(true);
    bbOk->setAutoDefault(true);

    auto* layout = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(pDate);
    layout->addLayout(namesRow);
    layout->addLayout(listsRow);
    layout->addWidget(bbOk);

    connect(gcCalendar, &TqelCalendar::clicked, this, &TGetDate::gcCalendarClick);
    // The names follow the current day however it changes, the month
    // buttons included, so they never describe a day that is not chosen.
    connect(gcCalendar, &TqelCalendar::calendarDateChanged, this, &TGetDate::ShowDayNames);
    connect(gcCalendar, &TqelCalendar::dayDoubleClicked, this, &TGetDate::bbOkClick);
    // activated fires only on the user's choice, so the setCurrentIndex calls in FillNameList and
    // FillNameDates do not move the calendar.
    connect(cbNames, &QComboBox::activated, this, &TGetDate::cbNamesChange);
    connect(cbDates, &QComboBox::activated, this, &TGetDate::cbDatesChange);
    connect(bbOk, &QPushButton::clicked, this, &TGetDate::bbOkClick);
}

QString TGetDate::NameDayFilePath() const {
    return QDir(programFolder).filePath(QStringLiteral("names.lst"));
}

// Spontaneous show events come from the window system, as when a minimised window is restored;
// only a show by the program reruns FormShow, so the lists and marks are rebuilt once per opening.
void TGetDate::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TGetDate::FormShow() {
    setWindowTitle(languageText(formSection, QStringLiteral("CaptionText"),
                                QStringLiteral("Válassz dátumot:")));
    bbOk->setText(languageText(formSection, QStringLiteral("OkButton"), QStringLiteral("Ok")));
    lName->setText(
        languageText(formSection, QStringLiteral("NamesText"), QStringLiteral("Nevek:")));
    // The calendar's own messages are the base, so the week text and the hints it holds are kept.
    gcCalendar->SetMessages(calendarMessagesFromLanguage(gcCalendar->Messages()));
    gcCalendar->SetDateFormat(calendarDateFormatFromLanguage());

    LoadNameDays();
    FillNameList();
    FillNameDates();

    gcCalendar->SetMarkedDates(eventDates);
    // pickedDate is valid after an earlier OK, so reopening the dialog starts at the date picked
    // last.
    const QDate start = pickedDate.isValid() ? pickedDate : clock.now().date();
    gcCalendar->SetCalendarDate(start);
    gcCalendar->SelectDate(start);
    gcCalendar->SetSelEnd(start);
    ShowDayNames();
    gcCalendar->setFocus();
}

void TGetDate::LoadNameDays() {
    // Cleared first so that a missing or unreadable file leaves no names, which disables both
    // lists in FillNameList and FillNameDates.
    nameDays.clear();
    std::optional<NameDayTable> loaded = loadNameDayFile(NameDayFilePath());
    if (!loaded) {
        // The path is part of the default text only: a translation replaces
        // the whole message.
        const QString path = QDir::toNativeSeparators(NameDayFilePath());
        ShowMsgDialog(
            languageText(QStringLiteral("ERROR"), QStringLiteral("NamesOpen"),
                         QStringLiteral("Nem sikerült betölteni a névnap file-t! (") + path + u')'),
            MsgKind::Error, MsgButton::Ok);
        return;
    }
    nameDays = std::move(*loaded);
}

void TGetDate::FillNameList() {
    cbNames->clear();
    cbNames->addItems(nameDays.allNames());
    cbNames->setEnabled(cbNames->count() > 0);
    if (cbNames->count() > 0)
        cbNames->setCurrentIndex(0);
}

void TGetDate::FillNameDates() {
    cbDates->clear();
    for (const NameDay& day : nameDays.daysOf(cbNames->currentText()))
        cbDates->addItem(nameDayText(day));
    if (cbDates->count() > 0)
        cbDates->setCurrentIndex(0);
    // The date list is enabled only with more than one date; a single date is shown but offers no
    // choice.
    cbDates->setEnabled(cbDates->count() > 1);
}

void TGetDate::GoToNameDate() {
    // The shown text is parsed back into a name day; a text that does not parse changes nothing.
    const std::optional<NameDay> day = parseNameDayText(cbDates->currentText());
    if (!day)
        return;
    const QDate date = nextNameDayDate(*day, clock.now().date());
    gcCalendar->SetCalendarDate(date);
    gcCalendar->SelectDate(date);
    ShowDayNames();
}

void TGetDate::ShowDayNames() {
    lNames->setText(dayNamesText(nameDays.names(gcCalendar->Month(), gcCalendar->Day())));
}

void TGetDate::gcCalendarClick() {
    ShowDayNames();
}

void TGetDate::cbNamesChange() {
    // A new name refills its dates first, so the jump goes to its first date.
    FillNameDates();
    GoToNameDate();
}

void TGetDate::cbDatesChange() {
    GoToNameDate();
}

void TGetDate::bbOkClick() {
    // The result is the calendar's current date, whatever range is selected.
    pickedDate = gcCalendar->CalendarDate();
    accept();
}
