#include "foundation/TPrecTimer.h"

#include "foundation/MySystem.h"
#include "foundation/TCustomCriticalSection.h"
#include "foundation/TPrecTimerLock.h"
#include "foundation/TPrecTimerWorker.h"
#include "platform/timer/TWaitableTimer.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/TApplication.h"

#include <QSocketNotifier>
#include <cerrno>

namespace Vcl::Morvctrls {

namespace {

Exception SystemError(std::uint32_t Code)
{
    constexpr std::uint32_t fromSystem = 0x1000, noLineBreaks = 0xFF;
    return Exception(MySystem::FormatMessageEx(fromSystem | noLineBreaks, nullptr, Code, 0).trimmed());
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

MySystem::TCustomCriticalSection& TPrecTimer::ThreadSection()
{
    static MySystem::TCustomCriticalSection section(MySystem::DefaultSpinCount(),
        MySystem::TCustomCriticalSection::DynamicSpin);
    return section;
}

TPrecTimer::TPrecTimer(TComponent* AOwner) : TPrecTimer(AOwner, false)
{
}

TPrecTimer::TPrecTimer(TComponent* AOwner, bool CustomWait)
    : TComponent(AOwner)
    , FCustomWait(CustomWait)
    , FTimer(std::make_shared<TWaitableTimer>())
{
}

TPrecTimer::~TPrecTimer()
{
    // Disarmed before its waiter goes (the reverse of the usual order, on
    // purpose): no expiry reaches a timer being destroyed.
    SetEnabled(false);
    TPrecTimerLock lock;
    FWorker.reset();
    FNotifier.reset();
}

void TPrecTimer::SetEnabled(bool Value)
{
    TPrecTimerLock lock;
    FTimer->Cancel();
    FTimer->TakeSignal(); // drop an expiry that is already signalled
    FEnabled = false;
    FRearm = false;
    if (!Value)
        return;

    ArrangeWaiting();
    const std::int32_t period = FPeriod;
    const std::int64_t dueTime = FPeriodic ? PeriodToTime(static_cast<std::uint32_t>(period)) : FPrecTime.load();
    // The waiters take an expiry under the lock held here, so one that is
    // due at once is taken only after the flags below are set.
    const bool armed = FTimer->Set(dueTime, period);
    const std::uint32_t error = TWaitableTimer::LastError();
    FEnabled = armed;
    FRearm = armed && period != 0;
    if (!armed)
        throw SystemError(error);
}

void TPrecTimer::SetTime(std::int64_t Value)
{
    TPrecTimerLock lock;
    FPrecTime = Value;
}

void TPrecTimer::SetOnTimer(TNotifyEvent Value)
{
    TPrecTimerLock lock;
    FOnTimer = Value;
}

void TPrecTimer::SetCustomWait(bool Value)
{
    TPrecTimerLock lock;
    FCustomWait = Value;
    ArrangeWaiting();
}

bool TPrecTimer::WaitFor(std::uint32_t Milliseconds)
{
    return FTimer->Wait(Milliseconds);
}

bool TPrecTimer::WaitFor()
{
    return FTimer->Wait(TWaitableTimer::Infinite);
}

std::int64_t TPrecTimer::PeriodToTime(std::uint32_t Milliseconds)
{
    return static_cast<std::int64_t>(Milliseconds) * -10000;
}

void TPrecTimer::DoOnTimer()
{
    TPrecTimerLock lock;
    FEnabled = FRearm;
    // The handler may destroy this timer: nothing touches it afterwards.
    const TNotifyEvent handler = FOnTimer;
    if (handler)
        handler(this);
}

void TPrecTimer::ArrangeWaiting()
{
    const bool threaded = !FCustomWait && FThreadedEvent;
    const bool mainThread = !FCustomWait && !threaded;
    if (FWorker && (!threaded || FWorker->Ended()))
        FWorker.reset();
    if (threaded && !FWorker)
        FWorker = std::make_unique<TWorker>(this, FTimer);
    if (mainThread && !FNotifier) {
        FNotifier = std::make_unique<QSocketNotifier>(FTimer->Handle(), QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Expired(); });
    }
    if (FNotifier)
        FNotifier->setEnabled(mainThread);
}

void TPrecTimer::Expired()
{
    std::exception_ptr error;
    {
        TPrecTimerLock lock;
        if (FTimer->TakeSignal()) {
            if (!FEnabled)
                return;
            try {
                DoOnTimer(); // may destroy this timer
            } catch (...) {
                error = std::current_exception();
            }
        } else if (errno != EAGAIN) {
            error = EndAfterFailedWait();
        }
    }
    // Shown once the lock is free, so that other timers go on meanwhile.
    if (error)
        Show(error);
}

std::exception_ptr TPrecTimer::EndAfterFailedWait()
{
    const std::uint32_t code = TWaitableTimer::LastError();
    FTimer->Cancel();
    FEnabled = false;
    FRearm = false;
    if (FNotifier)
        FNotifier->setEnabled(false);
    return std::make_exception_ptr(SystemError(code));
}

} // namespace Vcl::Morvctrls
