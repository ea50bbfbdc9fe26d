/*
 * Keeps named string values in an INI file through QSettings, turning a key split by backslashes
 * or slashes, plus a value name, into one slash-joined settings path. Each read, write and remove
 * opens the file afresh through a new QSettings object, so nothing but the file path is held
 * between calls. Writes and removals are synced at once and throw RegistryError when the sync
 * reports an error.
 */
#include "platform/registry_store.h"

#include "platform/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// "\Software\Vombrel_E-Tirnel\" and "Software/Vombrel_E-Tirnel" name the
// same key; QSettings takes "/" as its separator of groups.
QString settingsKey(const QString& key, const QString& name) {
    // Empty parts are skipped, so separators at either end or doubled do not make empty groups:
    // key "\A\B\" with name "C" gives "A/B/C". The key is copied first because replace changes the
    // string in place.
    QStringList parts;
    for (const QString& part : QString(key).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts))
        parts.append(part);
    parts.append(name);
    return parts.join(u'/');
}

void syncOrThrow(QSettings& settings) {
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw RegistryError("cannot write " + settings.fileName().toStdString());
}

} // namespace

IniRegistryStore::IniRegistryStore(QString filePath)
    : path(std::move(filePath)) {}

std::optional<QString> IniRegistryStore::read(const QString& key, const QString& name) const {
    const QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(settingsKey(key, name));
    // An invalid QVariant means the entry is absent, which keeps an absent value apart from an
    // empty string.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void IniRegistryStore::write(const QString& key, const QString& name, const QString& value) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw RegistryError("cannot create the folder of " + path.toStdString());
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(settingsKey(key, name), value);
    syncOrThrow(settings);
}

void IniRegistryStore::remove(const QString& key, const QString& name) {
    // With no file there is nothing to remove, and returning here avoids creating the file.
    if (!QFileInfo::exists(path))
        return;
    QSettings settings(path, QSettings::IniFormat);
    const QString fullKey = settingsKey(key, name);
    // An absent value returns without syncing, so the file is not rewritten for nothing.
    if (!settings.contains(fullKey))
        return;
    settings.remove(fullKey);
    syncOrThrow(settings);
}

QString userRegistryPath(const QString& xdgConfigHome, const QString& homeFolder) {
    const QString base = xdgBaseFolder(xdgConfigHome, homeFolder, QStringLiteral(".config"));
    return QDir(base).filePath(QString::fromLatin1(dataFolderName) + u'/' +
                               QString::fromLatin1(registryFileName));
}

QString machineRegistryPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QString::fromLatin1(registryFileName));
}
