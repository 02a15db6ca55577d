/*
 * Holds a non-blocking exclusive flock from construction until the destructor closes the
 * descriptor; a failed open counts as taken unless the error is EBUSY.
 */
#include "platform/serial/TDeviceLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TDeviceLock::TDeviceLock(const QString& Path)
{
    if (Path.isEmpty())
        return;
    FFd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (FFd < 0) {
        FTaken = errno != EBUSY;
        return;
    }
    FTaken = ::flock(FFd, LOCK_EX | LOCK_NB) == 0;
}

TDeviceLock::~TDeviceLock()
{
    if (FFd >= 0)
        ::close(FFd);
}
