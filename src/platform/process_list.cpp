#include "platform/process_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isProcessFolderName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar ch : name) {
        if (!ch.isDigit())
            return false;
    }
    return true;
}

// The file name of the executable behind a process's "exe" link. The kernel
// appends " (deleted)" when the file was replaced while running.
QString executableName(const QString& processFolder) {
    QString target = QFileInfo(QDir(processFolder).filePath(QStringLiteral("exe"))).symLinkTarget();
    if (target.isEmpty())
        return {};
    static const QString deletedMark = QStringLiteral(" (deleted)");
    if (target.endsWith(deletedMark))
        target.chop(deletedMark.size());
    return QFileInfo(target).fileName();
}

QString commandName(const QString& processFolder) {
    QFile comm(QDir(processFolder).filePath(QStringLiteral("comm")));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

} // namespace

ProcProcessList::ProcProcessList(QString procRoot)
    : root(std::move(procRoot)) {}

ProcessSnapshot ProcProcessList::snapshot() const {
    ProcessSnapshot result;
    const QDir proc(root);
    if (!proc.exists() || !proc.isReadable()) {
        result.complete = false;
        return result;
    }
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (!isProcessFolderName(entry))
            continue;
        const QString processFolder = proc.filePath(entry);
        QString name = executableName(processFolder);
        if (name.isEmpty())
            name = commandName(processFolder);
        if (!name.isEmpty())
            result.programNames.append(name);
    }
    return result;
}

bool snapshotHoldsProgram(const ProcessSnapshot& snapshot, const QString& programName) {
    return snapshot.programNames.contains(programName, Qt::CaseInsensitive);
}
