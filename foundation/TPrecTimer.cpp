#include "foundation/TPrecTimer.h"

#include "foundation/MySystem.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/TApplication.h"

#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Vcl::Morvctrls {

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t FileTimeEpochOffset = 11644473600LL;
constexpr std::int64_t UnitsPerSecond = 10000000;

timespec FromUnits(std::int64_t Units)
{
    return { static_cast<time_t>(Units / UnitsPerSecond), static_cast<long>(Units % UnitsPerSecond * 100) };
}

// The failure in errno as an exception with the system's text for its
// code: 6 invalid handle, 8 out of memory, 87 invalid parameter, 1627
// anything else.
Exception SystemError()
{
    std::uint32_t code = 1627;
    switch (errno) {
    case EBADF:
        code = 6;
        break;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
        code = 8;
        break;
    case EINVAL:
        code = 87;
        break;
    }
    constexpr std::uint32_t fromSystem = 0x1000, noLineBreaks = 0xFF;
    return Exception(MySystem::FormatMessageEx(fromSystem | noLineBreaks, nullptr, code, 0).trimmed());
}

// DueTime < 0: that many 100-ns units from now; DueTime >= 0: an absolute
// file time (100-ns units since 1601-01-01 UTC, following the wall clock).
// An expiry never wakes a suspended machine: that needs a privilege
// ordinary users lack.
bool Arm(int Fd, std::int64_t DueTime, std::int32_t Period)
{
    if (Period < 0) {
        errno = EINVAL;
        return false;
    }
    itimerspec timing{};
    int flags = 0;
    if (DueTime < 0) {
        // The most negative value has no positive counterpart.
        timing.it_value = FromUnits(DueTime == INT64_MIN ? INT64_MAX : -DueTime);
    } else {
        const std::int64_t sinceUnixEpoch = DueTime - FileTimeEpochOffset * UnitsPerSecond;
        // Before 1970 is long past: any moment in the past fires at once.
        timing.it_value = FromUnits(sinceUnixEpoch > 0 ? sinceUnixEpoch : 0);
        flags = TFD_TIMER_ABSTIME;
    }
    // A zero value would disarm the timer; a due time of "now" fires at once.
    if (timing.it_value.tv_sec == 0 && timing.it_value.tv_nsec == 0)
        timing.it_value.tv_nsec = 1;
    timing.it_interval = { static_cast<time_t>(Period / 1000), static_cast<long>(Period % 1000) * 1000000 };
    return timerfd_settime(Fd, flags, &timing, nullptr) == 0;
}

void Disarm(int Fd)
{
    const itimerspec off{};
    timerfd_settime(Fd, 0, &off, nullptr);
}

void Show(const std::exception_ptr& Error)
{
    try {
        std::rethrow_exception(Error);
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

} // namespace

TPrecTimer::TPrecTimer(TComponent* AOwner) : TPrecTimer(AOwner, false)
{
}

TPrecTimer::TPrecTimer(TComponent* AOwner, bool CustomWait)
    : TComponent(AOwner)
    // A relative time on the real-time clock runs on the monotonic one
    // underneath, so wall-clock changes move only absolute due times.
    , FFd(timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK))
    , FCustomWait(CustomWait)
{
}

TPrecTimer::~TPrecTimer()
{
    SetEnabled(false);
    FNotifier.reset();
    if (FFd >= 0)
        close(FFd);
}

void TPrecTimer::SetEnabled(bool Value)
{
    Disarm(FFd);
    TakeSignal(); // drop an expiry that is already signalled
    FEnabled = false;
    FRearm = false;
    if (!Value)
        return;

    ArrangeWaiting();
    const std::int64_t dueTime = FPeriodic ? PeriodToTime(static_cast<std::uint32_t>(FPeriod)) : FPrecTime;
    if (!Arm(FFd, dueTime, FPeriod))
        throw SystemError();
    FEnabled = true;
    FRearm = FPeriod != 0;
}

void TPrecTimer::SetCustomWait(bool Value)
{
    FCustomWait = Value;
    ArrangeWaiting();
}

bool TPrecTimer::WaitFor(std::uint32_t Milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(Milliseconds);
    for (;;) {
        pollfd fd = { FFd, POLLIN, 0 };
        int timeout = -1;
        if (Milliseconds != UINT32_MAX) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        const int ready = poll(&fd, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (fd.revents & (POLLERR | POLLNVAL)))
            return false;
        if (TakeSignal())
            return true;
        if (errno != EAGAIN)
            return false;
    }
}

bool TPrecTimer::WaitFor()
{
    return WaitFor(UINT32_MAX);
}

std::int64_t TPrecTimer::PeriodToTime(std::uint32_t Milliseconds)
{
    return static_cast<std::int64_t>(Milliseconds) * -10000;
}

void TPrecTimer::DoOnTimer()
{
    FEnabled = FRearm;
    // The handler may destroy this timer: nothing touches it afterwards.
    const TNotifyEvent handler = FOnTimer;
    if (handler)
        handler(this);
}

void TPrecTimer::ArrangeWaiting()
{
    if (!FCustomWait && !FNotifier && FFd >= 0) {
        FNotifier = std::make_unique<QSocketNotifier>(FFd, QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Expired(); });
    }
    if (FNotifier)
        FNotifier->setEnabled(!FCustomWait);
}

void TPrecTimer::Expired()
{
    if (TakeSignal()) {
        if (!FEnabled)
            return;
        try {
            DoOnTimer(); // may destroy this timer
        } catch (...) {
            Show(std::current_exception());
        }
    } else if (errno != EAGAIN) {
        // Nothing more can come from this timerfd: end visibly rather than
        // read Enabled while the expiries have stopped.
        const Exception error = SystemError();
        Disarm(FFd);
        FEnabled = false;
        FRearm = false;
        FNotifier->setEnabled(false);
        Show(std::make_exception_ptr(error));
    }
}

bool TPrecTimer::TakeSignal()
{
    std::uint64_t expirations = 0;
    return read(FFd, &expirations, sizeof expirations) == sizeof expirations;
}

} // namespace Vcl::Morvctrls
