#pragma once
#include <QString>

// An exclusive lock between processes (and between separate openers in one
// process) on a lock file beside the file it guards, held for the object's
// life. The lock file stays in place: removing it would let two writers lock
// two different files.
class TFileLock {
public:
    explicit TFileLock(const QString& lockPath);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // False when the lock file could not be opened (missing or read-only folder).
    bool Locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
