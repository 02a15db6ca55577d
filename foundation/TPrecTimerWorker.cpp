#include "foundation/TPrecTimerWorker.h"

#include "foundation/TPrecTimerLock.h"
#include "foundation/TPrecTimerProc.h"
#include "platform/timer/TWaitableTimer.h"
#include "platform/vcl/TSyncQueue.h"

namespace Vcl::Morvctrls {

TPrecTimer::TWorker::TWorker(TPrecTimer* Owner, std::shared_ptr<TWaitableTimer> Timer)
    : owner_(Owner)
    , timer_(std::move(Timer))
{
}

void TPrecTimer::TWorker::RequestStop()
{
    stopRequested_ = true;
    stop_.Set();
    TPrecTimerLock::WakeWaiters();
}

void TPrecTimer::TWorker::CallTimerProc()
{
    // The signal is consumed under the shared section, which SetEnabled holds
    // while it cancels, drains and re-arms: a signal of an earlier arming is
    // then either handed on before the re-arm withdraws it, or drained by it;
    // never handed on as an expiry of the new arming.
    TPrecTimerLock lock([this] { return StopRequested(); });
    if (!lock.Owns() || !timer_->TakeSignal())
        return;
    std::shared_ptr<TMyThreadProc> proc;
    bool threaded = false;
    {
        std::lock_guard lock(mutex_);
        if (!owner_ || !owner_->Enabled() || !proc_)
            return;
        proc = proc_;
        threaded = owner_->ThreadedEvent();
    }
    if (threaded)
        proc->Invoke([this] { return StopRequested(); });
    else
        TSyncQueue::Instance().Queue([proc] { proc->Invoke(); }, this);
}

void TPrecTimer::TWorker::ClearTimerProc()
{
    std::lock_guard lock(mutex_);
    if (proc_)
        proc_->Clear();
}

void TPrecTimer::TWorker::RenewTimerProc()
{
    std::lock_guard lock(mutex_);
    if (proc_)
        proc_->Clear();
    proc_ = owner_ ? std::make_shared<TMyThreadProc>(owner_) : nullptr;
}

void TPrecTimer::TWorker::RemoveQueued()
{
    TSyncQueue::Instance().RemoveQueued(this);
}

void TPrecTimer::TWorker::Detach()
{
    ClearTimerProc();
    RemoveQueued();
    {
        std::lock_guard lock(mutex_);
        owner_ = nullptr;
    }
    detached_ = true;
    TSyncQueue::Instance().Wake();
}

void TPrecTimer::TWorker::Terminated()
{
    TPrecTimer* owner;
    {
        std::lock_guard lock(mutex_);
        owner = owner_;
    }
    // Detach needs the shared section, which the caller holds: the owner
    // read here stays alive until the call returns.
    if (owner)
        owner->MyThreadTerminated(this);
}

} // namespace Vcl::Morvctrls
