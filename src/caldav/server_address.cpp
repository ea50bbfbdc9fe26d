#include "caldav/server_address.h"

#include "caldav/sync_error.h"

#include <QHostAddress>

namespace {

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

void requireSafeAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1StringView("https") && url.scheme() != QLatin1StringView("http")))
        throw SyncError(QStringLiteral("BadAddress"),
                        QStringLiteral("A naptárkiszolgáló címe nem érvényes http- vagy "
                                       "https-cím!"),
                        url.toString());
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
