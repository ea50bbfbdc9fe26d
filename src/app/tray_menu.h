#pragma once

#include <QString>

// What decides the states of the tray menu's items when it opens.
struct TrayConditions {
    bool personalDataShowing = false; // the first-run personal-data dialog
    bool setPasswordShowing = false;
    bool eventEditorShowing = false;
    bool eventViewShowing = false;
    bool eventDialogShowing = false;
    bool askPasswordShowing = false;
    bool exitQuestionShowing = false;
    bool stagePlaying = false;
    bool stageHideable = true;
};

// Enabled (true) or greyed, one per item.
struct TrayItemStates {
    bool eventEditor = true;
    bool eventView = true;
    bool showAnim = true;
    bool hideAnim = true;
    bool options = true;
    bool help = true;
    bool aboutBox = true;
    bool news = true;
    bool update = true;
    bool exit = true;
};

// The rules, in their order: everything greyed while the personal-data or the
// set-password dialog asks; the editor and the view grey each other; no exit
// while an event is being entered, a password asked or the exit question is
// open; hiding only while a hideable animation plays; no random mascot while
// anything plays.
TrayItemStates trayItemStates(const TrayConditions& conditions);

// The animations the random mascot draws from, one of ten with equal chance.
inline constexpr int randomMascotChoices = 10;
int randomMascotAnimation(int index);

// The help file for the current language file: the English pages for an
// English language file, the Hungarian ones for every other language and
// whenever the English pages are missing.
QString helpFilePath(const QString& programFolder, const QString& languageFilePath);
