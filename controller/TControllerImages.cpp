/*
 * Sets up the images so that they can be used before a controller is read, and stores a bounded
 * copy of a recording.
 */
#include "controller/TControllerImages.h"

#include <algorithm>

TControllerImages::TControllerImages()
{
    // Neutral images until the controller's own are read: no correction,
    // a flat multiplier and the identification's defaults.
    Bank1Correction.fill(100);
    Bank2Correction.fill(100);
    CorrectionBuffer.fill(0x80);
    Multiplier.fill(100);
    ActiveBlock[1] = 7;
    ActiveBlock[4] = 8;
    ActiveBlock[5] = 9;
    ActiveBlock[47] = 74;
    ActiveBlock[69] = 12;
    ActiveBlock[72] = 3;
    ActiveBlock[82] = 4;
    ActiveBlock[83] = 100;
    // Gives the tables their full length at once, so their indexes are valid before any read.
    Nastawy.assign(SettingCount, TNastawa());
    UnitTexts.assign(UnitTextCount, QString());
    LiveValues.assign(LiveValueCount, TParametrBiezacy());
}

std::size_t TControllerImages::KeepRecording(const std::uint8_t* Data, std::int64_t Count)
{
    // A null Data or a negative Count keeps nothing, and the assignment then empties the buffer.
    const auto kept = Data ? static_cast<std::size_t>(std::clamp<std::int64_t>(Count, 0, ScopeBufferSize)) : 0;
    ScopeBuffer.assign(Data, Data + kept);
    return kept;
}
