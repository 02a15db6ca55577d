/*
 * Swaps a counting hook into an event slot and restores the event at the end, making the one call
 * that suppression may owe.
 */
#include "foundation/TNotifyHack.h"

#include <exception>

namespace MySystem {

TNotifyHack::TNotifyHack(TObject* Sender, TNotifyEvent* Slot, bool Suppress)
    : slot_(Slot)
    , sender_(Sender)
    , suppress_(Suppress)
    , uncaught_(std::uncaught_exceptions())
{
    if (slot_) {
        saved_ = *slot_;
        *slot_ = TNotifyEvent(this, &TNotifyHack::Hook);
    }
}

TNotifyHack::~TNotifyHack() noexcept(false)
{
    if (!slot_)
        return;
    *slot_ = saved_;
    if (!suppress_ || count_ == 0 || !saved_)
        return;
    // An equal count means the guard ends normally, so an exception from the event may reach the
    // caller.
    if (std::uncaught_exceptions() == uncaught_) {
        saved_(sender_);
        return;
    }
    // Unwinding: a second exception would end the program.
    try {
        saved_(sender_);
    } catch (...) {
    }
}

void TNotifyHack::Hook(TObject* Sender)
{
    ++count_;
    if (!suppress_ && saved_)
        saved_(Sender);
}

} // namespace MySystem
