/*
 * Stores the time-out record and reports each real change through Changed, after the new values
 * are in place, so a handler that reads the record sees them and one that sets the same values
 * again ends there.
 */
#include "link/TCommTimeOuts.h"

void TCommTimeOuts::Clear()
{
    SetTimeOuts(Win32::COMMTIMEOUTS{});
}

void TCommTimeOuts::SetTimeOuts(const Win32::COMMTIMEOUTS& TimeOuts)
{
    if (TimeOuts == timeOuts_)
        return;
    timeOuts_ = TimeOuts;
    Changed();
}

void TCommTimeOuts::AssignTo(TPersistent* Dest)
{
    // The destination takes the values through its own SetTimeOuts, so its handler is called, not
    // this object's, and only when its record differs.
    if (auto* timeOuts = dynamic_cast<TCommTimeOuts*>(Dest)) {
        timeOuts->SetTimeOuts(timeOuts_);
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TCommTimeOuts::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TCommTimeOuts::SetField(std::uint32_t& Field, std::uint32_t Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}
