#include "platform/process_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

#include <memory>
#include <optional>

namespace {

// The process id a folder name stands for, or nothing for any other name.
std::optional<quint64> processId(const char* name) {
    if (*name == '\0')
        return std::nullopt;
    quint64 id = 0;
    for (const char* digit = name; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || id > (~quint64(0) - 9) / 10)
            return std::nullopt;
        id = id * 10 + quint64(*digit - '0');
    }
    return id;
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

QString programNameOf(const QString& processFolder) {
    const QString name = executableName(processFolder);
    return name.isEmpty() ? commandName(processFolder) : name;
}

} // namespace

ProcProcessList::ProcProcessList(QString procRoot)
    : root(std::move(procRoot)) {}

ProcessSnapshot ProcProcessList::snapshot() const {
    ProcessSnapshot result;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(QFile::encodeName(root).constData()),
                                                     closedir);
    if (!folder) {
        result.complete = false;
        previousLook.clear();
        return result;
    }
    QHash<quint64, ProcessFolder> look;
    look.reserve(previousLook.size());
    while (const dirent* entry = readdir(folder.get())) {
        const std::optional<quint64> id = processId(entry->d_name);
        if (!id)
            continue;
        ProcessFolder process;
        process.inode = quint64(entry->d_ino);
        const auto seen = previousLook.constFind(*id);
        const bool known = seen != previousLook.constEnd() && seen->inode == process.inode;
        if (known && seen->settled) {
            process.programName = seen->programName;
            process.settled = true;
        } else {
            process.programName = programNameOf(root + u'/' + QLatin1StringView(entry->d_name));
            process.settled = known && seen->programName == process.programName;
        }
        if (!process.programName.isEmpty())
            result.programNames.append(process.programName);
        look.insert(*id, std::move(process));
    }
    previousLook = std::move(look);
    return result;
}

bool snapshotHoldsProgram(const ProcessSnapshot& snapshot, const QString& programName) {
    return snapshot.programNames.contains(programName, Qt::CaseInsensitive);
}
