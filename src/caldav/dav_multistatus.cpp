/*
 * Parses WebDAV multi-status replies and writes the XML bodies of the PROPFIND and REPORT
 * requests. The parser streams the reply once, keeps the path of element keys from the root, and
 * matches each element by its path below the current d:response to fill one DavResource;
 * properties gather per propstat and are merged only when that propstat's status is 2xx. Writers
 * share one document builder that declares the d: and c: prefixes on the root, so every body uses
 * the same prefixes.
 */
#include "caldav/dav_multistatus.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr QStringView davNamespace = u"DAV:";
constexpr QStringView caldavNamespace = u"urn:ietf:params:xml:ns:caldav";

// An element as "d:name" (DAV:), "c:name" (CalDAV) or "x:name" (other).
QString elementKey(const QXmlStreamReader& reader) {
    const QStringView ns = reader.namespaceUri();
    const QChar prefix = ns == davNamespace ? u'd' : ns == caldavNamespace ? u'c' : u'x';
    return QString(prefix) + u':' + reader.name().toString();
}

// Holds the parser's state between tokens; resource and found are reset after each response and
// each propstat, so nothing leaks into the next one.
struct ParseState {
    QStringList path; // element keys from the root
    QString text;
    DavResource resource;
    DavResource found; // properties of the current propstat
    int propstatStatus = 0;
};

bool is2xx(int status) {
    // A status of 0 (no status element, or one statusCode could not read) counts as success, so
    // such properties are still taken.
    return status == 0 || (status >= 200 && status < 300);
}

void mergeFound(DavResource& into, const DavResource& found) {
    // Text values replace earlier ones only when non-empty, while resource types and reports
    // accumulate over every successful propstat.
    if (!found.etag.isEmpty())
        into.etag = found.etag;
    if (!found.calendarData.isEmpty())
        into.calendarData = found.calendarData;
    if (!found.displayName.isEmpty())
        into.displayName = found.displayName;
    into.resourceTypes += found.resourceTypes;
    if (!found.principal.isEmpty())
        into.principal = found.principal;
    if (!found.calendarHome.isEmpty())
        into.calendarHome = found.calendarHome;
    into.reports += found.reports;
}

// The path below the current response, "" outside one.
QString inResponse(const QStringList& path) {
    // Uses the first d:response on the path; the result is empty both outside a response and at
    // the d:response element itself, which endElement relies on.
    const qsizetype at = path.indexOf(QStringLiteral("d:response"));
    return at < 0 ? QString() : path.mid(at + 1).join(u'/');
}

void startElement(ParseState& state, const QString& key) {
    // Computed before the key is appended, so it is the parent's path: children of resourcetype or
    // report are recorded by name without their prefix, e.g. "c:calendar" as "calendar".
    const QString below = inResponse(state.path);
    if (below == QLatin1StringView("d:propstat/d:prop/d:resourcetype"))
        state.found.resourceTypes.append(key.mid(2));
    else if (below == QLatin1StringView(
                          "d:propstat/d:prop/d:supported-report-set/d:supported-report/d:report"))
        state.found.reports.append(key.mid(2));
    state.path.append(key);
    // Clearing here and at each end leaves text holding only the characters of the innermost
    // element, which is what the leaf properties read.
    state.text.clear();
}

void endElement(ParseState& state, DavMultistatus& result) {
    const QString below = inResponse(state.path);
    // The whitespace is trimmed for every value but calendar-data, which takes state.text
    // untrimmed so the calendar object keeps its line ends.
    const QString text = state.text.trimmed();
    // Only a sync-token directly under the root counts.
    if (state.path.join(u'/') == QLatin1StringView("d:multistatus/d:sync-token"))
        result.syncToken = text;
    else if (below.isEmpty() && state.path.endsWith(QStringLiteral("d:response"))) {
        result.resources.push_back(std::move(state.resource));
        state.resource = {};
    } else if (below == QLatin1StringView("d:href"))
        state.resource.href = text;
    else if (below == QLatin1StringView("d:status"))
        state.resource.status = statusCode(text);
    else if (below == QLatin1StringView("d:propstat/d:status"))
        state.propstatStatus = statusCode(text);
    else if (below == QLatin1StringView("d:propstat")) {
        // The properties of a propstat with a failing status, such as 404 for a property the
        // server lacks, are dropped.
        if (is2xx(state.propstatStatus))
            mergeFound(state.resource, state.found);
        state.found = {};
        state.propstatStatus = 0;
    } else if (below == QLatin1StringView("d:propstat/d:prop/d:getetag"))
        state.found.etag = text;
    else if (below == QLatin1StringView("d:propstat/d:prop/c:calendar-data"))
        state.found.calendarData = state.text.toUtf8();
    else if (below == QLatin1StringView("d:propstat/d:prop/d:displayname"))
        state.found.displayName = text;
    else if (below == QLatin1StringView("d:propstat/d:prop/d:current-user-principal/d:href"))
        state.found.principal = text;
    else if (below == QLatin1StringView("d:propstat/d:prop/c:calendar-home-set/d:href"))
        state.found.calendarHome = text;
    state.path.removeLast();
    state.text.clear();
}

} // namespace

int statusCode(const QString& statusLine) {
    // Reads the code from a status line; e.g. "HTTP/1.1 200 OK" splits into three parts and gives
    // 200, while a line of fewer than two parts, or a non-numeric second part, gives 0.
    const QStringList parts = statusLine.split(u' ', Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

std::optional<DavMultistatus> parseMultistatus(const QByteArray& body) {
    QXmlStreamReader reader(body);
    DavMultistatus result;
    ParseState state;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString key = elementKey(reader);
            // Only the first element has an empty path, so this checks just the root.
            if (state.path.isEmpty() && key != QLatin1StringView("d:multistatus"))
                return std::nullopt;
            startElement(state, key);
            break;
        }
        case QXmlStreamReader::EndElement:
            endElement(state, result);
            break;
        case QXmlStreamReader::Characters:
            state.text += reader.text();
            break;
        default:
            break;
        }
    }
    // A malformed or truncated reply gives nullopt rather than a partial result.
    if (reader.hasError())
        return std::nullopt;
    return result;
}

namespace {

// Writes a document whose root is a DAV: or CalDAV element with both
// namespaces declared; fill writes what goes inside.
template <typename Fill>
QByteArray document(QStringView rootNamespace, const QString& rootName, Fill fill) {
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.writeStartDocument();
    // Namespaces declared before writeStartElement go on the root element, so the d: and c:
    // prefixes are in scope for everything fill writes.
    writer.writeNamespace(davNamespace.toString(), QStringLiteral("d"));
    writer.writeNamespace(caldavNamespace.toString(), QStringLiteral("c"));
    writer.writeStartElement(rootNamespace.toString(), rootName);
    fill(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    return body;
}

void writeProperties(QXmlStreamWriter& writer, const QStringList& davProperties,
                     const QStringList& caldavProperties) {
    writer.writeStartElement(davNamespace.toString(), QStringLiteral("prop"));
    for (const QString& name : davProperties)
        writer.writeEmptyElement(davNamespace.toString(), name);
    for (const QString& name : caldavProperties)
        writer.writeEmptyElement(caldavNamespace.toString(), name);
    writer.writeEndElement();
}

} // namespace

QByteArray propfindBody(const QStringList& davProperties, const QStringList& caldavProperties) {
    return document(davNamespace, QStringLiteral("propfind"), [&](QXmlStreamWriter& writer) {
        writeProperties(writer, davProperties, caldavProperties);
    });
}

QByteArray calendarQueryBody() {
    return document(caldavNamespace, QStringLiteral("calendar-query"),
                    [](QXmlStreamWriter& writer) {
                        writeProperties(writer, {QStringLiteral("getetag")}, {});
                        const QString ns = caldavNamespace.toString();
                        writer.writeStartElement(ns, QStringLiteral("filter"));
                        writer.writeStartElement(ns, QStringLiteral("comp-filter"));
                        writer.writeAttribute(QStringLiteral("name"), QStringLiteral("VCALENDAR"));
                        // The attribute after writeEmptyElement belongs to the empty VEVENT
                        // filter, which sits inside the VCALENDAR filter; the two ends close that
                        // filter and c:filter.
                        writer.writeEmptyElement(ns, QStringLiteral("comp-filter"));
                        writer.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
                        writer.writeEndElement();
                        writer.writeEndElement();
                    });
}

QByteArray syncCollectionBody(const QString& syncToken) {
    return document(davNamespace, QStringLiteral("sync-collection"), [&](QXmlStreamWriter& writer) {
        // An empty token asks for the full listing; sync-level 1 limits it to the collection's
        // direct members.
        writer.writeTextElement(davNamespace.toString(), QStringLiteral("sync-token"), syncToken);
        writer.writeTextElement(davNamespace.toString(), QStringLiteral("sync-level"),
                                QStringLiteral("1"));
        writeProperties(writer, {QStringLiteral("getetag")}, {});
    });
}

QByteArray calendarMultigetBody(const std::vector<QString>& hrefs) {
    return document(
        caldavNamespace, QStringLiteral("calendar-multiget"), [&](QXmlStreamWriter& writer) {
            // Each href becomes one d:href after the prop element, asking for the ETag and
            // calendar data of every object named.
            writeProperties(writer, {QStringLiteral("getetag")}, {QStringLiteral("calendar-data")});
            for (const QString& href : hrefs)
                writer.writeTextElement(davNamespace.toString(), QStringLiteral("href"), href);
        });
}
