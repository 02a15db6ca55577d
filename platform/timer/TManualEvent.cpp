#include "platform/timer/TManualEvent.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

TManualEvent::TManualEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

TManualEvent::~TManualEvent()
{
    if (fd_ >= 0)
        close(fd_);
}

void TManualEvent::Set()
{
    // Nobody reads the counter, so it stays readable: the event stays set.
    const std::uint64_t one = 1;
    while (fd_ >= 0 && write(fd_, &one, sizeof one) < 0 && errno == EINTR) {}
}
