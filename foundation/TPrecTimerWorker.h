#pragma once
#include "foundation/TPrecTimer.h"

#include <memory>
#include <thread>

namespace Vcl::Morvctrls {

// The thread that takes a ThreadedEvent timer's expiries and runs its
// OnTimer. It starts when constructed. The owner destroys it under the
// shared section; from then on it never touches the owner, and the
// destructor waits for it unless it runs in the worker itself (a handler
// that destroys its own timer).
class TPrecTimer::TWorker {
public:
    TWorker(TPrecTimer* Owner, std::shared_ptr<TWaitableTimer> Timer);
    ~TWorker();
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    // A failed wait ended it; the owner was disabled and the error shown.
    bool Ended() const;

private:
    struct TShared;
    static void Run(const std::shared_ptr<TShared>& Shared);

    std::shared_ptr<TShared> FShared;
    std::thread FThread;
};

} // namespace Vcl::Morvctrls
