/*
 * Tests the helpers that find the descriptor and movie files in the data folder and fall back to a
 * pristine copy in the program folder. Each case builds throwaway folders, records through
 * MessageRecorder the messages the helpers show, and checks the files left behind. loadDescriptor
 * must call its reset callback exactly once in every case, after any message is shown; a callback
 * that throws becomes one message of its own. The last test checks that a configured data file
 * name that would leave the folder falls back to the default.
 */
#include "app/descriptor_file.h"
#include "support/descriptor_fixtures.h"
#include "support/message_recorder.h"

#include <QTest>

class DescriptorFileTest : public QObject {
    Q_OBJECT

private slots:
    void loadDescriptor_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("pristineExists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<int>("interval");

        // good is a valid encoding of the sample tables, used both as the data file and as the
        // pristine copy.
        const QByteArray good = encodeDescriptor(sampleTables());
        QTest::newRow("file present") << true << false << good << false << 15;
        // A missing data file is restored from the pristine copy without any message.
        QTest::newRow("missing file restored silently") << false << true << good << false << 15;
        QTest::newRow("missing file, no pristine copy")
            << false << false << QByteArray() << true << 5;
        // These raw bytes are expected not to load even though a pristine copy exists; the failure
        // is reported and the interval ends at 5, as with no file at all.
        QTest::newRow("unreadable file keeps 5 and 40")
            << true << true << RawDescriptor(1002, 0, 0, 15, 60).bytes << true << 5;
    }

    void loadDescriptor() {
        QFETCH(bool, fileExists);
        QFETCH(bool, pristineExists);
        QFETCH(QByteArray, content);
        QFETCH(bool, reported);
        QTemporaryDir programFolder;
        QTemporaryDir dataFolder;
        const QString path = dataFolder.filePath(QStringLiteral("Plimbo.red"));
        if (fileExists)
            writeFile(dataFolder, QStringLiteral("Plimbo.red"), content);
        if (pristineExists)
            writeFile(programFolder, QStringLiteral("events.ori"), content);

        MessageRecorder messages;
        DescriptorTables tables;
        // 99 is a marker: whether a row ends at 5 or 15, the result shows that loadDescriptor
        // overwrote it.
        tables.randomIntervalMinutes = 99;
        int resets = 0;
        ::loadDescriptor(path, programFolder.path(), tables, [&] {
            // The engine's state is set up for the tables as loaded.
            QCOMPARE(messages.messages.isEmpty(), !reported);
            ++resets;
        });

        // Compared with the interval column of the current row.
        QTEST(tables.randomIntervalMinutes, "interval");
        // The expected message ends with the data file's path in parentheses.
        const QStringList expectedMessages =
            reported
                ? QStringList{QStringLiteral("Nem sikerült betölteni az esemény leíró file-t! (") +
                              path + QLatin1Char(')')}
                : QStringList();
        QCOMPARE(messages.texts(), expectedMessages);
        // The reset callback ran exactly once, whether or not loading succeeded.
        QCOMPARE(resets, 1);
    }

    // The reset callback throws; the loaded tables must survive that, and one message naming the
    // path is shown.
    void loadDescriptorReportsAFailedReset() {
        QTemporaryDir folder;
        const QString path =
            writeFile(folder, QStringLiteral("Plimbo.red"), encodeDescriptor(sampleTables()));
        MessageRecorder messages;
        DescriptorTables tables;
        ::loadDescriptor(path, folder.path(), tables,
                         [] { throw std::runtime_error("no process list"); });
        // Two timed entries show the tables were loaded before the reset failed.
        QCOMPARE(tables.timed.size(), std::size_t(2));
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(
            messages.messages.at(0).text.endsWith(QStringLiteral(" (") + path + QLatin1Char(')')));
    }

    void copyReplace() {
        QTemporaryDir dir;
        const QString source = writeFile(dir, QStringLiteral("events.ori"), "pristine");
        const QString target = writeFile(dir, QStringLiteral("Plimbo.red"), "old and longer");
        // The old content is longer than the new, so the exact comparison fails if any of its tail
        // is left behind.
        QVERIFY(::copyReplace(source, target));
        QCOMPARE(readFile(target), QByteArray("pristine"));
        // A missing source gives false rather than making an empty target.
        QVERIFY(!::copyReplace(dir.filePath(QStringLiteral("missing.ori")),
                               dir.filePath(QStringLiteral("other.red"))));
    }

    // ensureMovieFile leaves a movie that is present as it is, restores a missing one from the
    // pristine copy, and reports only when neither file exists.
    void ensureMovieFile_data() {
        QTest::addColumn<bool>("movieExists");
        QTest::addColumn<bool>("pristineExists");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QByteArray>("contentAfter");
        QTest::addColumn<bool>("reported");

        QTest::newRow("present movie kept") << true << true << true << QByteArray("mine") << false;
        // The restored movie holds the pristine copy's bytes and no message is shown.
        QTest::newRow("missing movie restored")
            << false << true << true << QByteArray("ori") << false;
        QTest::newRow("nothing to restore from") << false << false << false << QByteArray() << true;
    }

    void ensureMovieFile() {
        QFETCH(bool, movieExists);
        QFETCH(bool, pristineExists);
        QFETCH(bool, reported);
        QTemporaryDir programFolder;
        QTemporaryDir dataFolder;
        const QString path = dataFolder.filePath(QStringLiteral("Plimbo.swf"));
        if (movieExists)
            writeFile(dataFolder, QStringLiteral("Plimbo.swf"), "mine");
        if (pristineExists)
            writeFile(programFolder, QStringLiteral("animation.ori"), "ori");

        MessageRecorder messages;
        // The answer says whether a movie file is there once the call returns.
        QTEST(::ensureMovieFile(path, programFolder.path()), "answer");
        QTEST(readFile(path), "contentAfter");
        // The path belongs to the default text itself.
        QCOMPARE(messages.texts(),
                 reported
                     ? QStringList{QStringLiteral("Nem sikerült betölteni az animációs file-t! (") +
                                   path + QLatin1Char(')')}
                     : QStringList());
    }

    // The show callback gets the restored path and throws; loadMovie must keep the restored file
    // and show exactly one error message.
    void loadMovieReportsAFailedShow() {
        QTemporaryDir programFolder;
        QTemporaryDir dataFolder;
        writeFile(programFolder, QStringLiteral("animation.ori"), "ori");
        const QString path = dataFolder.filePath(QStringLiteral("Plimbo.swf"));
        MessageRecorder messages;
        QStringList shown;
        ::loadMovie(path, programFolder.path(), [&](const QString& moviePath) {
            shown.append(moviePath);
            throw std::runtime_error("player refused");
        });
        // The callback was called once, with the data folder's path and not the pristine copy's.
        QCOMPARE(shown, QStringList{path});
        QCOMPARE(readFile(path), QByteArray("ori"));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.value(0).kind, MsgKind::Error);
    }

    void dataFileNameStaysInTheFolder_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("used");
        // A name that only begins with dots is still a plain file name inside the folder and is
        // used as given.
        QTest::newRow("plain name") << "Sajat.red"
                                    << "Sajat.red";
        QTest::newRow("name beginning with dots") << "..red"
                                                  << "..red";
        // A parent folder, an absolute path, a subfolder, '.', '..' or an empty name each fall
        // back to the default passed as the second argument.
        QTest::newRow("parent folder") << "../Plimbo.red"
                                       << "Plimbo.red";
        QTest::newRow("deeper escape") << "../../../tmp/x.red"
                                       << "Plimbo.red";
        QTest::newRow("absolute path") << "/tmp/x.red"
                                       << "Plimbo.red";
        QTest::newRow("subfolder") << "al/x.red"
                                   << "Plimbo.red";
        QTest::newRow("dot dot") << ".."
                                 << "Plimbo.red";
        QTest::newRow("dot") << "."
                             << "Plimbo.red";
        QTest::newRow("empty") << ""
                               << "Plimbo.red";
    }

    void dataFileNameStaysInTheFolder() {
        QFETCH(QString, setting);
        QFETCH(QString, used);
        QCOMPARE(dataFileName(setting, QStringLiteral("Plimbo.red")), used);
    }
};

QTEST_GUILESS_MAIN(DescriptorFileTest)
#include "tst_descriptor_file.moc"
