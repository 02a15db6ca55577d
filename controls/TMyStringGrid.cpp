/*
 * Lets handlers replace the grid's frame and cell painting, with the inherited painting as the
 * fallback when none is set. The selection handler comes in addition, after the inherited work.
 */
#include "controls/TMyStringGrid.h"

#include "platform/vcl/TCanvasPaintScope.h"

void TMyStringGrid::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_NCPAINT && OnNcPaint)
        OnNcPaint(this);
    else
        TStringGrid::WndProc(Message);
}

void TMyStringGrid::PaintWindow(QPainter* DC)
{
    TCanvasPaintScope scope(*Canvas(), DC);
    if (OnPaintWindow)
        OnPaintWindow(this);
    else
        Paint();
}

void TMyStringGrid::SelectionMoved(const TGridRect& OldSel)
{
    TStringGrid::SelectionMoved(OldSel);
    if (OnSelectionMoved)
        OnSelectionMoved(this, OldSel);
}
