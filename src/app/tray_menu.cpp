/*
 * Works out the tray menu's enabled states from which dialogs are showing and what the stage is
 * doing. It also maps a random index onto a mascot animation and picks the help page for the
 * language file.
 */
#include "app/tray_menu.h"

#include <QDir>
#include <QFileInfo>

#include <array>

TrayItemStates trayItemStates(const TrayConditions& conditions) {
    TrayItemStates states;
    // All ten items are greyed, and the later rules only ever turn items off, so nothing
    // re-enables them after this.
    if (conditions.personalDataShowing || conditions.setPasswordShowing)
        states =
            TrayItemStates{false, false, false, false, false, false, false, false, false, false};
    if (conditions.eventEditorShowing)
        states.eventView = false;
    if (conditions.eventViewShowing)
        states.eventEditor = false;
    if (conditions.eventDialogShowing || conditions.askPasswordShowing ||
        conditions.exitQuestionShowing)
        states.exit = false;
    // Hiding needs both conditions; a playing animation that is not hideable leaves the item
    // greyed.
    if (!(conditions.stagePlaying && conditions.stageHideable))
        states.hideAnim = false;
    if (conditions.stagePlaying)
        states.showAnim = false;
    return states;
}

// The index must be 0 to 9, because at() throws std::out_of_range otherwise. For example, index 1
// gives animation 20.
int randomMascotAnimation(int index) {
    static constexpr std::array<int, randomMascotChoices> animations{1, 20, 10, 22, 23,
                                                                     3, 4,  5,  6,  8};
    return animations.at(std::size_t(index));
}

QString helpFilePath(const QString& programFolder, const QString& languageFilePath) {
    const QDir help(QDir(programFolder).filePath(QStringLiteral("help")));
    const QString hungarian = help.filePath(QStringLiteral("Vombrel_e-Tirnel.html"));
    // The language is the file name without any extension, so "English.lng" gives "English", which
    // matches case-insensitively.
    const QString language = QFileInfo(languageFilePath).completeBaseName();
    if (language.compare(u"ENGLISH", Qt::CaseInsensitive) == 0) {
        const QString english = help.filePath(QStringLiteral("Vombrel_e-Tirnel.en.html"));
        if (QFileInfo::exists(english))
            return english;
    }
    return hungarian;
}
