/*
 * Builds and runs the modal form that adds an event record to the EventTable or changes the record
 * whose ID is editTarget. Each opening runs FormShow, which rereads the language texts, rebuilds
 * the category and repeat lists, and fills the fields either from newEventForm at the clock's time
 * or from the stored record. The field values travel as an EventForm: showForm pushes one into the
 * widgets and form() reads one back. Ok checks that form with checkEventForm before Save writes it
 * into the table's buffer and posts it. The repeat choice decides which of the interval, date and
 * weekday fields are enabled, and changes to the time or lead fields recompute the warning
 * preview.
 */
#include "browse/event_dialog.h"

#include "browse/date_picker.h"
#include "browse/padded_spin_box.h"
#include "browse/picture_buttons.h"
#include "platform/clock.h"
#include "settings/accessible_name.h"
#include "settings/get_name_window.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/modal_dialog.h"
#include "settings/regional_formats.h"
#include "settings/window_placement.h"
#include "store/event_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString section = QStringLiteral("EVENT FORM");

// Looks the key up in the EVENT FORM section of the language file. The default is decoded as UTF-8
// because the built-in texts contain accented letters.
QString formText(const char* key, const char* defaultText) {
    return languageText(section, QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// The message names its own section and key, so a check can point at any part of the language
// file. The dialog offers only an Ok button.
void showFormMessage(const EventFormMessage& message) {
    ShowMsgDialog(languageText(QString::fromLatin1(message.section),
                               QString::fromLatin1(message.key),
                               QString::fromUtf8(message.defaultText)),
                  MsgKind::Error, MsgButton::Ok);
}

// True only for a key press of Return or of the keypad's Enter. Key releases and all other keys
// give false.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Describes one weekday checkbox: its object name, its language key, its default label, and its
// place in the regional long day names.
struct DayBox {
    const char* name;
    const char* key;
    const char* defaultText;
    int longDayIndex; // in the regional long day names, Sunday first
};

// The boxes run Monday to Sunday, so box 0 uses long day index 1, and Sunday, the last box, uses
// index 0 because the regional list starts with Sunday. The order must match dayBoxes and
// EventForm::days, since all three are indexed by the same box number.
constexpr std::array<DayBox, 7> dayBoxSpecs = {{
    {"cbMo", "EventDayMo", "H", 1},
    {"cbTu", "EventDayTu", "K", 2},
    {"cbWe", "EventDayWe", "Sz", 3},
    {"cbTh", "EventDayTh", "Cs", 4},
    {"cbFr", "EventDayFr", "P", 5},
    {"cbSa", "EventDaySa", "Sz", 6},
    {"cbSu", "EventDaySu", "V", 0},
}};

// Returns the pointer it was given, so a widget can be created and named inside a member
// initializer.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Every widget is created as a child of the dialog, so Qt deletes it together with the dialog. The
// spin boxes set the allowed ranges: an interval of 1 to 365 days, and a lead of 0 to 364 days, 0
// to 23 hours and 0 to 59 minutes.
TEvent::TEvent(EventTable& eventTable, const Clock& dialogClock, TGetDate& picker,
               Hooks dialogHooks, QWidget* parent)
    : QDialog(parent)
    , mEventTitle(named(new QPlainTextEdit(this), "mEventTitle"))
    , meDate(named(new QLineEdit(this), "meDate"))
    , bbEventDate(named(new QToolButton(this), "bbEventDate"))
    , meTime(named(new QTimeEdit(this), "meTime"))
    , cbEventCategory(named(new QComboBox(this), "cbEventCategory"))
    , cbEventRepeat(named(new QComboBox(this), "cbEventRepeat"))
    , meDayNr(named(new PaddedSpinBox(3, 1, 365, this), "meDayNr"))
    , meSTDay(named(new PaddedSpinBox(3, 0, 364, this), "meSTDay"))
    , meSTHour(named(new PaddedSpinBox(2, 0, 23, this), "meSTHour"))
    , meSTMinute(named(new PaddedSpinBox(2, 0, 59, this), "meSTMinute"))
    , meSTDate(named(new QLineEdit(this), "meSTDate"))
    , meSTTime(named(new QLineEdit(this), "meSTTime"))
    , bbOk(named(new QPushButton(this), "bbOk"))
    , bbCancel(named(new QPushButton(this), "bbCancel"))
    , table(eventTable)
    , clock(dialogClock)
    , datePicker(picker)
    , hooks(std::move(dialogHooks))
    , lEventTitle(named(new QLabel(this), "lEventTitle"))
    , lDate(named(new QLabel(this), "lDate"))
    , lTime(named(new QLabel(this), "lTime"))
    , lEventType(named(new QLabel(this), "lEventType"))
    , gbRepeat(named(new QGroupBox(this), "gbRepeat"))
    , lEventRepeat(named(new QLabel(this), "lEventRepeat"))
    , gbDays(named(new QGroupBox(this), "gbDays"))
    , gbWarning(named(new QGroupBox(this), "gbWarning"))
    , lATDay(named(new QLabel(this), "lATDay"))
    , lATHour(named(new QLabel(this), "lATHour"))
    , lATMinute(named(new QLabel(this), "lATMinute"))
    , meATS2(named(new QLabel(QStringLiteral(" - "), this), "meATS2")) {
    setObjectName(QStringLiteral("TEvent"));
    setModal(true);
    // Leaves only the title bar and the close button, so the window has no help or resize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // The text box takes Enter as a line break and Tab as the way out.
    mEventTitle->setTabChangesFocus(true);
    // The box is four text lines high, plus a fixed 12 pixels for its frame and margins.
    mEventTitle->setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);
    mEventTitle->setFrameShape(QFrame::Box);

    // Eleven characters, the length of the sample text that sets the width below, including its
    // trailing separator.
    meDate->setMaxLength(11);
    meDate->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00.")) + 12);
    bbEventDate->setIcon(calendarIcon());
    bbEventDate->setFocusPolicy(Qt::NoFocus);
    meTime->setDisplayFormat(QStringLiteral("HH:mm"));
    // Wrapping lets the time step from 23:59 up to 00:00 and back down.
    meTime->setWrapping(true);
    cbEventCategory->setEditable(true);
    // With NoInsert a typed category is never added to the list, but form() still reads it through
    // currentText.
    cbEventCategory->setInsertPolicy(QComboBox::NoInsert);
    cbEventCategory->lineEdit()->setMaxLength(categorySize);
    cbEventCategory->setMinimumContentsLength(12);

    // The warning preview fields only display results: disabled and unfocusable, they are skipped
    // by Tab and by the Enter chain.
    for (QLineEdit* preview : {meSTDate, meSTTime}) {
        preview->setReadOnly(true);
        preview->setEnabled(false);
        preview->setFocusPolicy(Qt::NoFocus);
    }
    meSTDate->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00")) + 12);
    meSTTime->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 12);

    bbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
    bbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton, nullptr, this));
    // Enter moves along the fields; on a button it presses that button.
    bbOk->setAutoDefault(true);
    // Auto-default lets Enter press whichever button has the focus.
    bbCancel->setAutoDefault(true);

    // Date, time and category in one row, each under its label.
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(2);
    dateRow->addWidget(meDate, 1);
    dateRow->addWidget(bbEventDate);
    auto* fields = new QGridLayout;
    fields->addWidget(lDate, 0, 0);
    fields->addLayout(dateRow, 1, 0);
    fields->addWidget(lTime, 0, 1);
    fields->addWidget(meTime, 1, 1);
    fields->addWidget(lEventType, 0, 2);
    fields->addWidget(cbEventCategory, 1, 2);
    // The category column takes all spare width, so the date and time fields keep their natural
    // size.
    fields->setColumnStretch(2, 1);

    auto* daysGrid = new QGridLayout(gbDays);
    // Box b gets its label in row 0 and its checkbox in row 1 of column b, and takes its object
    // name from dayBoxSpecs[b].
    for (std::size_t box = 0; box < dayBoxes.size(); ++box) {
        dayLabels[box] = new QLabel(gbDays);
        dayLabels[box]->setAlignment(Qt::AlignHCenter);
        dayBoxes[box] = named(new QCheckBox(gbDays), dayBoxSpecs[box].name);
        daysGrid->addWidget(dayLabels[box], 0, int(box), Qt::AlignHCenter);
        daysGrid->addWidget(dayBoxes[box], 1, int(box), Qt::AlignHCenter);
    }
    auto* repeatFields = new QGridLayout;
    repeatFields->addWidget(lEventRepeat, 0, 0, 1, 2);
    repeatFields->addWidget(cbEventRepeat, 1, 0);
    repeatFields->addWidget(meDayNr, 1, 1);
    // The stretch row below pushes the repeat combo and the interval field to the top of the
    // group.
    repeatFields->setRowStretch(2, 1);
    auto* repeatLayout = new QHBoxLayout(gbRepeat);
    repeatLayout->addLayout(repeatFields);
    repeatLayout->addWidget(gbDays, 1);

    auto* warningLayout = new QGridLayout(gbWarning);
    warningLayout->addWidget(lATDay, 0, 0);
    warningLayout->addWidget(meSTDay, 1, 0);
    warningLayout->addWidget(lATHour, 0, 1);
    warningLayout->addWidget(meSTHour, 1, 1);
    warningLayout->addWidget(lATMinute, 0, 2);
    warningLayout->addWidget(meSTMinute, 1, 2);
    auto* previewRow = new QHBoxLayout;
    previewRow->setSpacing(0);
    previewRow->addWidget(meSTDate);
    previewRow->addWidget(meATS2);
    previewRow->addWidget(meSTTime);
    warningLayout->addLayout(previewRow, 1, 3);
    // Column 4 is an empty stretch column that keeps the warning fields packed to the left.
    warningLayout->setColumnStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lEventTitle);
    layout->addWidget(mEventTitle, 1);
    layout->addLayout(fields);
    layout->addWidget(gbRepeat);
    layout->addWidget(gbWarning);
    layout->addLayout(buttons);
    // SetFixedSize sizes the dialog to its layout's hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(377);

    // The Tab order follows the screen: the seven weekday boxes come between the interval and the
    // warning fields.
    setTabOrder(mEventTitle, meDate);
    setTabOrder(meDate, meTime);
    setTabOrder(meTime, cbEventCategory);
    setTabOrder(cbEventCategory, cbEventRepeat);
    setTabOrder(cbEventRepeat, meDayNr);
    QWidget* previous = meDayNr;
    for (QCheckBox* box : dayBoxes) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, meSTDay);
    setTabOrder(meSTDay, meSTHour);
    setTabOrder(meSTHour, meSTMinute);
    setTabOrder(meSTMinute, bbOk);
    setTabOrder(bbOk, bbCancel);

    // The filter drives Enter navigation for these fields. The editable combo's line edit is
    // listed on its own because it receives the keystrokes, not the combo. meDate is also watched
    // for losing focus.
    for (QWidget* field : std::initializer_list<QWidget*>{
             cbEventCategory, cbEventCategory->lineEdit(), cbEventRepeat, meDayNr, meDate, meTime,
             meSTDay, meSTHour, meSTMinute, bbCancel})
        field->installEventFilter(this);

    // A repeat change re-runs the enable rules. The time and lead fields refresh the preview on
    // every change, but the date field does so only once editing finishes.
    connect(cbEventRepeat, &QComboBox::currentIndexChanged, this, &TEvent::applyRepeatRules);
    connect(meDate, &QLineEdit::editingFinished, this, &TEvent::meDateExit);
    connect(bbEventDate, &QToolButton::clicked, this, &TEvent::bbEventDateClick);
    connect(meTime, &QTimeEdit::timeChanged, this, &TEvent::updatePreview);
    for (PaddedSpinBox* lead : {meSTDay, meSTHour, meSTMinute})
        connect(lead, &QSpinBox::valueChanged, this, &TEvent::updatePreview);
    connect(bbOk, &QPushButton::clicked, this, &TEvent::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TEvent::reject);
}

// FormShow runs before the base class shows the window, so the first paint already shows the
// loaded values. The window is centred after showing, when its fixed size is known.
void TEvent::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
    centreOnScreen(*this);
    mEventTitle->setFocus();
}

void TEvent::FormShow() {
    setTexts();
    fillCategoryList();
    fillRepeatList();
    // Clears the interval and weekday state before loading, so nothing from the previous opening
    // survives. applyRepeatRules then enables the fields that suit the loaded repeat choice.
    meDayNr->setEnabled(false);
    for (QCheckBox* box : dayBoxes) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    // Rebuilt on every opening, so a change to the regional date separator takes effect.
    meDate->setInputMask(birthdayInputMask(regionalFormats().dateSeparator));
    if (editTarget == newEventTarget) {
        showForm(newEventForm(clock.now()));
        // A new event starts with an empty category rather than the first item in the list.
        cbEventCategory->setCurrentIndex(-1);
        cbEventCategory->clearEditText();
    } else {
        Load();
    }
    // Called directly because setCurrentIndex emits no change signal when the index stays the
    // same, and the enable rules would then not run.
    applyRepeatRules();
    mEventTitle->setFocus();
}

void TEvent::setTexts() {
    setWindowTitle(formText("EventCaption", "Esemény:"));
    lEventTitle->setText(formText("EventTitleText", "Esemény leírása:"));
    lDate->setText(formText("EventDateText", "Esemény napja:"));
    lTime->setText(formText("EventTimeText", "Ideje:"));
    lEventType->setText(formText("EventTypeText", "Kategória:"));
    // The default titles carry surrounding spaces, which are trimmed away.
    gbRepeat->setTitle(formText("EventRepeatGroup", " Ismétlődési beállítások: ").trimmed());
    lEventRepeat->setText(formText("EventRepeatText", "Ismétlés:"));
    gbDays->setTitle(formText("EventDaysText", " Napok: ").trimmed());
    gbWarning->setTitle(
        formText("EventWarningGroup", " Figyelmeztetés az esemény előtt ennyivel: ").trimmed());
    lATDay->setText(formText("EventATDayText", "Nap:"));
    lATHour->setText(formText("EventATHourText", "Óra:"));
    lATMinute->setText(formText("EventATMinuteText", "Perc:"));
    bbOk->setText(formText("EventButtonOk", "Ok"));
    bbCancel->setText(formText("EventButtonCancel", "Mégse"));

    // Each field is given its label's text as its accessible name. The combo's line edit gets the
    // same name, so a screen reader names the part that has the focus.
    nameAfterLabel(*mEventTitle, *lEventTitle);
    nameAfterLabel(*meDate, *lDate);
    nameAfterLabel(*meTime, *lTime);
    nameAfterLabel(*cbEventCategory, *lEventType);
    cbEventCategory->lineEdit()->setAccessibleName(cbEventCategory->accessibleName());
    nameAfterLabel(*cbEventRepeat, *lEventRepeat);
    nameAfterLabel(*meSTDay, *lATDay);
    nameAfterLabel(*meSTHour, *lATHour);
    nameAfterLabel(*meSTMinute, *lATMinute);
    meDayNr->setAccessibleName(formText("EventIntervalName", "Napok száma"));
    bbEventDate->setAccessibleName(formText("EventDateButtonName", "Naptár"));
    bbEventDate->setToolTip(bbEventDate->accessibleName());
    meSTDate->setAccessibleName(formText("EventWarningDateName", "Figyelmeztetés napja"));
    meSTTime->setAccessibleName(formText("EventWarningTimeName", "Figyelmeztetés ideje"));
    // Each box is named with the full regional day name. If that list is too short for the index,
    // the box's short label is used instead.
    const QStringList dayNames = regionalFormats().longDayNames;
    for (std::size_t box = 0; box < dayBoxes.size(); ++box) {
        const DayBox& spec = dayBoxSpecs[box];
        dayLabels[box]->setText(formText(spec.key, spec.defaultText));
        const int index = spec.longDayIndex;
        dayBoxes[box]->setAccessibleName(index < dayNames.size() ? dayNames[index]
                                                                 : dayLabels[box]->text());
    }
}

// Starts from the built-in names and adds each record's category that categoryNumber places
// outside 0..categoryCount-1. A category is added only if it is non-empty and not already listed,
// ignoring case, so "work" is skipped when "Work" is present. The result is sorted in locale
// order.
void TEvent::fillCategoryList() {
    QStringList names = categoryDisplayNames();
    for (const EventRecord& record : table.allRecords()) {
        const int code = categoryNumber(record.category);
        const bool builtIn = code >= 0 && code < categoryCount;
        if (!builtIn && !record.category.isEmpty() &&
            !names.contains(record.category, Qt::CaseInsensitive))
            names.append(record.category);
    }
    std::sort(names.begin(), names.end(), [](const QString& left, const QString& right) {
        return QString::localeAwareCompare(left, right) < 0;
    });
    cbEventCategory->clear();
    cbEventCategory->addItems(names);
}

void TEvent::fillRepeatList() {
    cbEventRepeat->clear();
    cbEventRepeat->addItems(repeatDisplayNames());
}

void TEvent::showForm(const EventForm& shown) {
    mEventTitle->setPlainText(shown.title);
    // findText gives -1 for a category not in the list, which clears the selection. setEditText
    // still shows the stored text.
    const int category = cbEventCategory->findText(shown.category);
    cbEventCategory->setCurrentIndex(category);
    cbEventCategory->setEditText(shown.category);
    // An out-of-range repeat value leaves the index that fillRepeatList left on the combo.
    if (shown.repeat >= 0 && shown.repeat < repeatKindCount)
        cbEventRepeat->setCurrentIndex(shown.repeat);
    meDayNr->setValue(shown.dayNr);
    meSTDay->setValue(shown.leadDays);
    meSTHour->setValue(shown.leadHours);
    meSTMinute->setValue(shown.leadMinutes);
    meDate->setText(shown.date);
    meTime->setTime(shown.time);
    for (std::size_t box = 0; box < dayBoxes.size(); ++box)
        dayBoxes[box]->setChecked(shown.days[box]);
    // Called directly, because setValue on a value that did not change emits no signal.
    updatePreview();
}

EventForm TEvent::form() const {
    EventForm typed;
    typed.title = mEventTitle->toPlainText();
    typed.category = cbEventCategory->currentText();
    typed.repeat = cbEventRepeat->currentIndex();
    typed.dayNr = meDayNr->value();
    // displayText includes the mask's placeholders, so a half-typed date reaches checkEventForm as
    // typed.
    typed.date = meDate->displayText();
    typed.time = meTime->time();
    for (std::size_t box = 0; box < dayBoxes.size(); ++box)
        typed.days[box] = dayBoxes[box]->isChecked();
    typed.leadDays = meSTDay->value();
    typed.leadHours = meSTHour->value();
    typed.leadMinutes = meSTMinute->value();
    return typed;
}

// If no record has this ID, the fields keep what is already in them. If it is found, the record
// becomes table.current().
void TEvent::Load() {
    if (table.locateById(editTarget) < 0)
        return;
    showForm(formFromRecord(table.current()));
}

// Weeks repeat disables the date and calendar button and enables the weekday boxes. NDays repeat
// enables the interval field. Any other choice leaves the date enabled, the boxes off and the
// interval off.
void TEvent::applyRepeatRules() {
    const int repeat = cbEventRepeat->currentIndex();
    meDayNr->setEnabled(repeat == static_cast<int>(RepeatKind::NDays));
    const bool weekly = repeat == static_cast<int>(RepeatKind::Weeks);
    meDate->setEnabled(!weekly);
    bbEventDate->setEnabled(!weekly);
    for (QCheckBox* box : dayBoxes)
        box->setEnabled(weekly);
}

// When previewWarning gives no moment, the preview keeps its previous text.
void TEvent::updatePreview() {
    const std::optional<WarningMoment> warning = previewWarning(form());
    if (!warning)
        return;
    meSTDate->setText(formatShortDate(warning->date));
    meSTTime->setText(formatLongTime(warning->time));
}

// Rewrites a parseable date in the short regional format. Text that does not parse stays as typed.
// This runs both when editing finishes and, through the event filter, when the field loses focus.
void TEvent::meDateExit() {
    if (const std::optional<QDate> date = parseDate(meDate->displayText())) {
        meDate->setText(formatShortDate(*date));
        updatePreview();
    }
}

void TEvent::bbEventDateClick() {
    // The picker opens on the typed date, or on today's date when the field does not parse.
    datePicker.SetPickedDate(parseDate(meDate->displayText()).value_or(clock.now().date()));
    datePicker.SetEventDates(eventDates(table));
    execModalTo(datePicker, *this);
    // Per the picker's contract, closing it without Ok leaves the date passed in above, and that
    // date is written back here.
    meDate->setText(formatShortDate(datePicker.PickedDate()));
    updatePreview();
}

// Enter on Cancel closes the dialog. Enter on a chain field moves the focus and is consumed, so it
// never reaches the dialog's default button. Enter elsewhere passes on: the title box takes it as
// a line break, and Ok, as the auto-default button, is pressed.
bool TEvent::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == bbCancel) {
            reject();
            return true;
        }
        if (QWidget* next = nextInEnterChain(watched)) {
            next->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == meDate)
        meDateExit();
    return QDialog::eventFilter(watched, event);
}

// Takes the first candidate that is both enabled and visible. For example, with Weeks repeat the
// interval and date fields are disabled, so Enter on the repeat combo jumps to the time. A widget
// outside the chain gives null, and its Enter passes on.
QWidget* TEvent::nextInEnterChain(QObject* from) const {
    QList<QWidget*> candidates;
    if (from == cbEventCategory || from == cbEventCategory->lineEdit())
        candidates = {cbEventRepeat};
    else if (from == cbEventRepeat)
        candidates = {meDayNr, meDate, meTime};
    else if (from == meDayNr)
        candidates = {meDate};
    else if (from == meDate)
        candidates = {meTime};
    else if (from == meTime)
        candidates = {meSTDay};
    else if (from == meSTDay)
        candidates = {meSTHour};
    else if (from == meSTHour)
        candidates = {meSTMinute};
    else if (from == meSTMinute)
        candidates = {bbOk};
    for (QWidget* candidate : candidates) {
        if (candidate->isEnabled() && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

void TEvent::bbOkClick() {
    const EventForm typed = form();
    // A failed check shows its message and leaves the dialog open with the typed values intact.
    if (const std::optional<EventFormMessage> problem = checkEventForm(typed, clock.now())) {
        showFormMessage(*problem);
        return;
    }
    try {
        if (editTarget == newEventTarget) {
            Save();
        } else if (askQuestion(
                       languageText(QStringLiteral("WARNING"), QStringLiteral("RecordExists"),
                                    QStringLiteral("Biztos, hogy mented a változtatásokat?")))) {
            Save();
        } else {
            notSaved = true;
        }
    } catch (const FatalDatabaseError&) {
        // Reported, and the program is ending.
        return;
    }
    // notSaved is false only after a Save that completed its post. Save also returns with it true
    // when the edited record has vanished from the table.
    if (!notSaved) {
        accept();
        return;
    }
    // Answering No throws the typed changes away.
    Load();
}

// Pauses the reminder timer for the write. The resume lambda gives back the paused state and runs
// on every exit, including when an exception is rethrown.
void TEvent::Save() {
    const bool timerWasRunning = hooks.pauseTimer ? hooks.pauseTimer() : false;
    const auto resume = [&] {
        if (hooks.resumeTimer)
            hooks.resumeTimer(timerWasRunning);
    };
    // Set first, so that an early return or a throw leaves it true. Only a completed post clears
    // it.
    notSaved = true;
    const QDateTime now = clock.now();
    if (editTarget == newEventTarget) {
        table.append();
        EventRecord& record = table.buffer();
        record.admonishDate = now.date();
        // New records get the current moment as their admonish date and time, with milliseconds
        // dropped.
        record.admonishTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    } else {
        // The record may have been deleted since the dialog opened. In that case nothing is
        // written.
        if (table.locateById(editTarget) < 0) {
            resume();
            return;
        }
        table.edit();
    }
    // Reads the widgets again rather than reusing the form that bbOkClick checked. Between the two
    // reads only a modal question can run.
    writeFormToRecord(form(), now, table.buffer());
    try {
        postOrEnd(table, hooks.shutDownAndExit);
    } catch (...) {
        resume();
        throw;
    }
    notSaved = false;
    resume();
}
