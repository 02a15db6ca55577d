#pragma once
#include <cstdint>

// An auto-reset waitable timer over a timerfd: it becomes signalled at its
// due time (and every period after that, if it has one); taking the signal
// resets it. After a failure LastError tells why.
class TWaitableTimer {
public:
    static constexpr std::uint32_t Infinite = 0xFFFFFFFF;

    TWaitableTimer();
    ~TWaitableTimer();
    TWaitableTimer(const TWaitableTimer&) = delete;
    TWaitableTimer& operator=(const TWaitableTimer&) = delete;

    // Readable while signalled.
    int Handle() const { return FFd; }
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

    // Waits until signalled and takes the signal (true), or until
    // Milliseconds have passed; Infinite waits without limit.
    bool Wait(std::uint32_t Milliseconds);
    // Takes the signal without waiting; false when there is none (errno
    // EAGAIN) or the timer failed.
    bool TakeSignal();

private:
    int FFd = -1;
};
