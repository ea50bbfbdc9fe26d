#pragma once

#include "app/program_paths.h"
#include "settings/stage_corner.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Clock;
class SettingsFile;

// What the start-up read from the settings file, with the values the
// program runs with when a key is missing or the reading failed.
struct StartupState {
    ProgramPaths paths;
    // POSITION/Position: the mascot's corner; none for a stored number that
    // names no corner, which leaves the stage where it is.
    std::optional<StageCorner> corner = defaultStageCorner;
    // POSITION/Custom, Left, Top: where the user dragged the mascot, if anywhere.
    std::optional<QPoint> customPlace;
    bool randomAnimation = true;
    bool halfRandomAnimation = false;
    bool birthdayMessage = true;
    bool greeting = true;
    QString newsUrl;
    QString updateUrl;
    QString userName;
    std::optional<QDate> birthday; // empty until a birthday parses
    bool settingsLoaded = false;   // false when the reading failed ("SettingsLoad")
};

// The name and birthday the personal-data dialog gives.
struct PersonalData {
    QString name;
    QDate birthday;
};

// The steps of the start-up that other parts of the program fill in. Each
// is called at its place in the sequence; an empty hook is skipped. A hook
// that throws in the settings steps (loadAnimationFiles, placeStage,
// applyEngineState, queueGreeting) makes the start-up report "SettingsLoad"
// and skip the rest of those steps; a throw from the other hooks before
// openDatabase ends those steps silently.
struct StartupHooks {
    // Make the movie player: a child of the main window filling its client
    // area, with the tray menu as its context menu.
    std::function<void()> createMoviePlayer;
    // Seed the random generator from the clock; set the engine's last date.
    std::function<void(const QDateTime& now)> startEngine;
    // Load the descriptor (data folder + EVENTS/FileName, default
    // "Plimbo.red") and the movie (ANIMATION/FileName, "Plimbo.swf").
    std::function<void(const StartupState& state, const SettingsFile& settings)> loadAnimationFiles;
    // Set the stage to 400 x 300 and place it in the corner state.corner, or
    // at state.customPlace when that lies on a screen.
    std::function<void(const StartupState& state)> placeStage;
    // Take the flags, the user name and the birthday into the engine.
    std::function<void(const StartupState& state)> applyEngineState;
    // Queue the greeting for the part of day (only called when ORDER/Greeting).
    std::function<void(const StartupState& state)> queueGreeting;
    // The birthday wish on the user's birthday.
    std::function<void(const StartupState& state)> checkBirthday;
    // Read the lock state and the stored password; ask for a password when
    // none is stored.
    std::function<void(const StartupState& state)> checkPassword;
    // Start the random-animation interval at this tick count.
    std::function<void(quint32 tickCount)> setRandomBase;
    // Open data folder + "database.dat", creating it when missing. A failure
    // here is fatal: the hook reports it and calls EndProgramAfterFatalError.
    std::function<void(const QString& databasePath)> openDatabase;
};

struct StartupEnvironment {
    const Clock* clock = nullptr;
    QString programPath;
    QString programFolder;
    DataFolderChoice dataFolder;
    // Shows the personal-data dialog and returns its answers; empty when the
    // dialog was not confirmed (it failed, or the program is ending).
    std::function<std::optional<PersonalData>()> askPersonalData;
};

// The start-up sequence of the first timer tick, from the movie player to
// the event database. Messages go through ShowMsgDialog.
StartupState runStartupSequence(const StartupEnvironment& environment, const StartupHooks& hooks);

// Opens the language file the settings name and applies its regional
// formats. Shared by the start-up and the command-line operations.
void openLanguageFromSettings(const SettingsFile& settings, const QString& programFolder);

inline constexpr char settingsFileName[] = "settings.ini";
inline constexpr char databaseFileName[] = "database.dat";
inline constexpr char defaultNewsUrl[] = "https://vombrel.example/";
inline constexpr char defaultUpdateUrl[] = "https://vombrel.example/plimbo";
