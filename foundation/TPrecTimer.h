#pragma once
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TNotifyEvent.h"

#include <atomic>
#include <cstdint>
#include <memory>

class TWaitableTimer;
namespace MySystem {
class TCustomCriticalSection;
}

namespace Vcl::Morvctrls {

// A non-visual timer with 100-ns resolution over a system waitable timer.
// A worker thread per timer waits for the expiry and queues OnTimer to the
// main thread (or, with ThreadedEvent, calls it in the worker). All precise
// timers share one re-entrant lock, ThreadSection, held while any OnTimer
// runs; a handler may stop, re-arm or destroy its own timer.
class TPrecTimer : public TComponent {
public:
    class TMyThread;
    class TMyThreadProc;
    class TWorker;

    explicit TPrecTimer(TComponent* AOwner);
    // With CustomWait no worker is made: the owner waits with WaitFor.
    TPrecTimer(TComponent* AOwner, bool customWait);
    ~TPrecTimer() override;

    // Take it through TPrecTimerLock, which also wakes waiting workers.
    static MySystem::TCustomCriticalSection& ThreadSection();

    bool CustomWait() const { return customWait_; }
    void SetCustomWait(bool Value);
    // The timer is armed. A one-shot timer reads false once it has fired.
    bool Enabled() const { return enabled_; }
    // false cancels; true (re)arms with the current settings and raises
    // Exception with the system's text when the system refuses.
    void SetEnabled(bool Value);
    // The first expiry comes one Period after arming instead of at PrecTime.
    bool Periodic() const { return periodic_; }
    void SetPeriodic(bool Value) { periodic_ = Value; }
    bool ThreadedEvent() const { return threadedEvent_; }
    void SetThreadedEvent(bool Value) { threadedEvent_ = Value; }
    // Repeat interval in milliseconds; 0 is a one-shot timer.
    std::int32_t Period() const { return period_; }
    void SetPeriod(std::int32_t Value) { period_ = Value; }
    // Due time of the first expiry in 100-ns units: negative is relative to
    // the arming, positive an absolute file time. Takes effect at the next
    // arming.
    std::int64_t PrecTime() const { return precTime_; }
    void SetTime(std::int64_t Value);
    void SetOnTimer(TNotifyEvent Value);

    // For CustomWait timers: true when the timer is signalled within the
    // time (the signal is consumed). Without an argument: no limit.
    bool WaitFor(std::uint32_t Milliseconds);
    bool WaitFor();

    // Milliseconds as a relative due time.
    static std::int64_t PeriodToTime(std::uint32_t Milliseconds);

protected:
    // Runs each expiry under ThreadSection: Enabled takes the re-arm flag,
    // then OnTimer is called.
    virtual void DoOnTimer();

private:
    void Create();
    void SetWaitingThread();
    void DeleteThread();
    void RemoveWaitingEvents();
    void MyThreadTerminated(TWorker* Sender);

    std::atomic<bool> customWait_{ false };
    std::atomic<bool> enabled_{ true };
    std::atomic<bool> periodic_{ false };
    std::atomic<bool> threadedEvent_{ false };
    std::atomic<std::int32_t> period_{ 0 };
    std::atomic<std::int64_t> precTime_{ -10000000 };
    // Under ThreadSection:
    TNotifyEvent onTimer_;
    bool rearm_ = true;
    std::shared_ptr<TWaitableTimer> timer_;
    std::shared_ptr<TWorker> worker_;
};

} // namespace Vcl::Morvctrls
