/*
 * Holds an exclusive flock from construction to destruction; the constructor blocks until it is
 * granted.
 */
#include "platform/registry/TFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFileLock::TFileLock(const QString& lockPath)
{
    // O_CLOEXEC keeps a started program from inheriting the descriptor and with it the lock.
    fd_ = ::open(lockPath.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return;
    int rc;
    do
        rc = ::flock(fd_, LOCK_EX);
    while (rc < 0 && errno == EINTR);
    if (rc < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

TFileLock::~TFileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}
