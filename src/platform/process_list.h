#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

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
};

// Reads /proc (or another folder laid out like it): the file name of each
// process's "exe" link, or its "comm" name when the link cannot be read
// (processes of other users, kernel threads). The program looks once a
// second, so the names of the previous look are kept: a process folder is
// read when it is new (a new process id, or an id taken by a new process,
// which gets a new folder) and once more on the next look, since a process
// that has just been forked shows its parent's program until it starts its
// own; after that its name is taken from the previous look. A look at
// unchanged processes costs one pass over the folder. No pass is made while
// no process has started or ended since a look that found every process
// settled: the id the kernel handed out last (the last field of "loadavg")
// and the number of processes (the folder's link count counts its process
// folders) are then both as they were.
class ProcProcessList final : public ProcessList {
public:
    explicit ProcProcessList(QString procRoot = QStringLiteral("/proc"));
    ProcessSnapshot snapshot() const override;

private:
    // A process folder as the directory listing names it.
    struct ProcessFolder {
        quint64 inode = 0;
        QString programName;
        bool settled = false; // read twice with the same name
    };

    // The last process id handed out and the number of processes, as text;
    // empty when either cannot be read.
    QByteArray changeMark() const;

    QString root;
    mutable QHash<quint64, ProcessFolder> previousLook; // by process id
    mutable QByteArray previousMark;
    mutable ProcessSnapshot previousSnapshot;
    mutable bool previousSettled = false;
};

// Whether a snapshot holds the program name, compared case-insensitively and
// as a whole ("notepad" does not match "notepad.exe").
bool snapshotHoldsProgram(const ProcessSnapshot& snapshot, const QString& programName);
