#include "platform/autostart_entry.h"

#include "platform/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

XdgAutostartEntry::XdgAutostartEntry(QString entryFilePath, QString programPath)
    : path(std::move(entryFilePath))
    , program(std::move(programPath)) {}

bool XdgAutostartEntry::exists() const {
    return QFileInfo(path).isFile();
}

void XdgAutostartEntry::create() {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw AutostartError("cannot create the folder of " + path.toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AutostartError(file.errorString().toStdString());
    file.write(autostartDesktopEntry(program).toUtf8());
    if (!file.commit())
        throw AutostartError(file.errorString().toStdString());
}

void XdgAutostartEntry::remove() {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return;
    QFile file(path);
    if (!file.remove())
        throw AutostartError(file.errorString().toStdString());
}

QString xdgAutostartPath(const QString& xdgConfigHome, const QString& homeFolder) {
    const QString base = xdgBaseFolder(xdgConfigHome, homeFolder, QStringLiteral(".config"));
    return QDir(base).filePath(QStringLiteral("autostart/") +
                               QString::fromLatin1(autostartEntryName) +
                               QStringLiteral(".desktop"));
}

QString autostartDesktopEntry(const QString& programPath) {
    // Inside a quoted Exec argument the characters " ` $ and \ are escaped
    // with a backslash, and the backslash itself is escaped once more by the
    // string rules of the file, which also write line breaks and tabs as
    // escapes so that the entry stays one line; "%" starts a field code and
    // is doubled.
    QString quoted;
    for (const QChar ch : programPath) {
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\')
            quoted += u'\\';
        quoted += ch;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'\n', QStringLiteral("\\n"));
    quoted.replace(u'\r', QStringLiteral("\\r"));
    quoted.replace(u'\t', QStringLiteral("\\t"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vombrel e-Tirnel\n"
                          "Exec=\"%1\"\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quoted);
}
