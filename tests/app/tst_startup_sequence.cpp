/*
 * Tests runStartupSequence over temporary program and data folders, a fake clock set to 9:30 on 8
 * March 2026, and a personal-data question answered from the fixture's answers. Every hook appends
 * its name, sometimes with a detail, to calls, so a test can compare the exact order: movie
 * player, engine, animation files, stage, personal data, engine state, greeting, birthday,
 * password, random base, database. Settings live in settings.ini in the data folder and are
 * written and read back through IniFile. The failure cases show that a settings or folder error
 * becomes a message and the run still opens the database, that a later failure stays silent, and
 * that a core shutdown during the question ends the run.
 */
#include "app/startup_sequence.h"

#include "app/shutdown.h"

#include "settings/ini_file.h"
#include "settings/language_file.h"
#include "settings/regional_formats.h"
#include "settings/settings_file.h"
#include "support/fake_clock.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// Runs the start-up over temporary folders and records which hooks ran.
class StartupFixture {
public:
    StartupFixture() {
        environment.clock = &clock;
        environment.programPath = folders.filePath(QStringLiteral("program/vombrel-etirnel"));
        environment.programFolder = folders.filePath(QStringLiteral("program/"));
        // The data folder is flagged as per user, which the first test reads back from the state.
        environment.dataFolder = {folders.filePath(QStringLiteral("data/Vombrel_E-Tirnel/")), true};
        environment.askPersonalData = [this]() -> std::optional<PersonalData> {
            calls.append(QStringLiteral("askPersonalData"));
            return answers;
        };
        // The languages folder exists from the start, so a test can place a language file in it.
        QDir().mkpath(environment.programFolder + QStringLiteral("languages"));

        hooks.createMoviePlayer = [this] { record("createMoviePlayer"); };
        hooks.startEngine = [this](const QDateTime& now) {
            record("startEngine");
            startedAt = now;
        };
        hooks.loadAnimationFiles = [this](const StartupState&, const SettingsFile&) {
            record("loadAnimationFiles");
        };
        hooks.placeStage = [this](const StartupState& state) {
            // Records the corner's setting number, or "none" when the state holds no corner.
            record("placeStage " + (state.corner
                                        ? QString::number(stageCornerSetting(*state.corner))
                                        : QStringLiteral("none")));
        };
        hooks.applyEngineState = [this](const StartupState& state) {
            record("applyEngineState " + state.userName);
        };
        hooks.queueGreeting = [this](const StartupState&) { record("queueGreeting"); };
        hooks.checkBirthday = [this](const StartupState&) { record("checkBirthday"); };
        hooks.checkPassword = [this](const StartupState&) { record("checkPassword"); };
        hooks.setRandomBase = [this](quint32 tick) {
            record("setRandomBase " + QString::number(tick));
        };
        hooks.openDatabase = [this](const QString& path) {
            record("openDatabase");
            databasePath = path;
        };
    }
    // The start-up changes the current language and the regional formats globally, so both are
    // reset for the next test.
    ~StartupFixture() {
        releaseCurrentLanguage();
        applyRegionalFormats(RegionalFormats());
    }

    QString settingsPath() const {
        return environment.dataFolder.folder + QStringLiteral("settings.ini");
    }
    void writeSetting(const QString& section, const QString& key, const QString& value) {
        QDir().mkpath(environment.dataFolder.folder);
        IniFile(settingsPath()).writeString(section, key, value);
    }
    QString setting(const QString& key) const {
        return IniFile(settingsPath())
            .readString(QStringLiteral("ORDER"), key, QStringLiteral("<none>"));
    }
    StartupState run() { return runStartupSequence(environment, hooks); }
    void record(const QString& call) { calls.append(call); }

    QTemporaryDir folders;
    FakeClock clock{QDateTime(QDate(2026, 3, 8), QTime(9, 30))};
    StartupEnvironment environment;
    StartupHooks hooks;
    // A confirmed answer by default; reset() makes the dialog unconfirmed.
    std::optional<PersonalData> answers = PersonalData{QStringLiteral("Anna"), QDate(1980, 1, 1)};
    QStringList calls;
    QDateTime startedAt;
    QString databasePath;
};

} // namespace

class StartupSequenceTest : public QObject {
    Q_OBJECT
private slots:
    void firstRunAsksAndStoresPersonalData();
    void storedPersonalDataIsNotAskedAgain();
    void missingNameOrBirthdayAsks_data();
    void missingNameOrBirthdayAsks();
    void settingsDrivePlaceAndGreeting();
    void languageFromSettingsSetsTheFormats();
    void unwritableSettingsReportSettingsLoad();
    void uncreatableDataFolderReportsCreatePath();
    void failureAfterSettingsIsSilent();
    void unconfirmedDialogWritesNothing();
    void endingWhileAskingStartsNothingMore();
};

void StartupSequenceTest::firstRunAsksAndStoresPersonalData() {
    MessageRecorder recorder;
    StartupFixture fixture;
    // This tick count must reach setRandomBase unchanged.
    fixture.clock.setTickCount(4242);
    const StartupState state = fixture.run();

    // Without a POSITION section the stage is placed with corner setting 3.
    QCOMPARE(fixture.calls,
             (QStringList{"createMoviePlayer", "startEngine", "loadAnimationFiles", "placeStage 3",
                          "askPersonalData", "applyEngineState Anna", "queueGreeting",
                          "checkBirthday", "checkPassword", "setRandomBase 4242", "openDatabase"}));
    QCOMPARE(fixture.setting(QStringLiteral("Name")), QStringLiteral("Anna"));
    QCOMPARE(fixture.setting(QStringLiteral("Birthday")), QStringLiteral("1980.01.01"));
    QCOMPARE(state.userName, QStringLiteral("Anna"));
    QCOMPARE(state.birthday, QDate(1980, 1, 1));
    QVERIFY(state.settingsLoaded);
    QVERIFY(state.paths.perUser);
    QCOMPARE(fixture.startedAt, fixture.clock.now());
    // The database lies in the data folder as database.dat.
    QCOMPARE(fixture.databasePath, fixture.environment.dataFolder.folder + "database.dat");
    QVERIFY(recorder.messages.isEmpty());
}

void StartupSequenceTest::storedPersonalDataIsNotAskedAgain() {
    StartupFixture fixture;
    fixture.writeSetting("ORDER", "Name", "Béla");
    // A birthday with a trailing dot still parses and is kept in the file as written.
    fixture.writeSetting("ORDER", "Birthday", "1975.12.24.");
    const StartupState state = fixture.run();
    QVERIFY(!fixture.calls.contains("askPersonalData"));
    QCOMPARE(state.userName, QStringLiteral("Béla"));
    QCOMPARE(state.birthday, QDate(1975, 12, 24));
    QCOMPARE(fixture.setting(QStringLiteral("Birthday")), QStringLiteral("1975.12.24."));
}

void StartupSequenceTest::missingNameOrBirthdayAsks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birthday");
    QTest::newRow("no name") << QString() << QStringLiteral("1975.12.24");
    QTest::newRow("no birthday") << QStringLiteral("Béla") << QString();
}

void StartupSequenceTest::missingNameOrBirthdayAsks() {
    QFETCH(QString, name);
    QFETCH(QString, birthday);
    StartupFixture fixture;
    // An empty value counts as missing, so the dialog is asked and both keys are rewritten from
    // its answer.
    fixture.writeSetting("ORDER", "Name", name);
    fixture.writeSetting("ORDER", "Birthday", birthday);
    fixture.run();
    QVERIFY(fixture.calls.contains("askPersonalData"));
    QCOMPARE(fixture.setting(QStringLiteral("Name")), QStringLiteral("Anna"));
    QCOMPARE(fixture.setting(QStringLiteral("Birthday")), QStringLiteral("1980.01.01"));
}

void StartupSequenceTest::settingsDrivePlaceAndGreeting() {
    StartupFixture fixture;
    fixture.writeSetting("ORDER", "Name", "Anna");
    fixture.writeSetting("ORDER", "Birthday", "1980.01.01");
    // Greeting "0" turns the greeting off, and its hook is not called at all.
    fixture.writeSetting("ORDER", "Greeting", "0");
    // "$0" and "word" both read as off here.
    fixture.writeSetting("ORDER", "RandomAnimation", "$0");
    fixture.writeSetting("ORDER", "HalfRandomAnimation", "word");
    // "0x1" becomes corner setting 1.
    fixture.writeSetting("POSITION", "Position", "0x1");
    fixture.writeSetting("URL", "News", "https://news.example/");
    const StartupState state = fixture.run();
    QVERIFY(fixture.calls.contains("placeStage 1"));
    QVERIFY(!fixture.calls.contains("queueGreeting"));
    QVERIFY(!state.greeting);
    QVERIFY(!state.randomAnimation);
    QVERIFY(!state.halfRandomAnimation);
    QVERIFY(state.birthdayMessage);
    QCOMPARE(state.newsUrl, QStringLiteral("https://news.example/"));
    // No update address is stored, so the built-in default applies; the birthday message stays on
    // by default.
    QCOMPARE(state.updateUrl, QString::fromLatin1(defaultUpdateUrl));
}

void StartupSequenceTest::languageFromSettingsSetsTheFormats() {
    StartupFixture fixture;
    QFile language(fixture.environment.programFolder + "languages/ENGLISH.lng");
    QVERIFY(language.open(QIODevice::WriteOnly));
    // A language that sets "-" as the date separator; the setting FileName=ENGLISH picks
    // languages/ENGLISH.lng.
    language.write("[REGIONS]\nDateSeparator=-\nShortDateFormat=yyyy-mm-dd\n");
    language.close();
    fixture.writeSetting("LANGUAGE", "FileName", "ENGLISH");
    fixture.run();
    QCOMPARE(currentLanguage().path(), language.fileName());
    QCOMPARE(regionalFormats().dateSeparator, QChar(u'-'));
    // The birthday from the dialog is stored in the new formats.
    QCOMPARE(fixture.setting(QStringLiteral("Birthday")), QStringLiteral("1980-01-01"));
}

void StartupSequenceTest::unwritableSettingsReportSettingsLoad() {
    MessageRecorder recorder;
    StartupFixture fixture;
    // A folder in the place of settings.ini: it reads as empty and every
    // write fails.
    QVERIFY(QDir().mkpath(fixture.settingsPath()));
    const StartupState state = fixture.run();
    // The message names the settings path and is of the error kind.
    QCOMPARE(recorder.texts(), QStringList{"Nem sikerült betölteni a beállításokat! (" +
                                           fixture.settingsPath() + ")"});
    QCOMPARE(recorder.messages.front().kind, MsgKind::Error);
    QVERIFY(!state.settingsLoaded);
    // The rest of the settings steps is skipped, the start-up goes on.
    QVERIFY(!fixture.calls.contains("applyEngineState Anna"));
    QVERIFY(!fixture.calls.contains("queueGreeting"));
    // Steps after the settings still run, and the database is the last step.
    QVERIFY(fixture.calls.contains("checkBirthday"));
    QCOMPARE(fixture.calls.last(), QStringLiteral("openDatabase"));
}

void StartupSequenceTest::uncreatableDataFolderReportsCreatePath() {
    MessageRecorder recorder;
    StartupFixture fixture;
    // A file named data blocks creating data/Vombrel_E-Tirnel/, so the first message reports that
    // path.
    QFile blocker(fixture.folders.filePath(QStringLiteral("data")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    fixture.run();
    QCOMPARE(recorder.texts().value(0), "Nem sikerült az útvonalat létrehozni! (" +
                                            fixture.environment.dataFolder.folder + ")");
    QCOMPARE(fixture.calls.last(), QStringLiteral("openDatabase"));
}

void StartupSequenceTest::failureAfterSettingsIsSilent() {
    MessageRecorder recorder;
    StartupFixture fixture;
    // A throwing birthday check skips the password check, shows no message, and the database still
    // opens.
    fixture.hooks.checkBirthday = [](const StartupState&) {
        throw std::runtime_error("birthday check failed");
    };
    fixture.run();
    QVERIFY(recorder.messages.isEmpty());
    QVERIFY(!fixture.calls.contains("checkPassword"));
    QCOMPARE(fixture.calls.last(), QStringLiteral("openDatabase"));
}

void StartupSequenceTest::unconfirmedDialogWritesNothing() {
    MessageRecorder recorder;
    StartupFixture fixture;
    fixture.answers.reset();
    const StartupState state = fixture.run();
    QCOMPARE(fixture.setting(QStringLiteral("Name")), QStringLiteral("<none>"));
    QCOMPARE(fixture.setting(QStringLiteral("Birthday")), QStringLiteral("<none>"));
    QCOMPARE(state.userName, QString());
    QVERIFY(!state.birthday);
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(fixture.calls.last(), QStringLiteral("openDatabase"));
}

void StartupSequenceTest::endingWhileAskingStartsNothingMore() {
    StartupFixture fixture;
    // A function is registered so that ShutDownCore can mark the core as down; it is cleared after
    // the run.
    registerCoreShutdown([] {});
    fixture.environment.askPersonalData = []() -> std::optional<PersonalData> {
        ShutDownCore();
        return std::nullopt;
    };
    fixture.run();
    registerCoreShutdown({});
    // A shutdown during the question stops the run, including the database opening.
    QVERIFY(!fixture.calls.contains("checkBirthday"));
    QVERIFY(!fixture.calls.contains("openDatabase"));
}

QTEST_GUILESS_MAIN(StartupSequenceTest)
#include "tst_startup_sequence.moc"
