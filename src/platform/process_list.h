#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <optional>

// The executable file names of the running processes.
struct ProcessSnapshot {
    QStringList programNames;
    // False when the list could not be read completely; the names found so
    // far are still there.
    bool complete = true;
};

class ProcessList {
public:
    virtual ~ProcessList() = default;
    virtual ProcessSnapshot snapshot() const = 0;
    // Whether a snapshot now would be the last one, as far as a quick look
    // from any thread can tell; false when it cannot tell.
    virtual bool unchangedSinceLastLook() const { return false; }
};

// Reads /proc (or another folder laid out like it): the file name of each
// process's "exe" link, or its "comm" name when the link cannot be read
// (processes of other users, kernel threads). The program looks once a
// second, so the names of the previous look are kept: a process folder is
// read when it is new (a new process id, or an id taken by a new process,
// which gets a new folder) and once more on the next look, since a process
// that has just been forked shows its parent's program until it starts its
// own; after that its name is taken from the previous look.
//
// Most looks need no pass over the folder. The id the kernel handed out last
// (the last field of "loadavg") and the number of processes (the folder's
// link count counts its process folders) tell what changed: when both are as
// at a look that found every process settled, nothing did. When only a few
// ids were handed out since, the folders of those ids and of the processes
// not yet settled are read, and the number of processes proves that no other
// process started or ended; otherwise (many starts, ids that wrapped around,
// an end of a settled process) the folder is read whole.
class ProcProcessList final : public ProcessList {
public:
    explicit ProcProcessList(QString procRoot = QStringLiteral("/proc"));
    ~ProcProcessList() override;
    ProcProcessList(const ProcProcessList&) = delete;
    ProcProcessList& operator=(const ProcProcessList&) = delete;
    ProcessSnapshot snapshot() const override;
    // No process started or ended since a look that found every process
    // settled.
    bool unchangedSinceLastLook() const override;

private:
    struct ProcessFolder {
        quint64 inode = 0;
        QString programName;
        bool settled = false; // read twice with the same name
    };
    // The processes by id, in the order a pass over /proc lists them.
    using Look = std::map<quint64, ProcessFolder>;
    struct ChangeMark {
        quint64 lastId = 0;
        qint64 processCount = 0;
        bool operator==(const ChangeMark&) const = default;
    };

    std::optional<ChangeMark> changeMark() const;
    std::optional<Look> passOverFolder() const;
    struct FollowedChanges {
        bool namesChanged = false; // a name came, went or changed
        bool settled = false;      // every process is settled
    };
    // Brings the previous look up to date from the ids handed out since;
    // nothing (and the look untouched) when that cannot account for every
    // change.
    std::optional<FollowedChanges> followChanges(const ChangeMark& before,
                                                 const ChangeMark& now) const;
    QByteArray folderOf(quint64 id) const;
    void noteSettledMark(const std::optional<ChangeMark>& mark) const;

    QString root;
    QByteArray encodedRoot;
    int rootFolder = -1; // kept open on the kernel's folder only
    int loadavgFile = -1;
    mutable Look previousLook;
    mutable std::optional<ChangeMark> previousMark;
    mutable ProcessSnapshot previousSnapshot;
    mutable bool previousSettled = false;
    // The mark of the last look when it found every process settled, for
    // unchangedSinceLastLook on another thread.
    mutable std::mutex settledMarkLock;
    mutable std::optional<ChangeMark> settledMark;
};

// Whether a snapshot holds the program name, compared case-insensitively and
// as a whole ("notepad" does not match "notepad.exe").
bool snapshotHoldsProgram(const ProcessSnapshot& snapshot, const QString& programName);
