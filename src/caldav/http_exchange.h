#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>
#include <vector>

class QNetworkAccessManager;

struct HttpRequest {
    QByteArray method;
    QUrl url;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
};

struct HttpReply {
    int status = 0;    // 0 when no answer came
    QString errorText; // why, when no answer came
    QByteArray body;
    QByteArray etag;
    QUrl location; // a redirect's target, resolved
};

// Sends the requests side by side (the manager keeps a few connections to
// the server open) and waits for every answer in a local event loop, so it
// suits a worker thread or a command-line run. Each request carries the
// authorization header when it is not empty, and gives up after timeoutMs
// without data. Redirects are returned, not followed.
std::vector<HttpReply> exchange(QNetworkAccessManager& manager,
                                const std::vector<HttpRequest>& requests,
                                const QByteArray& authorization, int timeoutMs);
