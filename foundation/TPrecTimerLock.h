#pragma once
#include <functional>

namespace Vcl::Morvctrls {

// Holds the precise timers' shared section (TPrecTimer::ThreadSection) for
// one scope. The section is re-entrant within a thread.
//
// A worker thread takes it with a stop condition: it then waits until the
// section comes free or the condition holds, whichever is first, so a thread
// that holds the section while it stops the worker never waits for it in
// vain. Whoever makes a stop condition true calls WakeWaiters afterwards.
class TPrecTimerLock {
public:
    // Waits without limit.
    TPrecTimerLock();
    // An empty StopRequested waits without limit too.
    explicit TPrecTimerLock(const std::function<bool()>& StopRequested);
    ~TPrecTimerLock();
    TPrecTimerLock(const TPrecTimerLock&) = delete;
    TPrecTimerLock& operator=(const TPrecTimerLock&) = delete;

    // False when the stop condition ended the wait.
    bool Owns() const { return owns_; }

    static void WakeWaiters();

private:
    bool owns_ = false;
};

} // namespace Vcl::Morvctrls
