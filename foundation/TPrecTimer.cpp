#include "foundation/TPrecTimer.h"

#include "foundation/MySystem.h"
#include "foundation/TCustomCriticalSection.h"
#include "foundation/TPrecTimerLock.h"
#include "foundation/TPrecTimerThread.h"
#include "foundation/TPrecTimerWorker.h"
#include "platform/timer/TWaitableTimer.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/TSyncQueue.h"

namespace Vcl::Morvctrls {

MySystem::TCustomCriticalSection& TPrecTimer::ThreadSection()
{
    static MySystem::TCustomCriticalSection section(MySystem::DefaultSpinCount(),
        MySystem::TCustomCriticalSection::DynamicSpin);
    return section;
}

TPrecTimer::TPrecTimer(TComponent* AOwner) : TComponent(AOwner)
{
    Create();
}

TPrecTimer::TPrecTimer(TComponent* AOwner, bool customWait) : TComponent(AOwner), customWait_(customWait)
{
    Create();
}

TPrecTimer::~TPrecTimer()
{
    // Disarm first: waiting for the worker serves hand-overs, and an expiry
    // still queued must not reach a handler of a timer being destroyed.
    SetEnabled(false);
    DeleteThread();
}

void TPrecTimer::Create()
{
    timer_ = std::make_shared<TWaitableTimer>();
    TPrecTimerLock lock;
    SetWaitingThread();
}

void TPrecTimer::SetEnabled(bool Value)
{
    TPrecTimerLock lock;
    // A timer that is not armed has no expiry to cancel or to drop: a
    // one-shot timer's expiry was taken before its handler disarmed it.
    if (enabled_) {
        timer_->Cancel();
        timer_->Wait(0); // drop an expiry that is already signalled
    }
    enabled_ = false;
    rearm_ = false;
    RemoveWaitingEvents();
    if (!Value)
        return;

    const std::int32_t period = period_;
    const std::int64_t dueTime = periodic_ ? PeriodToTime(static_cast<std::uint32_t>(period)) : precTime_.load();
    SetWaitingThread();
    if (worker_)
        worker_->RenewTimerProc();
    // A due time already past expires inside Set, and the worker may hand the
    // expiry on before Set returns: it must find the timer enabled by then.
    enabled_ = true;
    const bool armed = timer_->Set(dueTime, period);
    const std::uint32_t error = TWaitableTimer::LastError();
    enabled_ = armed;
    rearm_ = armed && period != 0;
    if (!armed) {
        constexpr std::uint32_t fromSystem = 0x1000, noLineBreaks = 0xFF;
        throw Exception(MySystem::FormatMessageEx(fromSystem | noLineBreaks, nullptr, error, 0).trimmed());
    }
}

void TPrecTimer::SetTime(std::int64_t Value)
{
    TPrecTimerLock lock;
    precTime_ = Value;
}

void TPrecTimer::SetOnTimer(TNotifyEvent Value)
{
    TPrecTimerLock lock;
    onTimer_ = Value;
}

void TPrecTimer::SetCustomWait(bool Value)
{
    TPrecTimerLock lock;
    customWait_ = Value;
    SetWaitingThread();
}

bool TPrecTimer::WaitFor(std::uint32_t Milliseconds)
{
    return timer_->Wait(Milliseconds);
}

bool TPrecTimer::WaitFor()
{
    return timer_->Wait(TWaitableTimer::Infinite);
}

std::int64_t TPrecTimer::PeriodToTime(std::uint32_t Milliseconds)
{
    return static_cast<std::int64_t>(Milliseconds) * -10000;
}

void TPrecTimer::DoOnTimer()
{
    TPrecTimerLock lock;
    enabled_ = rearm_;
    // The handler may destroy this timer: nothing touches it afterwards.
    const TNotifyEvent handler = onTimer_;
    if (handler)
        handler(this);
}

// Under ThreadSection.
void TPrecTimer::SetWaitingThread()
{
    if (worker_ && (customWait_ || worker_->StopRequested() || worker_->Ended()))
        DeleteThread();
    if (!customWait_ && !worker_) {
        auto worker = std::make_shared<TWorker>(this, timer_);
        new TMyThread(worker); // frees itself when it ends
        worker_ = std::move(worker);
    }
}

void TPrecTimer::DeleteThread()
{
    std::shared_ptr<TWorker> worker;
    {
        TPrecTimerLock lock;
        worker = worker_;
        if (!worker)
            return;
        if (!TSyncQueue::InMainThread()) {
            // Its own worker, or another thread: waiting here for the worker's
            // end to reach the main thread could wait for ever (the main
            // thread may be waiting for this lock). Let it go instead; it ends
            // on its own and never calls back.
            worker->Detach();
            worker_.reset();
            worker->RequestStop();
            return;
        }
    }
    worker->RequestStop();
    // The worker's end reaches this thread as a hand-over, so keep serving
    // them until MyThreadTerminated has forgotten it.
    TSyncQueue::Instance().ServeUntil([&worker] { return worker->Detached(); });
}

// Under ThreadSection.
void TPrecTimer::RemoveWaitingEvents()
{
    if (worker_) {
        worker_->RemoveQueued();
        worker_->ClearTimerProc();
    }
}

// Main thread, under ThreadSection, once the worker's Execute has returned.
void TPrecTimer::MyThreadTerminated(TWorker* Sender)
{
    if (worker_.get() == Sender) {
        Sender->Detach();
        worker_.reset();
    }
}

} // namespace Vcl::Morvctrls
