#include "platform/process_list.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Ids handed out since the last look that are read one by one; with more, a
// pass over the folder is cheaper.
constexpr quint64 mostNewIdsReadOneByOne = 64;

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

// A small file read whole, or nothing when it cannot be read.
std::optional<QByteArray> readSmallFile(const QByteArray& path) {
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    char text[4096];
    const ssize_t length = ::read(file, text, sizeof text);
    ::close(file);
    if (length < 0)
        return std::nullopt;
    return QByteArray(text, length);
}

bool isProcFileSystem(const QByteArray& path) {
    struct statfs info {};
    return ::statfs(path.constData(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

std::optional<quint64> inodeOf(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return std::nullopt;
    return quint64(info.st_ino);
}

// The file name of the executable behind a process's "exe" link. The kernel
// appends " (deleted)" when the file was replaced while running.
QString executableName(const QByteArray& processFolder) {
    char target[4096];
    const ssize_t length = ::readlink((processFolder + "/exe").constData(), target, sizeof target);
    if (length <= 0)
        return {};
    QByteArray path(target, length);
    static constexpr QByteArrayView deletedMark(" (deleted)");
    if (path.endsWith(deletedMark))
        path.chop(deletedMark.size());
    return QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
}

QString commandName(const QByteArray& processFolder) {
    const std::optional<QByteArray> comm = readSmallFile(processFolder + "/comm");
    return comm ? QString::fromUtf8(comm->trimmed()) : QString();
}

QString programNameOf(const QByteArray& processFolder) {
    const QString name = executableName(processFolder);
    return name.isEmpty() ? commandName(processFolder) : name;
}

// The process a task belongs to (its thread group), from its "status" file:
// an id handed out to a thread has a folder too, outside the listing.
std::optional<quint64> threadGroupOf(const QByteArray& taskFolder) {
    const std::optional<QByteArray> status = readSmallFile(taskFolder + "/status");
    if (!status)
        return std::nullopt;
    const qsizetype field = status->indexOf("\nTgid:");
    if (field < 0)
        return std::nullopt;
    const qsizetype end = status->indexOf('\n', field + 1);
    bool isNumber = false;
    const quint64 id =
        status->mid(field + 6, end < 0 ? -1 : end - field - 6).trimmed().toULongLong(&isNumber);
    return isNumber ? std::optional<quint64>(id) : std::nullopt;
}

} // namespace

ProcProcessList::ProcProcessList(QString procRoot)
    : root(std::move(procRoot))
    , encodedRoot(QFile::encodeName(root)) {
    // The kernel's folder never replaces its "loadavg" or itself, so both
    // are read through descriptors kept open: one system call each per
    // look instead of a walk of the path. A folder laid out like it may
    // replace its files, so it is read by path.
    if (isProcFileSystem(encodedRoot)) {
        rootFolder = ::open(encodedRoot.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        loadavgFile = ::open((encodedRoot + "/loadavg").constData(), O_RDONLY | O_CLOEXEC);
    }
}

ProcProcessList::~ProcProcessList() {
    for (const int file : {rootFolder, loadavgFile}) {
        if (file >= 0)
            ::close(file);
    }
}

QByteArray ProcProcessList::folderOf(quint64 id) const {
    return encodedRoot + '/' + QByteArray::number(id);
}

std::optional<ProcProcessList::ChangeMark> ProcProcessList::changeMark() const {
    struct stat info {};
    if ((rootFolder >= 0 ? ::fstat(rootFolder, &info) : ::stat(encodedRoot.constData(), &info)) !=
        0)
        return std::nullopt;
    // Read into a buffer on the stack and parsed in place: the tick gate
    // makes this look every second on a thread of its own.
    char text[256];
    ssize_t length = -1;
    if (loadavgFile >= 0) {
        length = ::pread(loadavgFile, text, sizeof text, 0);
    } else if (const int file =
                   ::open((encodedRoot + "/loadavg").constData(), O_RDONLY | O_CLOEXEC);
               file >= 0) {
        length = ::read(file, text, sizeof text);
        ::close(file);
    }
    if (length <= 0)
        return std::nullopt;
    std::string_view fields(text, std::size_t(length));
    while (!fields.empty() && (fields.back() == '\n' || fields.back() == ' '))
        fields.remove_suffix(1);
    const std::string_view last = fields.substr(fields.find_last_of(' ') + 1);
    quint64 lastId = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), lastId);
    if (last.empty() || error != std::errc() || end != last.data() + last.size())
        return std::nullopt;
    return ChangeMark{lastId, qint64(info.st_nlink)};
}

std::optional<ProcProcessList::Look> ProcProcessList::passOverFolder() const {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(encodedRoot.constData()), closedir);
    if (!folder)
        return std::nullopt;
    Look look;
    while (const dirent* entry = readdir(folder.get())) {
        const std::optional<quint64> id = processId(entry->d_name);
        if (!id)
            continue;
        ProcessFolder process;
        process.inode = quint64(entry->d_ino);
        const auto seen = previousLook.find(*id);
        const bool known = seen != previousLook.end() && seen->second.inode == process.inode;
        if (known && seen->second.settled) {
            process.programName = seen->second.programName;
            process.settled = true;
        } else {
            process.programName = programNameOf(encodedRoot + '/' + entry->d_name);
            process.settled = known && seen->second.programName == process.programName;
        }
        look.emplace(*id, std::move(process));
    }
    return look;
}

std::optional<ProcProcessList::FollowedChanges>
ProcProcessList::followChanges(const ChangeMark& before, const ChangeMark& now) const {
    // Ids that went down have wrapped around: a known id may be in use again.
    if (now.lastId < before.lastId || now.lastId - before.lastId > mostNewIdsReadOneByOne)
        return std::nullopt;
    // Gathered first and applied only once the count has proved them whole.
    std::vector<quint64> ended;
    std::vector<std::pair<quint64, ProcessFolder>> readAgain;
    qint64 processCount = before.processCount;
    // A process not yet settled is read again, as a pass would; the ids
    // handed out since cannot have gone to a known process's folder.
    for (const auto& [id, process] : previousLook) {
        if (process.settled)
            continue;
        const QByteArray folder = folderOf(id);
        const std::optional<quint64> inode = inodeOf(folder);
        if (!inode) {
            ended.push_back(id);
            --processCount;
            continue;
        }
        if (*inode != process.inode)
            return std::nullopt;
        const QString name = programNameOf(folder);
        readAgain.emplace_back(id, ProcessFolder{*inode, name, name == process.programName});
    }
    for (quint64 id = before.lastId + 1; id <= now.lastId; ++id) {
        const QByteArray folder = folderOf(id);
        const std::optional<quint64> inode = inodeOf(folder);
        if (const auto known = previousLook.find(id); known != previousLook.end()) {
            // Kept from before the ids wrapped around, or taken by a new process.
            if (inode != known->second.inode)
                return std::nullopt;
            continue;
        }
        // Gone again before this look, or a thread of a process.
        if (!inode || threadGroupOf(folder) != id)
            continue;
        readAgain.emplace_back(id, ProcessFolder{*inode, programNameOf(folder), false});
        ++processCount;
    }
    // Any other start or end (a settled process that ended) shows in the count.
    if (processCount != now.processCount)
        return std::nullopt;
    // Every process not read again was settled before.
    FollowedChanges changes{.namesChanged = !ended.empty(), .settled = true};
    for (const quint64 id : ended)
        previousLook.erase(id);
    for (auto& [id, process] : readAgain) {
        const auto [place, added] = previousLook.try_emplace(id);
        changes.namesChanged =
            changes.namesChanged || added || place->second.programName != process.programName;
        changes.settled = changes.settled && process.settled;
        place->second = std::move(process);
    }
    return changes;
}

ProcessSnapshot ProcProcessList::snapshot() const {
    // Taken before the look, so that a process that starts during it makes
    // the next look see a change.
    const std::optional<ChangeMark> mark = changeMark();
    if (previousSettled && mark && mark == previousMark)
        return previousSnapshot;
    std::optional<FollowedChanges> changes =
        mark && previousMark ? followChanges(*previousMark, *mark) : std::nullopt;
    if (!changes) {
        std::optional<Look> look = passOverFolder();
        if (!look) {
            previousLook.clear();
            previousMark.reset();
            previousSettled = false;
            noteSettledMark(std::nullopt);
            previousSnapshot = ProcessSnapshot{{}, false};
            return previousSnapshot;
        }
        previousLook = std::move(*look);
        changes = FollowedChanges{
            .namesChanged = true,
            .settled = std::all_of(previousLook.begin(), previousLook.end(),
                                   [](const auto& entry) { return entry.second.settled; })};
    }
    previousMark = mark;
    previousSettled = changes->settled;
    noteSettledMark(previousSettled ? mark : std::nullopt);
    if (changes->namesChanged) {
        QStringList names;
        names.reserve(qsizetype(previousLook.size()));
        for (const auto& [id, process] : previousLook) {
            if (!process.programName.isEmpty())
                names.append(process.programName);
        }
        previousSnapshot = ProcessSnapshot{std::move(names), true};
    }
    return previousSnapshot;
}

void ProcProcessList::noteSettledMark(const std::optional<ChangeMark>& mark) const {
    const std::lock_guard lock(settledMarkLock);
    settledMark = mark;
}

bool ProcProcessList::unchangedSinceLastLook() const {
    std::optional<ChangeMark> settled;
    {
        const std::lock_guard lock(settledMarkLock);
        settled = settledMark;
    }
    return settled && changeMark() == settled;
}

bool snapshotHoldsProgram(const ProcessSnapshot& snapshot, const QString& programName) {
    return snapshot.programNames.contains(programName, Qt::CaseInsensitive);
}
