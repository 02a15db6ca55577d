#pragma once
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TNotifyEvent.h"

#include <atomic>
#include <cstdint>
#include <memory>

class QSocketNotifier;
class TWaitableTimer;
namespace MySystem {
class TCustomCriticalSection;
}

namespace Vcl::Morvctrls {

// A non-visual timer with 100-ns resolution over a timerfd. The main
// thread's event loop watches the timerfd and calls OnTimer there; with
// ThreadedEvent a worker thread waits on it and calls OnTimer itself. All
// precise timers share one re-entrant lock, ThreadSection, held while any
// OnTimer runs; a handler may stop, re-arm or destroy its own timer. An
// exception from a handler is shown by the application and the timer goes
// on.
class TPrecTimer : public TComponent {
public:
    class TWorker;

    explicit TPrecTimer(TComponent* AOwner);
    // With CustomWait nobody takes the expiries: the owner waits with WaitFor.
    TPrecTimer(TComponent* AOwner, bool CustomWait);
    ~TPrecTimer() override;

    // Take it through TPrecTimerLock, which also wakes waiting workers.
    static MySystem::TCustomCriticalSection& ThreadSection();

    bool CustomWait() const { return FCustomWait; }
    void SetCustomWait(bool Value);
    // The timer is armed. A one-shot timer reads false once it has fired.
    bool Enabled() const { return FEnabled; }
    // false cancels; true (re)arms with the current settings and raises
    // Exception with the system's text when the system refuses.
    void SetEnabled(bool Value);
    // The first expiry comes one Period after arming instead of at PrecTime.
    bool Periodic() const { return FPeriodic; }
    void SetPeriodic(bool Value) { FPeriodic = Value; }
    // Takes effect at the next arming.
    bool ThreadedEvent() const { return FThreadedEvent; }
    void SetThreadedEvent(bool Value) { FThreadedEvent = Value; }
    // Repeat interval in milliseconds; 0 is a one-shot timer.
    std::int32_t Period() const { return FPeriod; }
    void SetPeriod(std::int32_t Value) { FPeriod = Value; }
    // Due time of the first expiry in 100-ns units: negative is relative to
    // the arming, positive an absolute file time. Takes effect at the next
    // arming.
    std::int64_t PrecTime() const { return FPrecTime; }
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
    friend class TWorker;

    // Under ThreadSection: who takes the expiries from now on.
    void ArrangeWaiting();
    void StopWorker();
    // Main thread, when the timerfd is readable.
    void Expired();
    // Under ThreadSection: the timer can no longer be waited for; it ends
    // disabled, and the returned exception tells why.
    std::exception_ptr EndAfterFailedWait();

    std::atomic<bool> FCustomWait{ false };
    std::atomic<bool> FEnabled{ true };
    std::atomic<bool> FPeriodic{ false };
    std::atomic<bool> FThreadedEvent{ false };
    std::atomic<std::int32_t> FPeriod{ 0 };
    std::atomic<std::int64_t> FPrecTime{ -10000000 };
    // Under ThreadSection:
    TNotifyEvent FOnTimer;
    bool FRearm = true;
    std::shared_ptr<TWaitableTimer> FTimer;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::unique_ptr<TWorker> FWorker;
};

} // namespace Vcl::Morvctrls
