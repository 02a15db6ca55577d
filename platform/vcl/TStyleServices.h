#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TSet.h"

// The parts of a control that the visual style paints rather than the
// control's own properties.
enum TStyleElement { seFont, seClient, seBorder };
using TStyleElements = TSet<TStyleElement>;

enum TStyleFont { sfPanelTextNormal, sfPanelTextDisabled };

// The visual style in use. The program ships no custom style: the system's
// own colours answer.
class TStyleServices {
public:
    bool IsSystemStyle() const { return true; }
    TColor GetStyleFontColor(TStyleFont Font) const { return Font == sfPanelTextDisabled ? clGrayText : clBtnText; }
};

TStyleServices& StyleServices();
