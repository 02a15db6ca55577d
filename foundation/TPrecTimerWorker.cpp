#include "foundation/TPrecTimerWorker.h"

#include "foundation/TPrecTimerLock.h"
#include "platform/timer/TManualEvent.h"
#include "platform/timer/TWaitableTimer.h"
#include "platform/vcl/TApplication.h"

#include <atomic>
#include <cerrno>
#include <poll.h>

namespace Vcl::Morvctrls {

struct TPrecTimer::TWorker::TShared {
    TPrecTimer* owner;
    std::shared_ptr<TWaitableTimer> timer;
    TManualEvent stop;
    std::atomic<bool> stopRequested{ false };
    std::atomic<bool> ended{ false };
};

TPrecTimer::TWorker::TWorker(TPrecTimer* Owner, std::shared_ptr<TWaitableTimer> Timer)
    : FShared(std::make_shared<TShared>())
{
    FShared->owner = Owner;
    FShared->timer = std::move(Timer);
    FThread = std::thread(&TWorker::Run, FShared);
}

TPrecTimer::TWorker::~TWorker()
{
    FShared->stopRequested = true;
    FShared->stop.Set();
    TPrecTimerLock::WakeWaiters();
    if (FThread.get_id() == std::this_thread::get_id())
        FThread.detach(); // it sees the stop request once the handler returns
    else
        FThread.join();
}

bool TPrecTimer::TWorker::Ended() const
{
    return FShared->ended;
}

void TPrecTimer::TWorker::Run(const std::shared_ptr<TShared>& Shared)
{
    const auto stopRequested = [&Shared] { return Shared->stopRequested.load(); };
    while (!stopRequested()) {
        pollfd fds[2] = { { Shared->timer->Handle(), POLLIN, 0 }, { Shared->stop.Handle(), POLLIN, 0 } };
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        int failure = ready < 0 ? errno : (fds[0].revents & (POLLERR | POLLNVAL)) ? EBADF : 0;
        TPrecTimerLock lock(stopRequested);
        if (!lock.Owns() || stopRequested())
            return;
        // The signal is taken under the lock, which SetEnabled holds while it
        // cancels, drains and re-arms: a signal of an earlier arming is never
        // taken as an expiry of the new one.
        if (failure == 0 && !Shared->timer->TakeSignal()) {
            if (errno == EAGAIN)
                continue;
            failure = errno;
        }
        if (failure != 0) {
            errno = failure;
            Shared->ended = true;
            Application->HandleExceptionLater(nullptr, Shared->owner->EndAfterFailedWait());
            return;
        }
        if (!Shared->owner->Enabled())
            continue;
        try {
            Shared->owner->DoOnTimer(); // may destroy the owner, which stops this loop
        } catch (...) {
            Application->HandleExceptionLater(nullptr, std::current_exception());
        }
    }
}

} // namespace Vcl::Morvctrls
