#include "platform/desktop_opener.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

bool looksLikeAddress(const QString& fileOrAddress) {
    // A scheme of two or more letters; one letter would be a drive ("C:").
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(fileOrAddress).hasMatch();
}

bool QtDesktopOpener::open(const QString& fileOrAddress) {
    const QUrl url =
        looksLikeAddress(fileOrAddress) ? QUrl(fileOrAddress) : QUrl::fromLocalFile(fileOrAddress);
    return QDesktopServices::openUrl(url);
}
