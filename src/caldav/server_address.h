#pragma once

#include <QString>
#include <QUrl>

// The server address a user typed, as a URL: "https://" is assumed when no
// scheme is given. Plain HTTP is taken only to a loopback address (this
// computer), where no one can listen in; anything else throws SyncError.
QUrl checkedServerAddress(const QString& text);
// The same check for an address the server sends the client on to.
void requireSafeAddress(const QUrl& url);
