#pragma once

#include "settings/settings_file.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// settings.ini in folder with exactly content, as a settings file.
inline SettingsFile settingsFileWith(const QTemporaryDir& folder, const QByteArray& content) {
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        qFatal("cannot write settings");
    return SettingsFile(path);
}
