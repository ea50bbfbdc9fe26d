/*
 * Tests reading the program's language files. Lookup ignores the case of sections and keys, strips
 * blanks and quotes, reads code page 1250 or UTF-8, cuts long values, and returns the given
 * default when the file, section or key is absent. Further tests cover the regional formats drawn
 * from a file, the list of languages in the languages folder, and finding a language's file
 * whatever the case of its name. They also check that the shipped files hold every key the program
 * reads, and the code page 1250 round trip.
 */
#include "settings/language_file.h"
#include "settings/regional_formats.h"
#include "settings/text_encoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class LanguageTest : public QObject {
    Q_OBJECT

private:
    // One temporary folder serves every slot; writeFile opens with WriteOnly, which truncates a
    // file of the same name.
    QTemporaryDir folder;

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        // A file that cannot be written stops the run, since every comparison after it would mean
        // nothing.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

private slots:
    void lookup_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // ExitText exists only in MAIN POPUP; BYes has blanks around =, and its value is quoted
        // with a trailing blank.
        const QByteArray partial =
            "[MAIN POPUP]\nExitText=Exit\n\n[MSG DIALOG]\nBYes = \"&Yes\" \n";
        // A null QByteArray stands for no file at all, since lookup() tests isNull and would still
        // write an empty array.
        QTest::newRow("missing file") << QByteArray() << "MAIN POPUP"
                                      << "ExitText"
                                      << "Kilépés";
        QTest::newRow("missing section") << partial << "GETNAME FORM"
                                         << "CaptionText"
                                         << "Kilépés";
        // Section and key are asked for in a different case from the file.
        QTest::newRow("present key of a partial section") << partial << "main popup"
                                                          << "EXITTEXT"
                                                          << "Exit";
        QTest::newRow("missing key of a partial section") << partial << "MAIN POPUP"
                                                          << "NewsText"
                                                          << "Kilépés";
        QTest::newRow("quotes and blanks removed") << partial << "MSG DIALOG"
                                                   << "BYes"
                                                   << "&Yes";
        // The same text as code page 1250 bytes and as UTF-8 must give the same result, so the
        // reader tells the two apart itself; the CR of CR LF is dropped.
        QTest::newRow("code page 1250")
            << QByteArray("[DAYS]\nSLongDayNameMon=H\xe9tf\xf5\r\n") << "DAYS"
            << "SLongDayNameMon"
            << "Hétfő";
        QTest::newRow("utf-8") << QByteArray("[DAYS]\nSLongDayNameMon=Hétfő\n") << "DAYS"
                               << "SLongDayNameMon"
                               << "Hétfő";
        // A value of 3000 characters comes back as its first 2047.
        QTest::newRow("value cut to 2047 characters")
            << QByteArray("[A]\nLong=" + QByteArray(3000, 'x') + "\n") << "A"
            << "Long" << QString(2047, u'x');
    }

    void lookup() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString path = content.isNull() ? folder.filePath(QStringLiteral("none.lng"))
                                              : writeFile(QStringLiteral("test.lng"), content);
        const LanguageFile language(path);
        QCOMPARE(language.text(section, key, QStringLiteral("Kilépés")), expected);
    }

    void regionalValues_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("dateSeparator");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("longMonthOfJune");

        // With no file: separator '.', format yyyy.mm.dd and the built-in name for June.
        QTest::newRow("defaults") << QByteArray() << "."
                                  << "yyyy.mm.dd"
                                  << "Junius";
        // Only the first character of a longer separator is kept.
        QTest::newRow("two-character separator")
            << QByteArray("[REGIONS]\nDateSeparator=-/\nShortDateFormat=yyyy-mm-dd\n") << "-"
            << "yyyy-mm-dd"
            << "Junius";
        // An empty separator is ignored while the other keys of the file still apply.
        QTest::newRow("empty separator keeps the default")
            << QByteArray("[REGIONS]\nDateSeparator=\n[MONTHS]\nSLongMonthNameJun=June\n") << "."
            << "yyyy.mm.dd"
            << "June";
    }

    void regionalValues() {
        QFETCH(QByteArray, content);
        QFETCH(QString, dateSeparator);
        QFETCH(QString, shortDate);
        QFETCH(QString, longMonthOfJune);
        const QString path = content.isNull() ? folder.filePath(QStringLiteral("none.lng"))
                                              : writeFile(QStringLiteral("regions.lng"), content);
        const RegionalFormats formats = RegionalFormats::fromLanguage(LanguageFile(path));
        QCOMPARE(QString(formats.dateSeparator), dateSeparator);
        QCOMPARE(formats.shortDateFormat, shortDate);
        // Index 5 is June, counting from January at 0.
        QCOMPARE(formats.longMonthNames.at(5), longMonthOfJune);
    }

    void languageList() {
        QTemporaryDir program;
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("languages")));
        // Names in mixed case, a file that is not .lng, and two names differing only in case.
        for (const char* name :
             {"english.lng", "HUNGARIAN.lng", "readme.txt", "Deutsch.LNG", "ENGLISH.lng"}) {
            QFile file(program.filePath(QStringLiteral("languages/") + QLatin1StringView(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Names come back upper-cased and sorted, without extension and with case duplicates
        // merged; the .txt file is left out, and .LNG counts.
        QCOMPARE(availableLanguages(program.path()),
                 QStringList({"DEUTSCH", "ENGLISH", "HUNGARIAN"}));
        // A missing program folder gives an empty list.
        QCOMPARE(availableLanguages(program.filePath(QStringLiteral("missing"))), QStringList());
    }

    // The list offers names upper-cased; each must open its file whatever
    // the case of the file's name.
    void languageFileFoundWithoutCase_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("languageName");
        QTest::addColumn<QString>("expected");

        QTest::newRow("lower-case file, listed name") << "deutsch.lng"
                                                      << "DEUTSCH"
                                                      << "Beenden";
        QTest::newRow("upper-case file, stored in lower case") << "ENGLISH.lng"
                                                               << "english"
                                                               << "Beenden";
        QTest::newRow("mixed-case extension") << "Deutsch.LNG"
                                              << "DEUTSCH"
                                              << "Beenden";
        // No file matches, so the default comes back.
        QTest::newRow("no such language") << "deutsch.lng"
                                          << "FRANCAIS"
                                          << "Kilépés";
    }

    void languageFileFoundWithoutCase() {
        QFETCH(QString, fileName);
        QFETCH(QString, languageName);
        QFETCH(QString, expected);
        QTemporaryDir program;
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("languages")));
        QFile file(program.filePath(QStringLiteral("languages/") + fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[MAIN POPUP]\nExitText=Beenden\n");
        file.close();
        const LanguageFile language(languageFilePath(program.path(), languageName));
        QCOMPARE(language.text(QStringLiteral("MAIN POPUP"), QStringLiteral("ExitText"),
                               QStringLiteral("Kilépés")),
                 expected);
    }

    // Every text the program reads has its key in both shipped language files.
    void shippedFilesHoldEveryKey_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("Hungarian") << "HUNGARIAN";
        QTest::newRow("English") << "ENGLISH";
    }

    void shippedFilesHoldEveryKey() {
        QFETCH(QString, language);
        // The environment variable names the source tree holding the shipped files and the key
        // list.
        const QString source = qEnvironmentVariable("VOMBREL_SOURCE_DIR");
        const LanguageFile file(languageFilePath(source + QStringLiteral("/resources"), language));
        QFile keys(source + QStringLiteral("/tests/settings/language_keys.tsv"));
        QVERIFY(keys.open(QIODevice::ReadOnly | QIODevice::Text));
        // Getting this default back means the key was not found.
        const QString missing = QStringLiteral("\x01missing");
        int count = 0;
        while (!keys.atEnd()) {
            // Each line holds a section and a key separated by one tab; trimming keeps the line
            // end off the key.
            const QStringList entry = QString::fromUtf8(keys.readLine()).trimmed().split(u'\t');
            QCOMPARE(entry.size(), 2);
            QVERIFY2(file.text(entry[0], entry[1], missing) != missing,
                     qPrintable(entry[0] + u'/' + entry[1]));
            ++count;
        }
        // An empty key list would otherwise pass without checking anything.
        QVERIFY(count > 0);
    }

    void cp1250RoundTrip() {
        const QString text = QStringLiteral("Árvíztűrő tükörfúrógép – „idézet”");
        // Letters beyond Latin-1, a dash and typographic quotes must survive the encode and
        // decode, and the UTF-8 bytes of the text must decode to it too.
        QCOMPARE(decodeCp1250(encodeCp1250(text)), text);
        QCOMPARE(decodeText(text.toUtf8()), text);
    }
};

QTEST_GUILESS_MAIN(LanguageTest)
#include "tst_language.moc"
