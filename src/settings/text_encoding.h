#pragma once

#include <QByteArray>
#include <QString>

// Text files are written in UTF-8. Files made on older systems are in the
// Central European code page 1250; bytes that are not valid UTF-8 are read
// as code page 1250 so such files keep working.
QString decodeText(const QByteArray& bytes);
QString decodeCp1250(const QByteArray& bytes);
QByteArray encodeCp1250(const QString& text);
