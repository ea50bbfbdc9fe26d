#pragma once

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
// (processes of other users, kernel threads).
class ProcProcessList final : public ProcessList {
public:
    explicit ProcProcessList(QString procRoot = QStringLiteral("/proc"));
    ProcessSnapshot snapshot() const override;

private:
    QString root;
};

// Whether a snapshot holds the program name, compared case-insensitively and
// as a whole ("notepad" does not match "notepad.exe").
bool snapshotHoldsProgram(const ProcessSnapshot& snapshot, const QString& programName);
