#include "platform/system/TInstanceLock.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The descriptor of this process's lock; it is never closed, so the lock
// lasts as long as the process.
int HeldLock = -1;

int Flock(int Fd, int Operation)
{
    int rc;
    do
        rc = ::flock(Fd, Operation);
    while (rc < 0 && errno == EINTR);
    return rc;
}

int OpenLockFile()
{
    const QString path = TInstanceLock::LockPath();
    if (path.isEmpty())
        return -1;
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

QString TInstanceLock::LockPath()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir(folder).filePath(QStringLiteral("PELM-VUSK_SEMAPHORE"));
}

bool TInstanceLock::OtherCopyRuns()
{
    if (HeldLock >= 0)
        return false;
    const int fd = OpenLockFile();
    if (fd < 0)
        return false;
    if (Flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // No other copy: this one goes on and holds its shared lock from now.
        if (Flock(fd, LOCK_SH) == 0) {
            HeldLock = fd;
            return false;
        }
        ::close(fd);
        return false;
    }
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return taken;
}

void TInstanceLock::Hold()
{
    if (HeldLock >= 0)
        return;
    const int fd = OpenLockFile();
    if (fd < 0)
        return;
    // Without waiting: only a starting copy's check holds the file
    // exclusively, and only for a moment.
    if (Flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    HeldLock = fd;
}
