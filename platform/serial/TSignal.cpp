/*
 * A signal is the counter of a non-blocking eventfd: above zero means set. Set adds one, and Reset
 * or a wait that succeeds reads it back to zero, so several Sets before one read wake a single
 * waiter. WaitAny polls the signals and the extra descriptors together, for as long as the
 * caller's deadline or the service's last answer allows, whichever is sooner.
 */
#include "platform/serial/TSignal.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

TSignal::TSignal(bool InitiallySet) : fd_(::eventfd(InitiallySet ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

TSignal::~TSignal()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TSignal::Set()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(fd_, &one, sizeof one);
}

void TSignal::Reset()
{
    // On an unset signal the non-blocking read fails at once and changes nothing.
    std::uint64_t value;
    [[maybe_unused]] auto read = ::read(fd_, &value, sizeof value);
}

std::uint32_t TSignal::WaitAny(TSignal* const* Signals, std::size_t Count, std::uint32_t Milliseconds, const int* Extra,
    std::size_t ExtraCount, const TService& Service)
{
    using Clock = std::chrono::steady_clock;
    const bool limited = Milliseconds != Infinite;
    const auto deadline = Clock::now() + std::chrono::milliseconds(limited ? Milliseconds : 0);

    std::vector<pollfd> fds;
    fds.reserve(Count + ExtraCount);
    for (std::size_t i = 0; i < Count; ++i)
        fds.push_back({ Signals[i]->Handle(), POLLIN, 0 });
    for (std::size_t i = 0; i < ExtraCount; ++i)
        fds.push_back({ Extra[i], POLLIN, 0 });

    std::uint32_t serviceLimit = Service ? Service() : Infinite;
    for (;;) {
        int timeout = -1;
        if (limited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        // With 500 ms left and a service limit of 20, the poll lasts at most 20 ms.
        if (serviceLimit != Infinite && (timeout < 0 || static_cast<std::uint32_t>(timeout) > serviceLimit))
            timeout = static_cast<int>(serviceLimit);

        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return Failed;
        }
        for (std::size_t i = 0; i < Count; ++i) {
            if (fds[i].revents & (POLLERR | POLLNVAL))
                return Failed;
            if (fds[i].revents & POLLIN) {
                std::uint64_t value;
                // poll() consumes nothing, so two threads may both see the signal; the read
                // succeeds for one and the other goes on waiting.
                if (::read(fds[i].fd, &value, sizeof value) == sizeof value)
                    return static_cast<std::uint32_t>(i);
                // another waiter consumed it first
            }
        }
        if (Service)
            serviceLimit = Service();
        if (limited && Clock::now() >= deadline) {
            // one last look: a signal set by the service counts
            for (std::size_t i = 0; i < Count; ++i) {
                std::uint64_t value;
                if (::read(fds[i].fd, &value, sizeof value) == sizeof value)
                    return static_cast<std::uint32_t>(i);
            }
            return TimedOut;
        }
    }
}
