#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TRect.h"

#include <QString>

class TCanvas;

// Paints one tab of a tab row: the active tab stands 2 pixels shorter and
// opens into its page, the others sit a pixel lower and overlap their
// neighbours a little.
class TTabPainter {
public:
    static constexpr TColor FrameColour = 0x544E43;
    static constexpr TColor InactiveEdge = 0x6D6D6D;

    // RowWidth and RowBottom: the width of the whole row and its bottom edge,
    // along which the active tab's base lines run.
    static void DrawPageTab(TCanvas* Canvas, int RowWidth, int RowBottom, TColor Colour, TColor RowColour,
        const QString& Caption, bool Active, bool Focused, TRect Rect);
    static void DrawTabFace(TCanvas* Canvas, TColor Colour, const QString& Caption, bool Active, bool Focused,
        const TRect& Rect);
    // The half mix of two colours, channel by channel.
    static TColor Mix(TColor First, TColor Second);
};
