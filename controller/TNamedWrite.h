/*
 * Pairs BeginWrite with EndWrite over a scope, so the write ends on every way out, early return or
 * exception included.
 */
#pragma once
#include "controller/TWriteNaming.h"

// A write opened for the scope of a call.
class TNamedWrite {
public:
    TNamedWrite(TWriteNaming& Naming, const TWriteName& Name, TWriteNaming::TTarget Target = TWriteNaming::ToController)
        : FNaming(Naming)
        , FCanSend(Naming.BeginWrite(Name, Target))
    {
    }
    // Runs even when CanSend is false.
    ~TNamedWrite() { FNaming.EndWrite(); }
    TNamedWrite(const TNamedWrite&) = delete;
    TNamedWrite& operator=(const TNamedWrite&) = delete;

    bool CanSend() const { return FCanSend; }

private:
    TWriteNaming& FNaming;
    bool FCanSend;
};
