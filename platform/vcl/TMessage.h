#pragma once
#include <cstdint>

// A window message as a control's WndProc receives it. The platform's paint
// messages carry the painter to draw with in WParam.
struct TMessage {
    unsigned Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_NCPAINT = 0x0085;
