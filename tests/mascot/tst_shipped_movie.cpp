#include "engine/descriptor_format.h"
#include "mascot/movie_document.h"

#include <QFileInfo>
#include <QSet>
#include <QTest>

namespace {

QString shippedFile(const char* name) {
    return qEnvironmentVariable("VOMBREL_SOURCE_DIR") + QStringLiteral("/resources/") +
           QLatin1StringView(name);
}

} // namespace

// The mascot movie and the default descriptor that ship with the program
// fit each other and the player: every animation the program or the
// descriptor can ask for has its marker.
class ShippedMovieTest : public QObject {
    Q_OBJECT

private slots:
    void movieHasEveryMarkerInUse() {
        const MovieDocumentResult result = readMovieDocument(shippedFile("animation.ori"));
        QVERIFY2(result.document, "the shipped movie does not pass the player's validation");
        const MovieDocument& movie = *result.document;

        QSet<QString> wanted = {"talk", "hold"};
        // Closing, greetings, reminder, name day, birthday, random mascot.
        for (const int number : {0, 9, 21, 70, 71, 72, 1, 20, 10, 22, 23, 3, 4, 5, 6, 8})
            wanted.insert(QString::number(number));

        DescriptorTables tables;
        QVERIFY(readDescriptorFile(shippedFile("events.ori"), tables));
        QVERIFY(!tables.timed.empty() && !tables.random.empty() && !tables.programStarts.empty());
        for (const TimedEntry& entry : tables.timed)
            wanted.insert(QString::number(entry.Animation));
        for (const RandomEntry& entry : tables.random)
            wanted.insert(QString::number(entry.Animation));
        for (const ProgramStartEntry& entry : tables.programStarts)
            wanted.insert(QString::number(entry.Animation));

        for (const QString& name : wanted)
            QVERIFY2(movie.marker(name), qPrintable(QStringLiteral("no marker ") + name));
        QVERIFY(QFileInfo(shippedFile("animation.ori")).size() < 500 * 1024);
    }
};

QTEST_GUILESS_MAIN(ShippedMovieTest)
#include "tst_shipped_movie.moc"
