#include "foundation/TPrecTimerLock.h"

#include "foundation/TCustomCriticalSection.h"
#include "foundation/TPrecTimer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Vcl::Morvctrls {

namespace {

// Who holds the section and how often. Every taker passes here first, so a
// waiter sleeps until the holder lets go (or its stop request comes), and
// the section itself is then free the moment it is entered.
struct TGate {
    std::mutex mutex;
    std::condition_variable released;
    std::thread::id holder;
    unsigned depth = 0;
};

TGate& Gate()
{
    // Never destroyed: a worker let go by a handler that destroyed its timer
    // may still leave the section while the program ends.
    static TGate* gate = new TGate;
    return *gate;
}

} // namespace

TPrecTimerLock::TPrecTimerLock() : TPrecTimerLock(nullptr)
{
}

TPrecTimerLock::TPrecTimerLock(const std::function<bool()>& StopRequested)
{
    TGate& gate = Gate();
    const std::thread::id self = std::this_thread::get_id();
    {
        std::unique_lock lock(gate.mutex);
        if (gate.holder != self) {
            gate.released.wait(lock, [&] { return gate.depth == 0 || (StopRequested && StopRequested()); });
            if (gate.depth != 0)
                return;
            gate.holder = self;
        }
        ++gate.depth;
    }
    TPrecTimer::ThreadSection().Enter();
    owns_ = true;
}

TPrecTimerLock::~TPrecTimerLock()
{
    if (!owns_)
        return;
    TPrecTimer::ThreadSection().Leave();
    TGate& gate = Gate();
    {
        std::lock_guard lock(gate.mutex);
        if (--gate.depth != 0)
            return;
        gate.holder = {};
    }
    gate.released.notify_all();
}

void TPrecTimerLock::WakeWaiters()
{
    TGate& gate = Gate();
    {
        std::lock_guard lock(gate.mutex);
    }
    gate.released.notify_all();
}

} // namespace Vcl::Morvctrls
