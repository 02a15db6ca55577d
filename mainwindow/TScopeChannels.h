#pragma once
#include "controls/wykres.h"

#include <functional>
#include <optional>

class TLiveValueTexts;
class TScope;
class TSterownik;

// How a live value becomes an oscilloscope trace: its default colour, level
// and visibility, and where its raw value lies in the 128-byte live record
// with the scaling that gives the side panel's value.
class TScopeChannels {
public:
    // What a controller's layout makes of one of its values beside its place
    // in the record: the decimals it is shown with and whether it has one.
    struct TValueForm {
        QString Format;
        bool Available = false;
    };

    TScopeChannels(const TSterownik& Model, const TLiveValueTexts& Texts);

    static TScopeChannelDisplay DefaultDisplay(int Id);
    // The default display; available when visible by default and showable.
    void ResetDisplay(wykres& Channel) const;
    // Name, format, place in the record, scaling and availability; a
    // controller value in the form Recorded gives, when given, instead of the
    // one the model's layout gives it.
    void Configure(wykres& Channel, const TValueForm* Recorded = nullptr) const;
    // The form the model's layout gives a controller value; none for
    // another value.
    std::optional<TValueForm> ValueForm(int Id) const;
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
