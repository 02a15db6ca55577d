#pragma once
#include <vector>

// Where the setting editors stand: one row per editor, in creation order.
// A container is named by its window (empty: the main window) and the
// component that holds the editor.
struct TSettingEditorPlacement {
    const char* Window;
    const char* Container;
    int Index;
    bool IsList = false;
    bool Details = false;
    bool ReadOnly = false;
    // -2 the whole value, -1 the whole value with the two-state texts, else
    // the bit edited, whose texts and state come from descriptor TextId.
    int Bit = -2;
    int TextId = -1;
    // The caption's share of the width; 0 keeps the editor's own.
    double CaptionShare = 0;
    enum TSpecial { None, GasPressure, DtcDelay, Highlighted, FineDrag, NoCaptionMargin } Special = None;
};

namespace SettingEditorPlacements {
const std::vector<TSettingEditorPlacement>& Table();
}
