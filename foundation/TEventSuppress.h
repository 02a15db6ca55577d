#pragma once

namespace MySystem {

// Detaches the event held in a slot (an event field such as OnChange) for
// the guard's life and puts it back when the guard ends, also when the
// guarded code throws. A null slot makes the guard do nothing.
template <class Event>
class TEventSuppress {
public:
    explicit TEventSuppress(Event* Slot) : slot_(Slot)
    {
        if (slot_) {
            saved_ = *slot_;
            *slot_ = Event();
        }
    }
    ~TEventSuppress()
    {
        if (slot_)
            *slot_ = saved_;
    }
    TEventSuppress(const TEventSuppress&) = delete;
    TEventSuppress& operator=(const TEventSuppress&) = delete;

private:
    Event* slot_;
    Event saved_{};
};

} // namespace MySystem
