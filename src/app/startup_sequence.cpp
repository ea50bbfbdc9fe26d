/*
 * Runs the program's start-up in a fixed order: it creates the movie player, starts the engine
 * with the clock's time, creates the data folder, runs the settings steps, calls the birthday,
 * password and random-base hooks, and finally opens the database. runStartupSequence builds a
 * StartupState and passes it to loadSettings, which fills it from the settings file and calls the
 * settings hooks between its reads; the filled state is then returned. Errors are caught at two
 * nested levels. A throw inside the settings steps shows the "SettingsLoad" message and the
 * sequence goes on, while any other throw in the sequence is only traced. The database is opened
 * whenever the core is not shut down, even after such a failure.
 */
#include "app/startup_sequence.h"

#include "app/shutdown.h"
#include "platform/clock.h"
#include "platform/trace.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"
#include "settings/regional_formats.h"
#include "settings/settings_file.h"

#include <QDir>

namespace {

// The section that holds the flag, name, birthday and greeting keys.
const QString order = QStringLiteral("ORDER");

// A failed mkpath is only reported with the "CreatePath" message and the folder; this function
// raises no error of its own for it.
void createDataFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        showErrorMessage(QStringLiteral("CreatePath"),
                         QStringLiteral("Nem sikerült az útvonalat létrehozni!"), folder);
}

// Calls a hook only when it is set, forwarding the arguments unchanged. Calling an empty
// std::function would throw std::bad_function_call.
template <typename Hook, typename... Arguments>
void call(const Hook& hook, Arguments&&... arguments) {
    if (hook)
        hook(std::forward<Arguments>(arguments)...);
}

// The settings steps: language, animation files, flags, corner, name and
// birthday, greeting. Throws on the first failure.
void loadSettings(StartupState& state, const StartupEnvironment& environment,
                  const StartupHooks& hooks, const SettingsFile& settings) {
    // The language and its regional formats are set before any other step, so formatShortDate and
    // parseDate below already run with them.
    openLanguageFromSettings(settings, state.paths.programFolder);
    call(hooks.loadAnimationFiles, state, settings);

    state.randomAnimation = settings.readBool(order, QStringLiteral("RandomAnimation"), true);
    state.halfRandomAnimation =
        settings.readBool(order, QStringLiteral("HalfRandomAnimation"), false);
    state.birthdayMessage = settings.readBool(order, QStringLiteral("BirthdayMessage"), true);
    state.newsUrl = settings.readText(QStringLiteral("URL"), QStringLiteral("News"),
                                      QString::fromLatin1(defaultNewsUrl));
    state.updateUrl = settings.readText(QStringLiteral("URL"), QStringLiteral("Update"),
                                        QString::fromLatin1(defaultUpdateUrl));

    // When the key is missing, the stored default corner's number is read back, so a missing key
    // gives defaultStageCorner.
    state.corner = stageCornerFromSetting(
        settings.readInteger(QStringLiteral("POSITION"), QStringLiteral("Position"),
                             stageCornerSetting(defaultStageCorner)));
    state.customPlace = readCustomStagePlace(settings);
    // Runs after both the corner and the custom place are read, because placeStage uses either
    // one.
    call(hooks.placeStage, state);

    QString name = settings.readText(order, QStringLiteral("Name"));
    QString birthdayText = settings.readText(order, QStringLiteral("Birthday"));
    // The dialog runs when either value is missing, and an answer rewrites both. For example, a
    // stored name with an empty birthday still asks, and it replaces the name as well.
    if (name.isEmpty() || birthdayText.isEmpty()) {
        std::optional<PersonalData> answers;
        if (environment.askPersonalData) {
            try {
                answers = environment.askPersonalData();
            } catch (...) {
                // A failing dialog leaves the name and birthday unknown; the
                // next start asks again.
                traceCaughtFailure(QStringLiteral("start-up: personal data dialog"));
            }
        }
        // Without answers (the dialog failed, or the program is ending while
        // it asks) nothing is written, so the next start asks again.
        if (answers) {
            // The birthday is stored as short-date text and parsed back below, so state.birthday
            // always comes from the text form, even on this path.
            birthdayText = formatShortDate(answers->birthday);
            settings.writeText(order, QStringLiteral("Name"), answers->name);
            settings.writeText(order, QStringLiteral("Birthday"), birthdayText);
            name = answers->name;
        }
    }
    state.userName = name;
    // An empty or unparseable birthday text leaves state.birthday at its empty default.
    if (const std::optional<QDate> birthday = parseDate(birthdayText))
        state.birthday = birthday;
    // Called only after the flags, the user name and the birthday are in the state, because the
    // engine takes all of them.
    call(hooks.applyEngineState, state);

    state.greeting = settings.readBool(order, QStringLiteral("Greeting"), true);
    if (state.greeting)
        call(hooks.queueGreeting, state);
    // Reached only when no earlier step threw; after a throw the flag stays false.
    state.settingsLoaded = true;
}

} // namespace

void openLanguageFromSettings(const SettingsFile& settings, const QString& programFolder) {
    // A missing LANGUAGE/FileName key falls back to "HUNGARIAN".
    const QString language = settings.readText(
        QStringLiteral("LANGUAGE"), QStringLiteral("FileName"), QStringLiteral("HUNGARIAN"));
    setCurrentLanguage(languageFilePath(programFolder, language));
    // The regional formats come from the language that was just set, read back through
    // currentLanguage().
    applyRegionalFormats(RegionalFormats::fromLanguage(currentLanguage()));
}

StartupState runStartupSequence(const StartupEnvironment& environment, const StartupHooks& hooks) {
    StartupState state;
    // The paths are filled before the try, so the returned state carries them even when every
    // later step fails.
    state.paths = {environment.programPath, environment.programFolder,
                   environment.dataFolder.folder, environment.dataFolder.perUser};
    try {
        call(hooks.createMoviePlayer);
        // environment.clock is dereferenced here and at the random base, so it must be set before
        // the sequence runs.
        call(hooks.startEngine, environment.clock->now());
        createDataFolder(state.paths.dataFolder);

        const QString settingsPath = state.paths.dataFolder + QString::fromLatin1(settingsFileName);
        try {
            // The SettingsFile is a temporary that lives only for the duration of loadSettings.
            loadSettings(state, environment, hooks, SettingsFile(settingsPath));
        } catch (...) {
            showErrorMessage(QStringLiteral("SettingsLoad"),
                             QStringLiteral("Nem sikerült betölteni a beállításokat!"),
                             settingsPath);
        }

        // The program may have been ended while a dialog asked (the session
        // ends, or a termination signal): then nothing more is started.
        if (isCoreShutDown())
            return state;
        // Reached only when the settings steps did not end the program and nothing threw.
        call(hooks.checkBirthday, state);
        call(hooks.checkPassword, state);
        call(hooks.setRandomBase, environment.clock->tickCount());
    } catch (...) {
        // A failure after the settings ends these steps without a message;
        // the program still opens its database and runs.
        traceCaughtFailure(QStringLiteral("start-up"));
    }
    // Also reached after the outer catch, so a failing hook earlier still leaves the database
    // opened unless the core was shut down.
    if (!isCoreShutDown())
        call(hooks.openDatabase, state.paths.dataFolder + QString::fromLatin1(databaseFileName));
    return state;
}
