#pragma once
#include "platform/vcl/TNotifyEvent.h"

namespace MySystem {

// Intercepts the notify event held in a slot for the guard's life: a hook
// of the guard's own takes the slot and counts the calls. Without Suppress
// each call goes on to the saved event as it comes; with Suppress the calls
// are swallowed and, when the guard ends, the saved event is called once
// with the guard's Sender if any call arrived. The saved event is always
// put back first, also when the guarded code throws.
class TNotifyHack {
public:
    TNotifyHack(TObject* Sender, TNotifyEvent* Slot, bool Suppress);
    // May pass on an exception of the final call, unless the guard ends
    // because of another exception, which then goes on alone.
    ~TNotifyHack() noexcept(false);
    TNotifyHack(const TNotifyHack&) = delete;
    TNotifyHack& operator=(const TNotifyHack&) = delete;

    int CallCount() const { return count_; }

private:
    void Hook(TObject* Sender);

    TNotifyEvent saved_;
    TNotifyEvent* slot_;
    TObject* sender_;
    int count_ = 0;
    bool suppress_;
    int uncaught_; // exceptions in flight when the guard began
};

} // namespace MySystem
