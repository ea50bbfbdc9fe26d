/*
 * Tests comparing a language file with the program's reference layout. readIniLayout reads a file
 * into its sections and keys. checkLanguage sorts the differences into missing, unknown and
 * repeated sections and keys. languageCheckReport turns such a check into lines for a translator,
 * and isComplete is true for a file with no findings. The shipped files are compared with
 * builtInLanguageLayout.
 */
#include "settings/language_check.h"
#include "settings/language_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program's texts in these tests: two sections of two keys each.
const char referenceText[] = "[MAIN]\nExit=Kilépés\nQuestion=Biztosan?\n"
                             "[MAIN POPUP]\nOptions=Beállítások\nAbout=Névjegy\n";

// Both calls in a test share test.lng; each reads the layout back before returning, so the next
// write cannot disturb it.
QList<IniSection> layoutOf(const QTemporaryDir& folder, const QByteArray& text) {
    const QString path = folder.filePath(QStringLiteral("test.lng"));
    QFile file(path);
    // A short write counts as a failure as well.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    return readIniLayout(path).value();
}

// Formats keys as SECTION/key joined by commas, to compare with the expected columns.
QString keysText(const QList<LanguageCheck::Key>& keys) {
    QStringList parts;
    for (const LanguageCheck::Key& key : keys)
        parts.append(key.section + u'/' + key.key);
    return parts.join(u',');
}

} // namespace

class LanguageCheckTest : public QObject {
    Q_OBJECT
private slots:
    void findings_data() {
        QTest::addColumn<QByteArray>("fileText");
        // Expected findings, comma-separated; keys as SECTION/key.
        QTest::addColumn<QString>("missingSections");
        QTest::addColumn<QString>("missingKeys");
        QTest::addColumn<QString>("unknownSections");
        QTest::addColumn<QString>("unknownKeys");
        QTest::addColumn<QString>("repeats"); // sections;keys
        QTest::addColumn<bool>("complete");

        // Case of names, order, comments, blanks around names and =, CR LF, quotes and an empty
        // value make no difference.
        QTest::newRow("complete, other case, order, comments and blanks")
            << QByteArray("; comment\n[main popup]\r\nABOUT = \"x\"\noptions=\n\n"
                          "[ Main ]\n;Exit=commented out\nexit=Exit\nQuestion=Sure?\n")
            << ""
            << ""
            << ""
            << ""
            << ";" << true;
        QTest::newRow("missing key and missing section")
            << QByteArray("[MAIN]\nExit=Exit\n") << "MAIN POPUP"
            << "MAIN/Question"
            << ""
            << ""
            << ";" << false;
        // The key before any section gives no finding, while the misspelling shows as one missing
        // and one unknown key.
        QTest::newRow("misspelt key, unknown section, key before every section")
            << QByteArray("Stray=1\n[MAIN]\nExit=E\nQuestoin=Q\n[MAIN POPUP]\nOptions=O\n"
                          "About=A\n[EXTRA]\nThing=T\n")
            << ""
            << "MAIN/Question"
            << "EXTRA"
            << "MAIN/Questoin"
            << ";" << false;
        // The program reads the first section of a name and the first key of
        // a name in it, so the keys of a repeat count for nothing.
        QTest::newRow("repeated section and key")
            << QByteArray("[MAIN]\nExit=E\nexit=F\n[MAIN POPUP]\nOptions=O\nAbout=A\n"
                          "[Main]\nQuestion=Q\n")
            << ""
            << "MAIN/Question"
            << ""
            << ""
            << "Main;MAIN/exit" << false;
        // An empty file misses both sections, and their keys are not listed again as missing keys.
        QTest::newRow("empty file") << QByteArray() << "MAIN,MAIN POPUP"
                                    << ""
                                    << ""
                                    << ""
                                    << ";" << false;
    }

    void findings() {
        QFETCH(QByteArray, fileText);
        QFETCH(QString, missingSections);
        QFETCH(QString, missingKeys);
        QFETCH(QString, unknownSections);
        QFETCH(QString, unknownKeys);
        QFETCH(QString, repeats);
        QFETCH(bool, complete);
        QTemporaryDir folder;
        const LanguageCheck check =
            checkLanguage(layoutOf(folder, referenceText), layoutOf(folder, fileText));
        QCOMPARE(check.missingSections.join(u','), missingSections);
        QCOMPARE(keysText(check.missingKeys), missingKeys);
        QCOMPARE(check.unknownSections.join(u','), unknownSections);
        QCOMPARE(keysText(check.unknownKeys), unknownKeys);
        // Sections and keys joined as sections;keys, so both lists compare in one go.
        QCOMPARE(check.repeatedSections.join(u',') + u';' + keysText(check.repeatedKeys), repeats);
        QCOMPARE(check.isComplete(), complete);
    }

    // A missing section counts with all of its keys, so the translator sees
    // how much is left.
    void reportCountsTheKeysOfMissingSections() {
        QTemporaryDir folder;
        const QList<IniSection> reference = layoutOf(folder, referenceText);
        const LanguageCheck check =
            checkLanguage(reference, layoutOf(folder, "[MAIN]\nExit=E\nBogus=B\n"));
        // The three missing are the two keys of MAIN POPUP plus Question.
        QCOMPARE(languageCheckReport(check, reference, QStringLiteral("my.lng")),
                 QStringLiteral("missing section [MAIN POPUP] (2 keys)\n"
                                "missing key [MAIN] Question\n"
                                "unknown key [MAIN] Bogus\n"
                                "my.lng: missing 3, unknown 1, repeated 0\n"));
    }

    void unreadableFile() {
        QTemporaryDir folder;
        // A file that does not exist gives no layout at all, not an empty one.
        QVERIFY(!readIniLayout(folder.filePath(QStringLiteral("absent.lng"))));
    }

    // The shipped files hold the program's texts, all of them and no other.
    void shippedLanguagesAreComplete_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("Hungarian") << "HUNGARIAN";
        QTest::newRow("English") << "ENGLISH";
    }

    void shippedLanguagesAreComplete() {
        QFETCH(QString, language);
        const QString resources = qEnvironmentVariable("VOMBREL_SOURCE_DIR") + "/resources";
        const auto layout = readIniLayout(languageFilePath(resources, language));
        QVERIFY(layout);
        const QList<IniSection> reference = builtInLanguageLayout();
        // The built-in layout must not be empty, or the files would be compared with nothing.
        QVERIFY(!reference.isEmpty());
        const LanguageCheck check = checkLanguage(reference, *layout);
        // On failure the report says what is wrong.
        QVERIFY2(check.isComplete(), qPrintable(languageCheckReport(check, reference, language)));
    }
};

QTEST_GUILESS_MAIN(LanguageCheckTest)
#include "tst_language_check.moc"
