/*
 * Checks the tray menu's plain helper functions with Qt Test: which of the ten items
 * trayItemStates enables for given TrayConditions, the animation that randomMascotAnimation
 * returns for each index below randomMascotChoices, and which help page helpFilePath picks for a
 * language file. The item-state test turns the returned flags into a ten-character string through
 * statesText, so one data row states the whole menu at once. The when helper builds each condition
 * set by applying one change to default-constructed conditions. The help-page test builds a
 * temporary program folder on disk for each row, so the choice is checked against files that
 * really exist.
 */
#include "app/tray_menu.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registers TrayConditions with Qt's meta-type system, which QTest::addColumn and QFETCH need in
// order to carry it as a data column.
Q_DECLARE_METATYPE(TrayConditions)

namespace {

// The items in menu order, "1" enabled and "0" greyed: editor, view,
// random, hide, options, help, about box, news, updates, exit.
QString statesText(const TrayItemStates& states) {
    // Appends one character per flag in the listed order, so the idle default reads 1110111111,
    // where only the fourth character, hide, is greyed.
    QString text;
    for (const bool enabled :
         {states.eventEditor, states.eventView, states.showAnim, states.hideAnim, states.options,
          states.help, states.aboutBox, states.news, states.update, states.exit})
        text += enabled ? u'1' : u'0';
    return text;
}

// Starts from default-constructed conditions, the idle state of the first data row, and applies
// one change to them; a captureless lambda converts to the plain function pointer this helper
// takes.
TrayConditions when(void (*change)(TrayConditions&)) {
    TrayConditions conditions;
    change(conditions);
    return conditions;
}

} // namespace

class TrayMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Each row names one situation and gives the whole expected menu; rows that set one flag leave
    // every other condition at its default, so the row shows the effect of that flag alone.
    void itemStates_data() {
        QTest::addColumn<TrayConditions>("conditions");
        QTest::addColumn<QString>("states");

        QTest::newRow("idle: all but hide") << TrayConditions() << "1110111111";
        QTest::newRow("personal-data dialog: all greyed")
            << when([](TrayConditions& c) { c.personalDataShowing = true; }) << "0000000000";
        // A personal-data or set-password dialog greys every item, exit included, and this takes
        // precedence over a playing stage, which on its own changes only the random and hide
        // items.
        QTest::newRow("set-password dialog during a random trick: all greyed")
            << when([](TrayConditions& c) {
                   c.setPasswordShowing = true;
                   c.stagePlaying = true;
               })
            << "0000000000";
        QTest::newRow("editor open: view greyed")
            << when([](TrayConditions& c) { c.eventEditorShowing = true; }) << "1010111111";
        QTest::newRow("view open: editor greyed")
            << when([](TrayConditions& c) { c.eventViewShowing = true; }) << "0110111111";
        QTest::newRow("event dialog open: exit greyed")
            << when([](TrayConditions& c) { c.eventDialogShowing = true; }) << "1110111110";
        QTest::newRow("password prompt open: exit greyed")
            << when([](TrayConditions& c) { c.askPasswordShowing = true; }) << "1110111110";
        QTest::newRow("exit question open: exit greyed")
            << when([](TrayConditions& c) { c.exitQuestionShowing = true; }) << "1110111110";
        // A playing stage greys random, the third character; whether hide, the fourth, stays
        // enabled follows stageHideable, and the next row shows that its default leaves hide
        // enabled.
        QTest::newRow("reminder playing: hide and random greyed") << when([](TrayConditions& c) {
            c.stagePlaying = true;
            c.stageHideable = false;
        }) << "1100111111";
        QTest::newRow("random trick playing: hide enabled, random greyed")
            << when([](TrayConditions& c) { c.stagePlaying = true; }) << "1101111111";
    }

    // Comparing the rendered strings makes a failure print both ten-character patterns, so the
    // item that differs can be read off directly.
    void itemStates() {
        QFETCH(TrayConditions, conditions);
        QFETCH(QString, states);
        QCOMPARE(statesText(trayItemStates(conditions)), states);
    }

    // Pins the animation for each index in order; the comparison also fails if randomMascotChoices
    // is not ten, because the expected list has ten entries.
    void randomMascotList() {
        QList<int> animations;
        for (int index = 0; index < randomMascotChoices; ++index)
            animations.append(randomMascotAnimation(index));
        QCOMPARE(animations, (QList<int>{1, 20, 10, 22, 23, 3, 4, 5, 6, 8}));
    }

    // The English page is chosen only when the language file is named ENGLISH, in upper or lower
    // case, and the .en page exists; any other language, or no language file, falls back to the
    // plain page.
    void helpFileByLanguage_data() {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<bool>("englishPagesShipped");
        QTest::addColumn<QString>("expected");

        QTest::newRow("Hungarian")
            << "languages/HUNGARIAN.lng" << true << "help/Vombrel_e-Tirnel.html";
        QTest::newRow("English") << "languages/ENGLISH.lng" << true
                                 << "help/Vombrel_e-Tirnel.en.html";
        QTest::newRow("English file in lower case")
            << "languages/english.lng" << true << "help/Vombrel_e-Tirnel.en.html";
        QTest::newRow("English without its pages")
            << "languages/ENGLISH.lng" << false << "help/Vombrel_e-Tirnel.html";
        QTest::newRow("another language")
            << "languages/DEUTSCH.lng" << true << "help/Vombrel_e-Tirnel.html";
        QTest::newRow("no language file yet") << "" << true << "help/Vombrel_e-Tirnel.html";
    }

    void helpFileByLanguage() {
        QFETCH(QString, languageFile);
        QFETCH(bool, englishPagesShipped);
        QFETCH(QString, expected);
        // QTemporaryDir removes the folder and its pages when each row ends, so no row sees
        // another row's files.
        QTemporaryDir program;
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("help")));
        QStringList pages{QStringLiteral("Vombrel_e-Tirnel.html")};
        if (englishPagesShipped)
            pages.append(QStringLiteral("Vombrel_e-Tirnel.en.html"));
        // Opening a file for writing creates it empty, which is all the pages need for this test.
        for (const QString& page : pages) {
            QFile file(program.filePath(QStringLiteral("help/") + page));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // An empty row value stands for no language file and is passed as a null QString instead
        // of a path; the language file itself is never created, so only its name can steer the
        // choice.
        const QString language =
            languageFile.isEmpty() ? QString() : program.filePath(languageFile);
        // The program folder is passed with a trailing slash, and the result must be the full path
        // of the expected page inside it.
        QCOMPARE(helpFilePath(program.path() + u'/', language), program.filePath(expected));
    }
};

QTEST_GUILESS_MAIN(TrayMenuTest)
#include "tst_tray_menu.moc"
