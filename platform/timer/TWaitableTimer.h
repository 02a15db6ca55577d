#pragma once
#include <cstdint>

class TManualEvent;

// An auto-reset waitable timer over a timerfd: it becomes signalled at its
// due time (and every period after that, if it has one); a successful Wait
// consumes the signal. After a failure LastError tells why.
class TWaitableTimer {
public:
    enum class TWaitResult { Signalled, Stopped, TimedOut, Failed };
    static constexpr std::uint32_t Infinite = 0xFFFFFFFF;

    TWaitableTimer();
    ~TWaitableTimer();
    TWaitableTimer(const TWaitableTimer&) = delete;
    TWaitableTimer& operator=(const TWaitableTimer&) = delete;

    bool Valid() const { return fd_ >= 0; }
    // The calling thread's last failure as a system error code: 6 invalid
    // handle, 8 out of memory, 87 invalid parameter, 1627 anything else.
    static std::uint32_t LastError();

    // DueTime < 0: that many 100-ns units from now; DueTime >= 0: an absolute
    // file time (100-ns units since 1601-01-01 UTC, following the wall clock).
    // Period in milliseconds, 0 for a single expiry; a negative one fails.
    // An expiry never wakes a suspended machine: that needs a privilege
    // ordinary users lack.
    bool Set(std::int64_t DueTime, std::int32_t Period);
    bool Cancel();

    // Waits until signalled (true) or until Milliseconds have passed;
    // Infinite waits without limit.
    bool Wait(std::uint32_t Milliseconds);
    // Waits without limit until the timer is signalled or Stop is set; when
    // both are, the stop request wins. The signal is left for TakeSignal, so
    // that a waiter can consume it only once it may act on it: a signal that
    // Cancel or Wait(0) drained meanwhile is then never acted on.
    TWaitResult WaitUnless(const TManualEvent& Stop);
    // Consumes the signal without waiting; false when there is none.
    bool TakeSignal();

private:
    TWaitResult Poll(int StopFd, std::uint32_t Milliseconds, bool Consume);

    int fd_ = -1;
};
