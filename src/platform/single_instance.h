#pragma once

#include <QString>

// Admits one running copy of the program per user.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // True when this process now holds the instance; false while another
    // running copy holds it. A lock that cannot be set up at all admits the
    // copy, so a broken runtime folder never keeps the program from starting.
    virtual bool tryAcquire() = 0;
    virtual void release() = 0;
};

// The instance is an advisory lock (flock) on a lock file. The kernel drops
// the lock when its holder dies, however it dies, so a crashed copy never
// blocks the next start.
class FileLockInstance final : public SingleInstance {
public:
    explicit FileLockInstance(QString lockFilePath);
    ~FileLockInstance() override;
    FileLockInstance(const FileLockInstance&) = delete;
    FileLockInstance& operator=(const FileLockInstance&) = delete;

    bool tryAcquire() override;
    void release() override;
    const QString& lockFilePath() const { return path; }

private:
    QString path;
    int descriptor = -1;
};

inline constexpr char singleInstanceName[] = "VombrelETirnelOneCopyMutex";

// Where the lock file lives: $XDG_RUNTIME_DIR (private to the user) when it
// is set, else the temporary folder with the user id appended to the name, so
// that users sharing /tmp do not lock each other out.
QString singleInstanceLockPath(const QString& runtimeFolder, const QString& tempFolder,
                               unsigned userId);
QString defaultSingleInstanceLockPath();
