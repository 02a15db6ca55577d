#pragma once
#include "controls/wykres.h"

#include <functional>

class TLiveValueTexts;
class TScope;
class TSterownik;

// How a live value becomes an oscilloscope trace: its default colour, level
// and visibility, and where its raw value lies in the 128-byte live record
// with the scaling that gives the side panel's value.
class TScopeChannels {
public:
    TScopeChannels(const TSterownik& Model, const TLiveValueTexts& Texts);

    static TScopeChannelDisplay DefaultDisplay(int Id);
    // The default display; available when visible by default and showable.
    void ResetDisplay(wykres& Channel) const;
    // Name, format, place in the record, scaling and availability.
    void Configure(wykres& Channel) const;
    // Creates or fetches the channel, resets it, takes what the user kept
    // for it (when Stored is given) and configures it.
    wykres* Setup(TScope& Scope, int Id, const std::function<void(wykres&)>& Stored = {}) const;
    void ConfigureAll(TScope& Scope) const;
    // The record offset of a controller value by its position kind.
    int LiveValueOffset(int Position, int Section) const;

private:
    const TSterownik& FModel;
    const TLiveValueTexts& FTexts;
};
