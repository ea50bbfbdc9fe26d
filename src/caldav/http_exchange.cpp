#include "caldav/http_exchange.h"

#include "platform/loaded_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Answers every request with the reason the module could not be loaded.
class MissingSession final : public HttpSession {
public:
    explicit MissingSession(QString modulePath)
        : path(std::move(modulePath)) {}

    std::vector<HttpReply> exchange(const std::vector<HttpRequest>& requests, const QByteArray&,
                                    int) override {
        HttpReply unanswered;
        unanswered.errorText = QStringLiteral("cannot load %1").arg(path);
        return std::vector<HttpReply>(requests.size(), unanswered);
    }

private:
    QString path;
};

// Beside the program in a build or a portable copy, else in the plugin
// folder of an installation.
QString modulePath() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(QLatin1StringView(networkSessionModule));
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(
        programFolder.filePath(QStringLiteral(VOMBREL_INSTALLED_MODULE_RELATIVE)) + u'/' +
        QLatin1StringView(networkSessionModule));
}

} // namespace

std::unique_ptr<HttpSession> openHttpSession() {
    static const QString path = modulePath();
    static const LoadedLibrary module(QFile::encodeName(path).constData());
    const auto open =
        module.function<decltype(&vombrelOpenNetworkSession)>("vombrelOpenNetworkSession");
    if (open == nullptr)
        return std::make_unique<MissingSession>(path);
    return std::unique_ptr<HttpSession>(open());
}
