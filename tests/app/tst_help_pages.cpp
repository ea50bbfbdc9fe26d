/*
 * Checks the help pages in the resources/help folder under the folder named by VOMBREL_SOURCE_DIR.
 * readPage reads a page as XML and collects each element's id and every href and src value, or
 * sets an error text when the file cannot be opened or parsed. linksResolve runs once for each
 * language page. Links with a scheme must point at the program's own host, local links must name
 * an existing file, and a fragment must match an id read from the target page.
 * bothLanguagesHaveTheSameSections compares the id sets of the two pages.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

QString helpFolder() {
    // An unset variable gives an empty prefix, so the pages are then looked for under the
    // root-level path /resources/help/.
    return qEnvironmentVariable("VOMBREL_SOURCE_DIR") + QStringLiteral("/resources/help/");
}

struct Page {
    // A set, so a repeated id is kept once and the language comparison ignores order and
    // repetition.
    QSet<QString> ids;
    QStringList links; // every href and src, in order
    // Empty when the whole page was read; otherwise it holds the path and, for parse errors, the
    // line and the reader's message.
    QString error;
};

// The pages are written as well-formed markup, so an XML reader walks them.
Page readPage(const QString& path) {
    Page page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = QStringLiteral("cannot open ") + path;
        return page;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        // Only start elements carry attributes; end tags, text and comments are skipped.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.hasAttribute(QStringLiteral("id")))
            page.ids.insert(attributes.value(QStringLiteral("id")).toString());
        for (const char* name : {"href", "src"}) {
            if (attributes.hasAttribute(QString::fromLatin1(name)))
                page.links.append(attributes.value(QString::fromLatin1(name)).toString());
        }
    }
    // After an error atEnd turns true, so the loop stops at the first fault and ids and links hold
    // only what was read before it.
    if (reader.hasError())
        page.error = QStringLiteral("%1:%2: %3")
                         .arg(path)
                         .arg(reader.lineNumber())
                         .arg(reader.errorString());
    return page;
}

} // namespace

// The help pages shipped with the program: every link and picture they name
// exists, and both languages explain the same sections.
class HelpPagesTest : public QObject {
    Q_OBJECT
private slots:
    void linksResolve_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("Hungarian") << "Vombrel_e-Tirnel.html";
        QTest::newRow("English") << "Vombrel_e-Tirnel.en.html";
    }

    void linksResolve() {
        QFETCH(QString, page);
        const Page read = readPage(helpFolder() + page);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        // Catches a page that still parses but has lost most of its links.
        QVERIFY(read.links.size() > 10);
        for (const QString& link : read.links) {
            const QUrl url(link);
            // Any link with a scheme counts as external; one without a host, such as mailto:,
            // fails the host check.
            if (!url.scheme().isEmpty()) {
                // Only the program's own site, never a third party's.
                QVERIFY2(url.host() == QStringLiteral("vombrel.example"), qPrintable(link));
                continue;
            }
            // A pure fragment such as "#start" has an empty path and refers to the page itself;
            // any other path is resolved inside the help folder.
            const QString target = url.path().isEmpty() ? page : url.path();
            const QString targetPath = helpFolder() + target;
            QVERIFY2(QFileInfo(targetPath).isFile(),
                     qPrintable(page + QStringLiteral(" -> ") + link));
            if (url.hasFragment()) {
                // The target page is parsed again for each fragment link; if that read fails part
                // way, only the ids before the fault can match.
                const Page targetPage = readPage(targetPath);
                QVERIFY2(targetPage.ids.contains(url.fragment()),
                         qPrintable(page + QStringLiteral(" -> ") + link));
            }
        }
    }

    void bothLanguagesHaveTheSameSections() {
        const Page hungarian = readPage(helpFolder() + QStringLiteral("Vombrel_e-Tirnel.html"));
        const Page english = readPage(helpFolder() + QStringLiteral("Vombrel_e-Tirnel.en.html"));
        QVERIFY(!hungarian.ids.isEmpty());
        // Set equality: the same ids in both languages, in any order.
        QCOMPARE(hungarian.ids, english.ids);
    }
};

QTEST_GUILESS_MAIN(HelpPagesTest)
#include "tst_help_pages.moc"
