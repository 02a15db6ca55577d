#pragma once
#include "foundation/TPrecTimer.h"

#include <functional>

namespace Vcl::Morvctrls {

// One arming's expiry procedure: it calls the timer's DoOnTimer under the
// shared section. Each arming makes a new one and clears the old, so an
// expiry already handed to the main thread does nothing when it arrives late.
// The method pointer is read and written under the shared section only.
class TPrecTimer::TMyThreadProc {
public:
    explicit TMyThreadProc(TPrecTimer* Timer);

    // Blocks on the section (the main thread).
    void Invoke();
    // Gives up the wait for the section when StopRequested holds (a worker).
    void Invoke(const std::function<bool()>& StopRequested);
    void Clear();

private:
    void Run();

    TClosure<void()> timerProc_;
};

} // namespace Vcl::Morvctrls
