#include "platform/process_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QByteArray ProcProcessList::changeMark() const {
    const QByteArray folder = QFile::encodeName(root);
    struct stat info {};
    if (::stat(folder.constData(), &info) != 0)
        return {};
    const int file = ::open((folder + "/loadavg").constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    char text[128];
    const ssize_t length = ::read(file, text, sizeof text);
    ::close(file);
    if (length <= 0)
        return {};
    QByteArray mark = QByteArray(text, length).trimmed();
    mark = mark.mid(mark.lastIndexOf(' ') + 1);
    if (mark.isEmpty())
        return {};
    return mark + ':' + QByteArray::number(quint64(info.st_nlink));
}

ProcessSnapshot ProcProcessList::snapshot() const {
    // Taken before the pass, so that a process that starts during it makes
    // the next look a pass again.
    const QByteArray mark = changeMark();
    if (previousSettled && !mark.isEmpty() && mark == previousMark)
        return previousSnapshot;
    previousMark = mark;
    previousSettled = false;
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
    bool settled = true;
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
        settled = settled && process.settled;
        if (!process.programName.isEmpty())
            result.programNames.append(process.programName);
        look.insert(*id, std::move(process));
    }
    previousLook = std::move(look);
    previousSnapshot = result;
    previousSettled = settled;
    return result;
}

bool snapshotHoldsProgram(const ProcessSnapshot& snapshot, const QString& programName) {
    return snapshot.programNames.contains(programName, Qt::CaseInsensitive);
}
