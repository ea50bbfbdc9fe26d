/*
 * Checks two parts of the DAV client that need no server. checkedServerAddress turns a typed
 * address into a URL or refuses it with a SyncError. parseMultistatus reads a multistatus XML body
 * into resources or returns nothing. The address rows expect https when no scheme is given, a
 * trailing "/" for an empty path, and IPv4 shorthand written out in full. Plain http passes only
 * for the loopback forms listed; other hosts are refused with "PlainAddress", and other schemes or
 * empty input with "BadAddress". The parser cases cover a sync report, a discovery answer and four
 * bodies that must be refused.
 */
#include "caldav/dav_multistatus.h"
#include "caldav/server_address.h"
#include "caldav/sync_error.h"

#include <QTest>

class DavProtocolTest : public QObject {
    Q_OBJECT
private slots:
    void serverAddress_data();
    void serverAddress();
    void multistatusOfASyncReport();
    void multistatusOfDiscovery();
    void malformedMultistatus_data();
    void malformedMultistatus();
};

void DavProtocolTest::serverAddress_data() {
    QTest::addColumn<QString>("typed");
    // Exactly one of url and error is non-empty in each row, and the test uses that to decide
    // which outcome the row expects.
    QTest::addColumn<QString>("url");   // empty: refused
    QTest::addColumn<QString>("error"); // the refusal's key
    QTest::newRow("https") << "https://cal.example.org/dav"
                           << "https://cal.example.org/dav"
                           << "";
    QTest::newRow("no scheme means https") << " cal.example.org "
                                           << "https://cal.example.org/"
                                           << "";
    QTest::newRow("http to localhost") << "http://localhost:5232"
                                       << "http://localhost:5232/"
                                       << "";
    QTest::newRow("http to 127.0.0.2") << "http://127.0.0.2:8/"
                                       << "http://127.0.0.2:8/"
                                       << "";
    QTest::newRow("http to ::1") << "http://[::1]:5232/"
                                 << "http://[::1]:5232/"
                                 << "";
    // "127.1" is the two-part IPv4 shorthand and must come back in dotted four-part form; the next
    // row likewise expects an IPv4-mapped address written with a dotted tail.
    QTest::newRow("http to 127.1") << "http://127.1/"
                                   << "http://127.0.0.1/"
                                   << "";
    QTest::newRow("http to 127.0.0.1 in IPv6") << "http://[::ffff:7f00:1]/"
                                               << "http://[::ffff:127.0.0.1]/"
                                               << "";
    QTest::newRow("http to 128.0.0.1") << "http://128.0.0.1/"
                                       << ""
                                       << "PlainAddress";
    QTest::newRow("http to ::2") << "http://[::2]/"
                                 << ""
                                 << "PlainAddress";
    QTest::newRow("a name that starts like 127") << "http://127.0.0.1.example.org/"
                                                 << ""
                                                 << "PlainAddress";
    QTest::newRow("http elsewhere") << "http://cal.example.org/"
                                    << ""
                                    << "PlainAddress";
    QTest::newRow("http to a LAN address") << "http://192.168.1.2/"
                                           << ""
                                           << "PlainAddress";
    QTest::newRow("localhost as a subdomain") << "http://localhost.example.org/"
                                              << ""
                                              << "PlainAddress";
    QTest::newRow("other scheme") << "ftp://cal.example.org/"
                                  << ""
                                  << "BadAddress";
    QTest::newRow("empty") << ""
                           << ""
                           << "BadAddress";
}

// A row passes either by returning the expected URL with no error key, or by throwing the expected
// key with no URL, and a refusal must also carry a non-empty message.
void DavProtocolTest::serverAddress() {
    QFETCH(QString, typed);
    QFETCH(QString, url);
    QFETCH(QString, error);
    try {
        const QUrl checked = checkedServerAddress(typed);
        QCOMPARE(checked.toString(), url);
        QVERIFY(error.isEmpty());
    } catch (const SyncError& refused) {
        QCOMPARE(refused.key(), error);
        QVERIFY(url.isEmpty());
        QVERIFY(!refused.message().isEmpty());
    }
}

// The first resource has a 200 propstat with data and a 404 propstat for displayname. The 404
// propstat must be ignored and leave status 0, while a 404 on the response itself is recorded on
// the second resource. The &#13; entities must decode to carriage returns, giving CRLF line ends
// in calendarData, and the ETag keeps its quotes.
void DavProtocolTest::multistatusOfASyncReport() {
    const QByteArray body = R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
 <response><href>/u/cal/a.ics</href>
  <propstat><prop><getetag>"e1"</getetag><C:calendar-data>BEGIN:VCALENDAR&#13;
END:VCALENDAR&#13;
</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat>
  <propstat><prop><displayname/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
 </response>
 <response><href>/u/cal/gone.ics</href><status>HTTP/1.1 404 Not Found</status></response>
 <sync-token>http://radicale.org/ns/sync/abc</sync-token>
</multistatus>)";
    const std::optional<DavMultistatus> parsed = parseMultistatus(body);
    QVERIFY(parsed);
    QCOMPARE(parsed->syncToken, "http://radicale.org/ns/sync/abc");
    QCOMPARE(parsed->resources.size(), size_t(2));
    const DavResource& object = parsed->resources[0];
    QCOMPARE(object.href, "/u/cal/a.ics");
    QCOMPARE(object.status, 0);
    QCOMPARE(object.etag, "\"e1\"");
    QCOMPARE(object.calendarData, QByteArray("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
    QCOMPARE(parsed->resources[1].href, "/u/cal/gone.ics");
    QCOMPARE(parsed->resources[1].status, 404);
}

// The prefixes differ from the sync report ("d:" for DAV, "cal:" for caldav), so names must be
// matched by namespace, not by prefix. Hrefs nested in current-user-principal and
// calendar-home-set become principal and calendarHome. Resource types and supported reports are
// kept as local names in document order.
void DavProtocolTest::multistatusOfDiscovery() {
    const QByteArray body = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:cal="urn:ietf:params:xml:ns:caldav" xmlns:x="http://x/">
 <d:response><d:href>/u/</d:href><d:propstat><d:prop>
  <d:resourcetype><d:collection/><d:principal/></d:resourcetype>
  <d:current-user-principal><d:href>/u/</d:href></d:current-user-principal>
  <cal:calendar-home-set><d:href>/home/u/</d:href></cal:calendar-home-set>
 </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:response><d:href>/home/u/work/</d:href><d:propstat><d:prop>
  <d:resourcetype><d:collection/><cal:calendar/></d:resourcetype>
  <d:displayname>Work</d:displayname>
  <d:supported-report-set>
   <d:supported-report><d:report><d:expand-property/></d:report></d:supported-report>
   <d:supported-report><d:report><d:sync-collection/></d:report></d:supported-report>
  </d:supported-report-set>
 </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
</d:multistatus>)";
    const std::optional<DavMultistatus> parsed = parseMultistatus(body);
    QVERIFY(parsed);
    QCOMPARE(parsed->resources.size(), size_t(2));
    QCOMPARE(parsed->resources[0].principal, "/u/");
    QCOMPARE(parsed->resources[0].calendarHome, "/home/u/");
    QCOMPARE(parsed->resources[0].resourceTypes, QStringList({"collection", "principal"}));
    QCOMPARE(parsed->resources[1].displayName, "Work");
    QCOMPARE(parsed->resources[1].resourceTypes, QStringList({"collection", "calendar"}));
    QCOMPARE(parsed->resources[1].reports, QStringList({"expand-property", "sync-collection"}));
}

// Each body must give no result: nothing at all, an HTML error page, a body cut off mid-element,
// and a multistatus element in a namespace other than DAV.
void DavProtocolTest::malformedMultistatus_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("html error page") << QByteArray("<html><body>Bad gateway</body></html>");
    QTest::newRow("cut off") << QByteArray("<multistatus xmlns=\"DAV:\"><response><href>/a");
    QTest::newRow("foreign root") << QByteArray("<multistatus xmlns=\"urn:x\"/>");
}

void DavProtocolTest::malformedMultistatus() {
    QFETCH(QByteArray, body);
    QVERIFY(!parseMultistatus(body));
}

QTEST_GUILESS_MAIN(DavProtocolTest)
#include "tst_dav_protocol.moc"
