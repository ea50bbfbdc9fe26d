#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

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

// HTTP requests to a server, over a few connections kept open between
// calls. Use it in the thread that opened it.
class HttpSession {
public:
    virtual ~HttpSession() = default;

    // Sends the requests side by side and waits for every answer in a local
    // event loop, so it suits a worker thread or a command-line run. Each
    // request carries the authorization header when it is not empty, and
    // gives up after timeoutMs without data. Redirects are returned, not
    // followed.
    virtual std::vector<HttpReply> exchange(const std::vector<HttpRequest>& requests,
                                            const QByteArray& authorization, int timeoutMs) = 0;
};

// A session over Qt Network. Qt Network and the Kerberos and proxy libraries
// under it live in a module beside the program (installed: in its plugin
// folder), loaded on the first call: a program that never syncs does not map
// them. Without the module every request comes back unanswered, saying so.
std::unique_ptr<HttpSession> openHttpSession();

// The module's entry: a new session over Qt Network.
extern "C" HttpSession* vombrelOpenNetworkSession();
inline constexpr char networkSessionModule[] = "vombrel-http.so";
