#pragma once
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TNotifyEvent.h"

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace Vcl::Morvctrls {

// A non-visual timer with 100-ns resolution over a timerfd, for the main
// thread only: the event loop watches the timerfd and calls OnTimer there.
// Expiries that pile up while the loop is busy come as one OnTimer. A
// handler may stop, re-arm or destroy its own timer. An exception from a
// handler is shown by the application and the timer goes on; a timerfd that
// can no longer be read ends the timer disabled, with the system's text
// shown.
class TPrecTimer : public TComponent {
public:
    explicit TPrecTimer(TComponent* AOwner);
    // With CustomWait the event loop leaves the expiries alone: the owner
    // waits with WaitFor.
    TPrecTimer(TComponent* AOwner, bool CustomWait);
    // Disarms before the watch goes, so no expiry reaches a timer being
    // destroyed.
    ~TPrecTimer() override;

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
    // Kept with the component's other settings; OnTimer runs on the main
    // thread either way, as every user of the timer takes it there.
    bool ThreadedEvent() const { return FThreadedEvent; }
    void SetThreadedEvent(bool Value) { FThreadedEvent = Value; }
    // Repeat interval in milliseconds; 0 is a one-shot timer.
    std::int32_t Period() const { return FPeriod; }
    void SetPeriod(std::int32_t Value) { FPeriod = Value; }
    // Due time of the first expiry in 100-ns units: negative is relative to
    // the arming, positive an absolute file time. Takes effect at the next
    // arming.
    std::int64_t PrecTime() const { return FPrecTime; }
    void SetTime(std::int64_t Value) { FPrecTime = Value; }
    void SetOnTimer(TNotifyEvent Value) { FOnTimer = Value; }

    // For CustomWait timers: true when the timer is signalled within the
    // time (the signal is consumed). Without an argument: no limit.
    bool WaitFor(std::uint32_t Milliseconds);
    bool WaitFor();

    // Milliseconds as a relative due time.
    static std::int64_t PeriodToTime(std::uint32_t Milliseconds);

protected:
    // Runs each expiry: Enabled takes the re-arm flag, then OnTimer is
    // called.
    virtual void DoOnTimer();

private:
    // The event loop watches the timerfd unless the owner waits itself.
    void ArrangeWaiting();
    // When the timerfd is readable.
    void Expired();
    // Takes the signal; false when there is none or the read failed
    // (errno tells which).
    bool TakeSignal();

    int FFd = -1;
    bool FCustomWait = false;
    bool FEnabled = true;
    bool FPeriodic = false;
    bool FThreadedEvent = false;
    std::int32_t FPeriod = 0;
    std::int64_t FPrecTime = -10000000;
    TNotifyEvent FOnTimer;
    bool FRearm = true;
    std::unique_ptr<QSocketNotifier> FNotifier;
};

} // namespace Vcl::Morvctrls
