/*
 * Drives the master side of a pseudo-terminal while the code under test opens the slave by its
 * path. The constructor either leaves an open master with the slave's path set, or closes up so
 * that master_ is -1 and the path stays empty. Write and Read then move raw bytes over that one
 * descriptor.
 */
#include "tests/support/PtyPair.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return;
    char name[128];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        CloseMaster();
        return;
    }
    // Raw mode stops the terminal layer from echoing or translating bytes; otherwise a 0x0D sent
    // as data could arrive as 0x0A.
    termios raw{};
    ::tcgetattr(master_, &raw);
    cfmakeraw(&raw);
    ::tcsetattr(master_, TCSANOW, &raw);
    slavePath_ = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    CloseMaster();
}

bool PtyPair::Write(const QByteArray& Bytes)
{
    qsizetype done = 0;
    while (done < Bytes.size()) {
        // A write may take only part: with 4 of 10 bytes taken, the next pass starts at offset 4.
        const ssize_t n = ::write(master_, Bytes.constData() + done, static_cast<size_t>(Bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray PtyPair::Read(int Count, int Milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(Milliseconds);
    QByteArray bytes;
    while (bytes.size() < Count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fd{ master_, POLLIN, 0 };
        // A timeout or an interrupted poll goes back to the loop head, where the deadline decides.
        if (::poll(&fd, 1, static_cast<int>(left)) <= 0)
            continue;
        char chunk[4096];
        // Asks only for what is still missing, so later bytes stay for the next Read.
        const ssize_t n
            = ::read(master_, chunk, std::min<size_t>(sizeof chunk, static_cast<size_t>(Count - bytes.size())));
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

void PtyPair::CloseMaster()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}
