#pragma once
// The one place that decides whether a write can go to the device now, and
// the name the bookings of the write carry while it is made. A user's write
// that cannot go is refused and told at once as not sent; nothing is queued
// for a controller that is not identified. Writes open it through
// TNamedWrite.
#include "controller/TWriteName.h"

class TWriteNaming {
public:
    // Where a write goes: the controller, or the separate OBD module's
    // settings block.
    enum TTarget : std::uint8_t { ToController, ToObdModule };

    // Opens a write under Name; false when it cannot be sent now.
    virtual bool BeginWrite(const TWriteName& Name, TTarget Target) = 0;
    // Closes the write the last BeginWrite opened.
    virtual void EndWrite() = 0;

protected:
    ~TWriteNaming() = default;
};
