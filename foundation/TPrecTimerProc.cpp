/*
 * Calls a timer's expiry handler while the shared section is held, so a Clear made under that
 * section on another thread cannot fall between Run's copy of the closure and the call.
 */
#include "foundation/TPrecTimerProc.h"

#include "foundation/TPrecTimerLock.h"

namespace Vcl::Morvctrls {

TPrecTimer::TMyThreadProc::TMyThreadProc(TPrecTimer* Timer) : timerProc_(Timer, &TPrecTimer::DoOnTimer)
{
}

void TPrecTimer::TMyThreadProc::Invoke()
{
    TPrecTimerLock lock;
    Run();
}

void TPrecTimer::TMyThreadProc::Invoke(const std::function<bool()>& StopRequested)
{
    TPrecTimerLock lock(StopRequested);
    if (lock.Owns())
        Run();
}

void TPrecTimer::TMyThreadProc::Run()
{
    // The handler may destroy the timer: nothing here touches it afterwards.
    const TClosure<void()> proc = timerProc_;
    if (proc)
        proc();
}

// Takes no lock itself: the caller must already hold the section.
void TPrecTimer::TMyThreadProc::Clear()
{
    timerProc_ = nullptr;
}

} // namespace Vcl::Morvctrls
