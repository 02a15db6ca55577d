#pragma once
#include "foundation/TPrecTimer.h"
#include "platform/vcl/TThread.h"

#include <memory>

namespace Vcl::Morvctrls {

// The worker of one timer: it sleeps until the timer is signalled or it is
// asked to stop, and hands each expiry on. It starts when constructed and
// frees itself when it ends, after its end has reached the main thread.
class TPrecTimer::TMyThread : public TThread {
public:
    explicit TMyThread(std::shared_ptr<TWorker> Worker);

    // The error code a failed wait ended the worker with, or 6 (invalid
    // handle) when the timer could not be created.
    static constexpr int ErrorInvalidHandle = 6;

protected:
    void Execute() override;

private:
    void Finished(TObject* Sender);

    std::shared_ptr<TWorker> worker_;
};

} // namespace Vcl::Morvctrls
