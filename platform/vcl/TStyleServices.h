#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TSet.h"

// The parts of a control that the visual style paints rather than the
// control's own properties.
enum TStyleElement { seFont, seClient, seBorder };
using TStyleElements = TSet<TStyleElement>;

enum TStyleFont {
    sfPanelTextNormal,
    sfPanelTextDisabled,
    sfButtonTextNormal,
    sfButtonTextHot,
    sfButtonTextPressed,
    sfButtonTextDisabled,
    sfButtonTextFocused,
    sfWindowTextNormal,
};

// The visual style in use. The program ships no custom style: the system's
// own colours answer.
class TStyleServices {
public:
    bool IsSystemStyle() const { return true; }
    TColor GetStyleFontColor(TStyleFont Font) const
    {
        if (Font == sfPanelTextDisabled || Font == sfButtonTextDisabled)
            return clGrayText;
        return Font == sfWindowTextNormal ? clWindowText : clBtnText;
    }
};

TStyleServices& StyleServices();
