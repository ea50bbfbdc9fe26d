// The module that holds the program's use of Qt Network, loaded by
// openHttpSession.
#include "caldav/http_exchange.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

// Redirects are left to the caller, so a 3xx comes back with its Location instead of being
// followed. The session's authorization is set before the request's own headers, and setRawHeader
// replaces a header of the same name, so a request that carries its own "Authorization" header
// overrides the session's one.
QNetworkRequest networkRequest(const HttpRequest& request, const QByteArray& authorization,
                               int timeoutMs) {
    QNetworkRequest result(request.url);
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::ManualRedirectPolicy);
    result.setTransferTimeout(timeoutMs);
    if (!authorization.isEmpty())
        result.setRawHeader("Authorization", authorization);
    for (const auto& [name, value] : request.headers)
        result.setRawHeader(name, value);
    return result;
}

HttpReply readReply(QNetworkReply& reply) {
    HttpReply result;
    result.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply.readAll();
    result.etag = reply.rawHeader("ETag");
    if (reply.hasRawHeader("Location"))
        result.location = reply.url().resolved(QUrl::fromEncoded(reply.rawHeader("Location")));
    // An HTTP error status is an answer; only a failure without one is an error.
    if (result.status == 0)
        result.errorText = reply.errorString();
    return result;
}

class NetworkSession final : public HttpSession {
public:
    std::vector<HttpReply> exchange(const std::vector<HttpRequest>& requests,
                                    const QByteArray& authorization, int timeoutMs) override;

private:
    QNetworkAccessManager manager;
};

// Sends every request at once on the one manager, then runs a local event loop until the counter
// open reaches zero. The pending vector owns each reply until exchange returns, so readReply reads
// a live object. The lambdas capture locals by reference and run only inside loop.exec(), while
// those locals exist. With no requests, open starts at 0, the loop is skipped and an empty vector
// is returned.
std::vector<HttpReply> NetworkSession::exchange(const std::vector<HttpRequest>& requests,
                                                const QByteArray& authorization, int timeoutMs) {
    std::vector<HttpReply> replies(requests.size());
    std::vector<std::unique_ptr<QNetworkReply>> pending(requests.size());
    QEventLoop loop;
    size_t open = requests.size();
    for (size_t index = 0; index < requests.size(); ++index) {
        const HttpRequest& request = requests[index];
        QNetworkReply* reply = manager.sendCustomRequest(
            networkRequest(request, authorization, timeoutMs), request.method, request.body);
        pending[index].reset(reply);
        // index is captured by value so each reply fills its own slot whatever order the answers
        // come in; the last one to finish quits the loop.
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, index] {
            replies[index] = readReply(*pending[index]);
            if (--open == 0)
                loop.quit();
        });
    }
    if (open > 0)
        loop.exec();
    return replies;
}

} // namespace

// The caller owns the returned session; openHttpSession wraps it in a unique_ptr.
HttpSession* vombrelOpenNetworkSession() {
    return new NetworkSession;
}
