#pragma once
#include "platform/vcl/TColor.h"

#include <QString>
#include <cstdint>

// One option of the map chart's side panel: a label, a button, a check box
// or a swatch, laid out by the last paint.
struct przycisk {
    // Kinds.
    static constexpr int Label = 0, Button = 1, CheckBox = 3, ColourCheckBox = 4, Swatch = 5, Cycling = 7, Stepper = 8,
                         ThreeState = 10;

    const QString* Text = nullptr;
    TColor Color = 0;
    int Kind = Label;
    // Left, Top, Right, Bottom; all -1 until laid out.
    int Bounds[4] = { -1, -1, -1, -1 };
    // Bit n: shown in view n.
    std::uint32_t ViewMask = 0;
    // 0 hidden, 1 available, 2 shown disabled.
    int Availability = 1;
    bool Checked = false;
    bool Visible = false;

    bool ShownIn(int View) const { return Availability != 0 && View >= 0 && View < 32 && (ViewMask >> View & 1); }
};
