#pragma once
// Types and key mappings shared by the program's own controls.
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TPoint.h"
#include "platform/vcl/TSet.h"

#include <cstdint>

class TObject;

namespace Vcl::Morvctrls {

// Font attributes a control may take from its parent one by one.
enum TFontAttributeID {
    atFontName,
    atFontStyle,
    atFontHeight,
    atFontSize,
    atFontColor,
    atFontOrientation,
    atFontQuality,
    atFontCharset,
    atFontPitch,
};
using TFontAttributes = TSet<TFontAttributeID, std::uint16_t>;

// Bit n is bit n of the key flags of a mouse message (MK_LBUTTON ...).
enum TMouseShiftKey { msLeft, msRight, msShift, msCtrl, msMiddle, msX1, msX2 };
using TMouseShiftState = TSet<TMouseShiftKey, std::uint16_t>;

// The visual states of a button, in the order of the per-state properties
// Up, Hot, Down, Disabled, Selected and StylusHot.
enum TButtonStateID : std::uint8_t { bsiUp, bsiHot, bsiDown, bsiDisabled, bsiSelected, bsiStylusHot };

// Virtual-key codes of the mouse buttons.
constexpr unsigned long VK_LBUTTON = 1;
constexpr unsigned long VK_RBUTTON = 2;
constexpr unsigned long VK_MBUTTON = 4;
constexpr unsigned long VK_XBUTTON1 = 5;
constexpr unsigned long VK_XBUTTON2 = 6;
constexpr unsigned long VK_SHIFT = 16;
constexpr unsigned long VK_CONTROL = 17;

using THitTestEvent = TClosure<void(TObject* Sender, int X, int Y, intptr_t& Result, bool& Handled)>;
using TMouseButtonChangeEvent = TClosure<void(TObject* Sender, unsigned long Key, const TPoint& Pos,
    TMouseShiftState MouseShiftState, bool Down, bool ClientAreaClick)>;
using TMouseButtonClickEvent = TClosure<void(TObject* Sender, unsigned long Key, const TPoint& Pos,
    TMouseShiftState MouseShiftState, unsigned long Count, bool ClientAreaClick)>;

// The shift-state bit of a key (-1 for a key that has none).
int MouseKeyToShiftKey(unsigned long Key);
// The mouse button of a key: 0 to 4, 255 for a key that is no button.
int MouseKeyToButton(unsigned long Key);

} // namespace Vcl::Morvctrls
