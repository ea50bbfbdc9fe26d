/*
 * Drives the TOptions settings dialog end to end with temporary program and data folders, a fake
 * password store, a fake autostart entry and hooks that record what the dialog would apply. init
 * gives every test fresh folders and fakes and writes a name and birthday into settings.ini.
 * makeDialog then wires all of these into the dialog before openOptions shows it. Tests type into
 * widgets, switch pages and press OK through bbOkClick, then check the messages caught by
 * MessageRecorder, whether the dialog stayed open, what settings.ini holds and which hooks were
 * called.
 */
#include "settings/calendar_sync_page.h"
#include "settings/calendar_sync_settings.h"
#include "settings/language_file.h"
#include "settings/options_window.h"
#include "settings/settings_file.h"
#include "settings/stage_corner.h"
#include "support/fake_platform.h"
#include "support/message_recorder.h"

#include "platform/autostart_entry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Marker the fake store holds when no password is set; isSet compares against it and clear writes
// it back.
const QString noPassword = QStringLiteral("empty");

// The password store as the dialog sees it, kept in plain values.
struct FakePasswordStore {
    // save stores "hash:" plus the typed text, so a test can see exactly which text was saved
    // without real hashing.
    QString stored = noPassword;
    // Bit set handed to the dialog through loadProtectedSet and updated by saveProtectedSet.
    int protectedSet = 0;
    // Answer returned by askAccess; prompts counts how many times the dialog asked.
    bool grantAccess = true;
    int prompts = 0;

    // Every lambda captures this, so the store must outlive the dialog; the test class member
    // does, while each dialog lives only inside one test.
    void attach(TOptions& dialog) {
        OptionsPassword& access = dialog.password();
        access.isSet = [this] { return stored != noPassword; };
        access.save = [this](const QString& password) {
            stored = QStringLiteral("hash:") + password;
        };
        access.clear = [this] { stored = noPassword; };
        access.loadProtectedSet = [this] { return protectedSet; };
        access.saveProtectedSet = [this](int set) { protectedSet = set; };
        access.askAccess = [this] {
            ++prompts;
            return grantAccess;
        };
    }
};

void writeFile(const QString& path, const QByteArray& content) {
    // On failure qFatal stops the whole test run, not just the current test; the QFile destructor
    // closes the file once written.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

// Types text into the focused box; accented letters go as key events of
// their own, which keyClicks cannot send.
void typeText(QWidget* box, const QString& text) {
    // Each character goes as a key event with Key_unknown and the character as its text, so the
    // line edit inserts it as typed input and its edit signals fire.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

class OptionsWindowTest : public QObject {
    Q_OBJECT

private:
    // Held by unique_ptr so init can make new folders for each test; replacing the old
    // QTemporaryDir removes it and its contents.
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> data;
    FakePasswordStore passwords;
    // Used unless a test points the environment at a real entry, as autostartEntry does.
    FakeAutostartEntry autostart;
    // Each corner passed to the placeStage hook, in call order.
    QList<StageCorner> placedCorners;
    int birthdayChecks = 0;

    QString settingsPath() const { return data->filePath(QStringLiteral("settings.ini")); }
    // Builds a new SettingsFile on each call, pointing at settings.ini in the data folder.
    SettingsFile settings() const { return SettingsFile(settingsPath()); }

    void addLanguage(const QString& fileName, const QByteArray& content = {}) {
        // Languages go into the languages subfolder that init creates; content is empty unless
        // given.
        writeFile(program->filePath(QStringLiteral("languages/") + fileName), content);
    }

    std::unique_ptr<TOptions> makeDialog() {
        auto dialog = std::make_unique<TOptions>();
        OptionsEnvironment& env = dialog->environment();
        // Both folders get a trailing slash; the dialog appends file names to them, as the
        // settings.ini path in failuresAreReported shows.
        env.programFolder = program->path() + u'/';
        env.dataFolder = data->path() + u'/';
        env.autostart = &autostart;
        // A fixed user name, so the test does not depend on the account it runs under.
        env.resolveUserName = [] { return QStringLiteral("anna"); };
        passwords.attach(*dialog);
        dialog->hooks().placeStage = [this](StageCorner corner) { placedCorners.append(corner); };
        // Counts calls only; the birthday test expects one call when the date changes and none
        // otherwise.
        dialog->hooks().birthdayCheck = [this] { ++birthdayChecks; };
        return dialog;
    }

    static bool openActive(TOptions& dialog) {
        // Key events and focus changes only reach the dialog once it is the active window; a false
        // return means it never became active and callers fail via QVERIFY.
        dialog.openOptions();
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    }

    // Goes to the password page and types both boxes as a user would.
    static void enterPassword(TOptions& dialog, const QString& password, const QString& repeated) {
        // Switching to this page can ask for the password first; the default store grants access,
        // so typing proceeds.
        dialog.pcOptions->setCurrentWidget(dialog.tsPassword);
        dialog.mePassword->setFocus(Qt::TabFocusReason);
        typeText(dialog.mePassword, password);
        // Moving the focus off the first box triggers the dialog's check on it, as
        // tooLongPasswordKeepsFocus shows.
        dialog.meRePassword->setFocus(Qt::TabFocusReason);
        typeText(dialog.meRePassword, repeated);
    }

private slots:
    void init() {
        // Runs before every test, so no test sees files left by another.
        program = std::make_unique<QTemporaryDir>();
        data = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(program->path()).mkdir(QStringLiteral("languages")));
        addLanguage(QStringLiteral("HUNGARIAN.lng"));
        addLanguage(QStringLiteral("ENGLISH.lng"));
        // Assigned in place, so the address the dialog lambdas capture stays the same.
        passwords = FakePasswordStore();
        autostart = FakeAutostartEntry();
        placedCorners.clear();
        birthdayChecks = 0;
        // A name and birthday are present so leaving the order page and pressing OK pass their
        // checks unless a test changes them.
        settings().writeText(QStringLiteral("ORDER"), QStringLiteral("Name"),
                             QStringLiteral("Anna"));
        settings().writeText(QStringLiteral("ORDER"), QStringLiteral("Birthday"),
                             QStringLiteral("1980.01.01"));
    }

    void cleanup() { releaseCurrentLanguage(); }

    void passwordOnOk_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("protectedSet");
        QTest::addColumn<bool>("visitPage");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedAfter");

        const QString refused = QStringLiteral(
            "A beírt jelszavak eltérnek vagy érvénytelen karatert tartalmaznak! (Érvényes "
            "karakterek: a-Z 0-9)");
        // When the page was never visited, OK leaves the stored password alone even though both
        // boxes are empty.
        QTest::newRow("untouched page keeps the password") << "hash:old" << 1 << false << ""
                                                           << ""
                                                           << ""
                                                           << "hash:old";
        // Visiting the page and leaving both boxes empty removes the password, allowed here
        // because protected set 0 protects nothing.
        QTest::newRow("emptied box with nothing protected removes it")
            << "hash:old" << 0 << true << ""
            << ""
            << "" << noPassword;
        // With protected set 2, empty boxes are refused: the message shows, the dialog stays open
        // and the old password stays.
        QTest::newRow("emptied box with a function protected") << "hash:old" << 2 << true << ""
                                                               << ""
                                                               << "Nincs beállított jelszó!"
                                                               << "hash:old";
        // Set 4 is refused in the same way, so that bit alone also counts as protected.
        QTest::newRow("kept messages bit counts as protected") << "hash:old" << 4 << true << ""
                                                               << ""
                                                               << "Nincs beállított jelszó!"
                                                               << "hash:old";
        // A blank inside the text is refused even when both boxes match.
        QTest::newRow("blank refused") << noPassword << 0 << true << "ab cd"
                                       << "ab cd" << refused << noPassword;
        QTest::newRow("accented letter refused") << noPassword << 0 << true << "jelszó"
                                                 << "jelszó" << refused << noPassword;
        // Mismatching boxes are refused with the same text as invalid characters.
        QTest::newRow("boxes differ") << noPassword << 0 << true << "abc"
                                      << "abd" << refused << noPassword;
        // Accepted passwords are saved through the store, giving "hash:" plus the typed text.
        QTest::newRow("underscore accepted") << noPassword << 1 << true << "a_b"
                                             << "a_b"
                                             << ""
                                             << "hash:a_b";
        QTest::newRow("caret and digits accepted") << noPassword << 0 << true << "Z^9"
                                                   << "Z^9"
                                                   << ""
                                                   << "hash:Z^9";
    }

    void passwordOnOk() {
        QFETCH(QString, stored);
        QFETCH(int, protectedSet);
        QFETCH(bool, visitPage);
        QFETCH(QString, typed);
        QFETCH(QString, retyped);
        QFETCH(QString, message);
        QFETCH(QString, storedAfter);
        passwords.stored = stored;
        passwords.protectedSet = protectedSet;
        MessageRecorder recorder;
        auto dialog = makeDialog();
        QVERIFY(openActive(*dialog));
        if (visitPage)
            enterPassword(*dialog, typed, retyped);
        dialog->bbOkClick();

        // Either no message at all or exactly the expected one.
        QCOMPARE(recorder.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The dialog stays open exactly when a message was shown.
        QCOMPARE(dialog->isVisible(), !message.isEmpty());
        QCOMPARE(passwords.stored, storedAfter);
    }

    void tooLongPasswordKeepsFocus() {
        MessageRecorder recorder;
        auto dialog = makeDialog();
        QVERIFY(openActive(*dialog));
        dialog->pcOptions->setCurrentWidget(dialog->tsPassword);
        dialog->mePassword->setFocus(Qt::TabFocusReason);
        // 17 characters, one over the 16 allowed by the message below.
        const QString seventeen(17, u'x');
        typeText(dialog->mePassword, seventeen);
        // Leaving the first box is what triggers the length check.
        dialog->meRePassword->setFocus(Qt::TabFocusReason);

        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Túl hosszú a beírt jelszó! (0-16)")});
        // The focus goes back to the first box and its text is kept as typed, not cut to 16.
        QCOMPARE(QApplication::focusWidget(), dialog->mePassword);
        QCOMPARE(dialog->mePassword->text(), seventeen);

        // OK refuses it too: the password prompt takes 16 characters at most.
        dialog->meRePassword->setText(seventeen);
        // Even with both boxes holding the same 17 characters, OK does not save or close.
        dialog->bbOkClick();
        QVERIFY(dialog->isVisible());
        QCOMPARE(passwords.stored, noPassword);
    }

    void passwordPageAsksFirst_data() {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("pageAfter");
        QTest::newRow("granted") << true << "tsPassword";
        // A refused prompt sends the user back to tsPosition instead of opening the password page.
        QTest::newRow("refused") << false << "tsPosition";
    }

    void passwordPageAsksFirst() {
        QFETCH(bool, granted);
        QFETCH(QString, pageAfter);
        // A stored password is what makes entering the page ask for access.
        passwords.stored = QStringLiteral("hash:old");
        passwords.grantAccess = granted;
        auto dialog = makeDialog();
        QVERIFY(openActive(*dialog));
        dialog->pcOptions->setCurrentWidget(dialog->tsPassword);
        // Exactly one prompt for one page switch.
        QCOMPARE(passwords.prompts, 1);
        QCOMPARE(dialog->pcOptions->currentWidget()->objectName(), pageAfter);
    }

    void leavingPagesChecks_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("message");
        // Mismatched password boxes block leaving the password page.
        QTest::newRow("password boxes differ")
            << "tsPassword"
            << "A beírt jelszavak eltérnek vagy érvénytelen karakter tartalmaznak! (Érvénye "
               "karakterek: a-Z 0-9)!";
        // An empty name blocks leaving the order page.
        QTest::newRow("empty name") << "tsOrder"
                                    << "A név mező kitöltése kötelező!";
    }

    void leavingPagesChecks() {
        QFETCH(QString, page);
        QFETCH(QString, message);
        MessageRecorder recorder;
        auto dialog = makeDialog();
        QVERIFY(openActive(*dialog));
        if (page == u"tsPassword") {
            enterPassword(*dialog, QStringLiteral("abc"), QStringLiteral("xyz"));
        } else {
            dialog->pcOptions->setCurrentWidget(dialog->tsOrder);
            dialog->eName->clear();
        }
        // Tries to leave for tsPosition; the check on the page being left runs first.
        dialog->pcOptions->setCurrentWidget(dialog->tsPosition);
        QCOMPARE(recorder.texts(), QStringList{message});
        // The switch is undone and the page with the problem stays current.
        QCOMPARE(dialog->pcOptions->currentWidget()->objectName(), page);
    }

    void birthday_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<int>("checks");

        // With no language file the default text is used, with the typed date appended; the stored
        // birthday stays and no check runs.
        QTest::newRow("30 February, default text")
            << QByteArray() << "2000.02.30."
            << "Érvénytelen a beállított dátum! (2000.02.30.)"
            << "1980.01.01" << 0;
        // The translated WrongDate text replaces the default whole, with no date appended.
        QTest::newRow("30 February, translated text")
            << QByteArray("[ERROR]\nWrongDate=The date is not valid!\n") << "2000.02.30."
            << "The date is not valid!"
            << "1980.01.01" << 0;
        // A new valid date is stored as typed, trailing dot included, and birthdayCheck runs once
        // at once.
        QTest::newRow("changed birthday is checked at once") << QByteArray() << "1990.12.12."
                                                             << ""
                                                             << "1990.12.12." << 1;
        // Typing the stored day without the dot rewrites it as "1980.01.01." but counts as no
        // change, so no check runs.
        QTest::newRow("same day, written as the box shows it") << QByteArray() << "1980.01.01"
                                                               << ""
                                                               << "1980.01.01." << 0;
    }

    void birthday() {
        QFETCH(QByteArray, language);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, storedAfter);
        QFETCH(int, checks);
        // A null QByteArray means no language file; the default-text rows pass QByteArray().
        if (!language.isNull()) {
            const QString path = program->filePath(QStringLiteral("languages/test.lng"));
            writeFile(path, language);
            setCurrentLanguage(path);
        }
        MessageRecorder recorder;
        auto dialog = makeDialog();
        QDate applied;
        // applied stays an invalid QDate unless the hook is called, so its validity shows whether
        // personal data was applied.
        dialog->hooks().applyPersonalData = [&applied](const QString&, const QDate& date) {
            applied = date;
        };
        QVERIFY(openActive(*dialog));
        dialog->eBirthday->setText(typed);
        dialog->bbOkClick();

        QCOMPARE(recorder.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(settings().readText(QStringLiteral("ORDER"), QStringLiteral("Birthday")),
                 storedAfter);
        QCOMPARE(birthdayChecks, checks);
        // Personal data is applied only when no error message was shown.
        QCOMPARE(applied.isValid(), message.isEmpty());
    }

    void corner_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("checkedAtOpening");
        QTest::addColumn<int>("storedAfterOk");
        QTest::addColumn<int>("placements");
        QTest::addColumn<bool>("ownPlace"); // the mascot was dragged to a place of its own

        // A stored 7 checks no radio; OK then writes nothing back, so 7 remains, and the stage is
        // not placed.
        QTest::newRow("outside 0-3 shows none and writes none") << 7 << "" << 7 << 0 << false;
        // Each corner in 0-3 checks its radio at opening, and OK writes it back and places the
        // stage once.
        QTest::newRow("left-top") << 0 << "rbLT" << 0 << 1 << false;
        QTest::newRow("left-bottom is 2") << 2 << "rbLB" << 2 << 1 << false;
        QTest::newRow("right-bottom is 3") << 3 << "rbRB" << 3 << 1 << false;
        // With a custom place saved, no corner is checked; the stored corner and the custom place
        // both survive OK and the stage is not moved.
        QTest::newRow("a place of its own shows none and stays") << 3 << "" << 3 << 0 << true;
    }

    void corner() {
        QFETCH(int, stored);
        QFETCH(QString, checkedAtOpening);
        QFETCH(int, storedAfterOk);
        QFETCH(int, placements);
        QFETCH(bool, ownPlace);
        settings().writeInteger(QStringLiteral("POSITION"), QStringLiteral("Position"), stored);
        if (ownPlace)
            writeCustomStagePlace(settings(), QPoint(1480, 370));
        auto dialog = makeDialog();
        QVERIFY(openActive(*dialog));
        QString checked;
        // Names of checked radios are joined, so none checked gives an empty string and two
        // checked would not match any expected name.
        for (QRadioButton* radio : {dialog->rbLT, dialog->rbRT, dialog->rbRB, dialog->rbLB}) {
            if (radio->isChecked())
                checked += radio->objectName();
        }
        QCOMPARE(checked, checkedAtOpening);
        dialog->bbOkClick();
        QCOMPARE(settings().readInteger(QStringLiteral("POSITION"), QStringLiteral("Position"), -1),
                 storedAfterOk);
        QCOMPARE(placedCorners.size(), placements);
        // The custom place survives OK only in the own-place row.
        QCOMPARE(readCustomStagePlace(settings()).has_value(), ownPlace);
    }

    void choosingCornerMovesStage() {
        writeCustomStagePlace(settings(), QPoint(1480, 370));
        auto dialog = makeDialog();
        QVERIFY(openActive(*dialog));
        // Choosing a corner replaces the custom place saved above.
        dialog->rbRT->click();
        dialog->bbOkClick();
        // Top-right is stored as 1; with the rows above this gives 0 LT, 1 RT, 2 LB, 3 RB.
        QCOMPARE(settings().readInteger(QStringLiteral("POSITION"), QStringLiteral("Position"), -1),
                 1);
        // The corner takes the place of the user's own.
        QVERIFY(!readCustomStagePlace(settings()));
        QCOMPARE(placedCorners, QList<StageCorner>{StageCorner::TopRight});
    }

    // The calendar page writes its settings on OK and hands a typed password
    // to the sync, never to settings.ini; an address the sync refuses keeps
    // the dialog open with the reason and stores nothing.
    void calendarPage_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("problem");
        QTest::newRow("server and password") << "https://cal.example.org/dav/"
                                             << "titok 1" << QString();
        QTest::newRow("server only") << "https://cal.example.org/dav/" << QString() << QString();
        QTest::newRow("refused address") << "http://cal.example.org/"
                                         << "titok 1"
                                         << "plain http refused";
    }
    void calendarPage() {
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(QString, problem);
        auto dialog = makeDialog();
        QStringList synced;
        // The hook answers problem only for the expected address; any other address yields a
        // message that fails the comparison below.
        dialog->hooks().calendarAddressProblem = [&](const QString& address) {
            return address == server ? problem : QStringLiteral("unexpected address");
        };
        // Records every password handed to the sync on OK.
        dialog->hooks().applyCalendarSync = [&](const QString& typed) { synced.append(typed); };
        QVERIFY(openActive(*dialog));
        dialog->pcOptions->setCurrentWidget(dialog->tsCalendar);
        typeText(dialog->tsCalendar->eServer, server);
        typeText(dialog->tsCalendar->eUser, QStringLiteral("anna"));
        typeText(dialog->tsCalendar->eCollection, QStringLiteral("Csaladi"));
        typeText(dialog->tsCalendar->eCalendarPassword, password);
        // Created after typing, so only messages caused by OK are caught.
        MessageRecorder recorder;
        dialog->bbOkClick();
        QCOMPARE(recorder.texts(), problem.isEmpty() ? QStringList() : QStringList{problem});
        QCOMPARE(dialog->isVisible(), !problem.isEmpty());
        const CalendarSyncSettings stored = readCalendarSyncSettings(settings());
        if (problem.isEmpty()) {
            // The stored settings hold server, user and collection, and no password.
            QCOMPARE(stored, CalendarSyncSettings({server, "anna", "Csaladi"}));
            // The sync receives the typed password even when it is empty, so "server only" yields
            // one empty entry.
            QCOMPARE(synced, QStringList{password});
        } else {
            QVERIFY(!stored.isConfigured());
            QVERIFY(synced.isEmpty());
            // On a refused address the calendar page stays current so the user can correct it.
            QCOMPARE(dialog->pcOptions->currentWidget(), dialog->tsCalendar);
        }
        QFile file(settings().path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw file is searched for the password bytes, covering every key the settings may
        // hold.
        QVERIFY(password.isEmpty() || !file.readAll().contains(password.toUtf8()));
    }

    void languagePage() {
        // Removing English leaves Hungarian as the only language.
        QFile::remove(program->filePath(QStringLiteral("languages/ENGLISH.lng")));
        {
            auto dialog = makeDialog();
            QVERIFY(openActive(*dialog));
            // With one language the page is not added, leaving 4 pages.
            QCOMPARE(dialog->pcOptions->indexOf(dialog->tsLanguage), -1);
            QCOMPARE(dialog->pcOptions->count(), 4);
            dialog->bbOkClick();
            // One language leaves nothing to choose: the stored one stays.
            QCOMPARE(settings().readText(QStringLiteral("LANGUAGE"), QStringLiteral("FileName"),
                                         QStringLiteral("none")),
                     QStringLiteral("none"));
        }

        // The file is named in lower case but listed as DEUTSCH, so the list shows the upper-case
        // name without the extension.
        addLanguage(QStringLiteral("deutsch.lng"), "[MAIN POPUP]\nExitText=Beenden\n");
        auto dialog = makeDialog();
        QVERIFY(openActive(*dialog));
        QVERIFY(dialog->pcOptions->indexOf(dialog->tsLanguage) >= 0);
        // HUNGARIAN is current because nothing is stored under LANGUAGE/FileName.
        QCOMPARE(dialog->cbLanguage->currentText(), QStringLiteral("HUNGARIAN"));
        dialog->cbLanguage->setCurrentText(QStringLiteral("DEUTSCH"));
        dialog->bbOkClick();
        QCOMPARE(settings().readText(QStringLiteral("LANGUAGE"), QStringLiteral("FileName")),
                 QStringLiteral("DEUTSCH"));
        // After OK, languageText already reads from the chosen file, so the choice takes effect
        // before restart.
        QCOMPARE(languageText(QStringLiteral("MAIN POPUP"), QStringLiteral("ExitText"),
                              QStringLiteral("Kilépés")),
                 QStringLiteral("Beenden"));
    }

    void autostartEntry_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("switched on") << false << true;
        QTest::newRow("switched off") << true << false;
    }

    void autostartEntry() {
        QFETCH(bool, before);
        QFETCH(bool, after);
        const QString entryPath =
            data->filePath(QStringLiteral("autostart/Vombrel_E-Tirnel.desktop"));
        XdgAutostartEntry entry(entryPath, QStringLiteral("/opt/vombrel etirnel/vombrel-etirnel"));
        if (before)
            entry.create();
        auto dialog = makeDialog();
        dialog->environment().autostart = &entry;
        QVERIFY(openActive(*dialog));
        // The checkbox shows whether the entry file exists at opening.
        QCOMPARE(dialog->cbAutoStart->isChecked(), before);
        dialog->cbAutoStart->setChecked(after);
        dialog->bbOkClick();
        // OK creates or removes the file to match the checkbox.
        QCOMPARE(QFile::exists(entryPath), after);
    }

    void failuresAreReported() {
        MessageRecorder recorder;
        // The fake reports failure for every change it is asked to make.
        autostart.fail = true;
        {
            auto dialog = makeDialog();
            QVERIFY(openActive(*dialog));
            dialog->cbAutoStart->setChecked(true);
            dialog->bbOkClick();
            // The rest of the save went on.
            QCOMPARE(recorder.texts(),
                     QStringList{QStringLiteral(
                         "Nem sikerült beállítani az automatikus indítás státuszát!")});
            // Greeting was written as true despite the autostart failure; the default false passed
            // here would otherwise make this fail.
            QVERIFY(
                settings().readBool(QStringLiteral("ORDER"), QStringLiteral("Greeting"), false));
        }

        // Messages from the first dialog are dropped so only the save failure counts.
        recorder.messages.clear();
        auto dialog = makeDialog();
        QVERIFY(openActive(*dialog));
        // A data folder that is a file cannot take settings.ini.
        const QString blocked = data->filePath(QStringLiteral("blocked"));
        // A file named blocked stands where the data folder should be, so settings.ini under it
        // cannot be created.
        writeFile(blocked, "x");
        dialog->environment().dataFolder = blocked + u'/';
        dialog->bbOkClick();
        // The message carries the full path of the settings file that could not be written.
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Nem sikerült kimenteni a beállításokat! (") + blocked +
                             QStringLiteral("/settings.ini)")});
        // The dialog closes even though the settings could not be saved.
        QVERIFY(!dialog->isVisible());
    }

    void otherPreferences() {
        auto dialog = makeDialog();
        // Starts as true so a false from the hook is visible.
        bool random = true;
        bool half = false;
        QString name;
        dialog->hooks().applyRandomAnimation = [&](bool on, bool halved) {
            random = on;
            half = halved;
        };
        dialog->hooks().applyPersonalData = [&name](const QString& userName, const QDate&) {
            name = userName;
        };
        QVERIFY(openActive(*dialog));
        // The half option is only enabled while random animation is on; clicking turns random off
        // and disables it.
        QVERIFY(dialog->cbHalfRandomAnimation->isEnabled());
        dialog->cbRandomAnimation->click();
        QVERIFY(!dialog->cbHalfRandomAnimation->isEnabled());
        dialog->cbGreeting->setChecked(false);
        dialog->eName->setText(QStringLiteral("Béla"));
        dialog->bbOkClick();
        QVERIFY(!random);
        // With random off the hook also reports half as off.
        QVERIFY(!half);
        QCOMPARE(name, QStringLiteral("Béla"));
        const SettingsFile stored = settings();
        QVERIFY(!stored.readBool(QStringLiteral("ORDER"), QStringLiteral("Greeting"), true));
        // Random animation is stored as off, matching what the hook received.
        QVERIFY(!stored.readBool(QStringLiteral("ORDER"), QStringLiteral("RandomAnimation"), true));
        QCOMPARE(stored.readText(QStringLiteral("ORDER"), QStringLiteral("Name")),
                 QStringLiteral("Béla"));
    }
};

QTEST_MAIN(OptionsWindowTest)
#include "tst_options_window.moc"
