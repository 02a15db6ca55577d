#pragma once
#include "foundation/TPrecTimer.h"
#include "platform/timer/TManualEvent.h"

#include <atomic>
#include <memory>
#include <mutex>

class TWaitableTimer;

namespace Vcl::Morvctrls {

// What a timer and its worker thread share. The thread frees itself when it
// ends, so the timer never holds the thread; it holds this, and so does the
// thread, for as long as either needs it. A timer that lets its worker go
// (Detach) is never touched by that worker again.
class TPrecTimer::TWorker {
public:
    TWorker(TPrecTimer* Owner, std::shared_ptr<TWaitableTimer> Timer);

    TWaitableTimer& Timer() const { return *timer_; }
    const TManualEvent& StopEvent() const { return stop_; }

    // Sets the stop event; the worker ends at its next wake-up, also when it
    // waits for the shared section.
    void RequestStop();
    bool StopRequested() const { return stopRequested_; }
    // Execute has returned.
    bool Ended() const { return ended_; }
    void SetEnded() { ended_ = true; }

    // Worker, once the timer is signalled: consumes the signal and hands the
    // current procedure on, when the owner is enabled: invoked here with
    // ThreadedEvent set, otherwise queued to the main thread.
    void CallTimerProc();
    // Under the shared section: neutralise the current procedure / replace it
    // with a new one bound to the owner.
    void ClearTimerProc();
    void RenewTimerProc();
    // Withdraws the expiries queued to the main thread that have not run.
    void RemoveQueued();
    // Under the shared section: the owner lets the worker go; no call
    // reaches the owner afterwards and no queued expiry of it runs.
    void Detach();
    bool Detached() const { return detached_; }
    // Main thread, under the shared section, once Execute has returned:
    // the owner forgets this worker if it is still its current one.
    void Terminated();

private:
    std::mutex mutex_; // owner_ and proc_; held briefly, never while waiting
    TPrecTimer* owner_;
    std::shared_ptr<TMyThreadProc> proc_;
    std::shared_ptr<TWaitableTimer> timer_;
    TManualEvent stop_;
    std::atomic<bool> stopRequested_{ false };
    std::atomic<bool> ended_{ false };
    std::atomic<bool> detached_{ false };
};

} // namespace Vcl::Morvctrls
