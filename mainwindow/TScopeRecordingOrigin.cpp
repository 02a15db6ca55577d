/*
 * Keeps a recording readable after the model moves on: Leave copies the identification, content
 * and channel readings, MadeOf compares a newcomer with them, and Apply and Form give them back.
 * FHeld decides whether there is anything to copy.
 */
#include "mainwindow/TScopeRecordingOrigin.h"

#include "controller/TSterownik.h"
#include "controls/TScope.h"

#include <algorithm>
#include <utility>

void TScopeRecordingOrigin::Leave(TScope& Scope, const TSterownik& Model, const TScopeChannels& Channels)
{
    // Without a new Held, a second Leave must not overwrite the copies, as the model no longer
    // holds the recording's controller.
    if (!std::exchange(FHeld, false))
        return;
    FBlock = Model.ActiveBlock;
    FController = Model.Archives().ControllerContent();
    FReadings.clear();
    for (const int id : Scope.ChannelIds()) {
        const wykres& channel = *Scope.FindChannel(id);
        FReadings[id] = { channel.Offset, channel.ValueType, channel.ValueOffset, channel.Factor, channel.PixelScale,
            Channels.ValueForm(id) };
    }
}

bool TScopeRecordingOrigin::MadeOf(const TIdentyfikacjaSterownika& Block, const TPlaces& Places) const
{
    // Scaling and names follow the user's choices and do not make a record
    // read otherwise; the places do.
    return Block.SameIdentity(FBlock.Data() + TIdentyfikacjaSterownika::Identity)
        && std::equal(Places.begin(), Places.end(), FReadings.begin(), FReadings.end(),
            [](const auto& Place, const auto& Reading) {
                // Both maps run in id order and must be equally long; one channel moved from
                // offset 10 to 12 makes the answer false.
                return Place.first == Reading.first
                    && Place.second == std::pair(Reading.second.Offset, Reading.second.ValueType);
            });
}

const TScopeChannels::TValueForm* TScopeRecordingOrigin::Form(int Id) const
{
    // The pointer leads into FReadings and is valid until the next Leave clears it.
    const auto reading = FReadings.find(Id);
    return reading != FReadings.end() && reading->second.Form ? &*reading->second.Form : nullptr;
}

void TScopeRecordingOrigin::Apply(wykres& Channel) const
{
    // An unknown channel stays untouched, and Display is not restored.
    const auto reading = FReadings.find(Channel.Id);
    if (reading == FReadings.end())
        return;
    const TReading& made = reading->second;
    Channel.Offset = made.Offset;
    Channel.ValueType = made.ValueType;
    Channel.ValueOffset = made.ValueOffset;
    Channel.Factor = made.Factor;
    Channel.PixelScale = made.PixelScale;
}
