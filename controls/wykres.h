#pragma once
#include "platform/vcl/TColor.h"

#include <QString>
#include <cstdint>

// The user's trace settings of one oscilloscope channel.
struct TScopeChannelDisplay {
    double Gain = 0;
    std::int32_t Level = 0; // base line in layout 0, percent of the plot height from the bottom
    TColor Color = 0;
    bool Visible = false;
};

// One oscilloscope channel: where its value lies in a record, how it is
// scaled for the plot and converted for the legend.
struct wykres {
    QString Name;
    QString Format; // FormatFloat pattern of the legend value
    std::int32_t Id = 0;
    std::int32_t Offset = 0;
    // 0 word, -1 byte around 128, -2 eight-state strip, -3 two-state strip,
    // anything else an unsigned byte
    std::int32_t ValueType = 0;
    double ValueOffset = 0;
    double Factor = 0;
    double PixelScale = 0;
    TScopeChannelDisplay Display;
    bool Shown = false;
    std::int32_t UnitId = 0;
};
