/*
 * Vets a CalDAV server address before any request goes to it. checkedServerAddress turns typed
 * text into a URL, assuming https when no "://" appears. Both entry points accept only a valid
 * http or https URL with a host, and accept http only when the host names this computer. A failure
 * throws SyncError with key BadAddress or PlainAddress and the URL as its detail.
 */
#include "caldav/server_address.h"

#include "caldav/sync_error.h"

#include <QStringList>

#include <algorithm>

namespace {

// An IPv4 address in 127.0.0.0/8 as QUrl writes it: four decimal parts
// without leading zeros.
bool isLoopbackIpv4(QStringView address) {
    const QList<QStringView> parts = address.split(u'.');
    if (parts.size() != 4 || parts.front() != u"127")
        return false;
    return std::all_of(parts.begin(), parts.end(), [](QStringView part) {
        bool isNumber = false;
        const uint value = part.toUInt(&isNumber);
        return isNumber && value <= 255 && QString::number(value) == part;
    });
}

// The host of a URL, which QUrl has put in its canonical form ("127.1" and
// "0x7f.1" come as "127.0.0.1", "[0:0::1]" as "::1"), names this computer:
// localhost, 127.0.0.0/8, ::1, or 127.0.0.0/8 mapped into IPv6.
bool isLoopback(const QString& host) {
    if (host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0 ||
        host == QLatin1StringView("::1"))
        return true;
    const QLatin1StringView mapped("::ffff:");
    return isLoopbackIpv4(host.startsWith(mapped) ? QStringView(host).mid(mapped.size())
                                                  : QStringView(host));
}

} // namespace

void requireSafeAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1StringView("https") && url.scheme() != QLatin1StringView("http")))
        throw SyncError(QStringLiteral("BadAddress"),
                        QStringLiteral("A naptárkiszolgáló címe nem érvényes http- vagy "
                                       "https-cím!"),
                        url.toString());
    // https passes for any host; http to a host that is not loopback throws PlainAddress.
    if (url.scheme() == QLatin1StringView("http") && !isLoopback(url.host()))
        throw SyncError(QStringLiteral("PlainAddress"),
                        QStringLiteral("Titkosítatlan (http) kapcsolat csak ehhez a "
                                       "számítógéphez engedélyezett; adjon meg https-címet!"),
                        url.toString());
}

QUrl checkedServerAddress(const QString& text) {
    QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && !trimmed.contains(QLatin1StringView("://")))
        trimmed.prepend(QLatin1StringView("https://"));
    QUrl url(trimmed, QUrl::StrictMode);
    requireSafeAddress(url);
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}
