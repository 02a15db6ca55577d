#include "platform/system/TInstanceLock.h"
#include "platform/registry/TRegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The descriptor of this process's lock; it is never closed, so the lock
// lasts as long as the process.
int HeldLock = -1;
// A check holds the file exclusively only for a moment: a copy that is
// allowed to run beside others tries this often, this far apart.
constexpr int HoldAttempts = 200;
constexpr long HoldPauseNs = 10'000'000;

// A lock of the open file itself (not of the process), over the whole file,
// without waiting. Changing its type is one step: a shared lock replaces an
// exclusive one with no moment in which the file stands unlocked.
bool Lock(int Fd, short Type)
{
    struct flock lock {};
    lock.l_type = Type;
    lock.l_whence = SEEK_SET;
    int rc;
    do
        rc = ::fcntl(Fd, F_OFD_SETLK, &lock);
    while (rc < 0 && errno == EINTR);
    return rc == 0;
}

bool HeldByAnother()
{
    return errno == EAGAIN || errno == EACCES;
}

int OpenLockFile()
{
    const QString path = TInstanceLock::LockPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// A guard that cannot be taken is no sign of being alone: it is logged with
// its reason, for the caller to tell.
TInstanceLock::TCheck NoGuard(int Error)
{
    qWarning().noquote() << QStringLiteral("The lock file %1 cannot be used (%2): another copy of the program on the "
                                           "same options cannot be found.")
                                .arg(QDir::toNativeSeparators(TInstanceLock::LockPath()),
                                    QString::fromLocal8Bit(std::strerror(Error)));
    return TInstanceLock::icNoGuard;
}

} // namespace

QString TInstanceLock::LockPath()
{
    return TRegistryStore::CurrentUser().FilePath() + QStringLiteral(".instance");
}

TInstanceLock::TCheck TInstanceLock::Check()
{
    if (HeldLock >= 0)
        return icAlone;
    const int fd = OpenLockFile();
    if (fd < 0)
        return NoGuard(errno);
    if (Lock(fd, F_WRLCK)) {
        // No other copy: this one goes on and holds its shared lock from now.
        if (Lock(fd, F_RDLCK)) {
            HeldLock = fd;
            return icAlone;
        }
    } else if (HeldByAnother()) {
        ::close(fd);
        return icOtherCopy;
    }
    const int error = errno;
    ::close(fd);
    return NoGuard(error);
}

void TInstanceLock::Hold()
{
    if (HeldLock >= 0)
        return;
    const int fd = OpenLockFile();
    if (fd < 0)
        return;
    // Another copy's check may hold the file this moment: a later check must
    // still find this copy.
    const timespec pause{ 0, HoldPauseNs };
    for (int attempt = 0; attempt < HoldAttempts; ++attempt) {
        if (Lock(fd, F_RDLCK)) {
            HeldLock = fd;
            return;
        }
        if (!HeldByAnother())
            break;
        ::nanosleep(&pause, nullptr);
    }
    ::close(fd);
}
