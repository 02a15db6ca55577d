/*
 * Arranges a panel's children in grid cells. Resizing the panel or giving a child new bounds marks
 * the cell sizes as changed, and the next alignment lays the children out inside the panel's inset
 * area. Children are entered and dropped as Qt reports them.
 */
#include "controls/TMyCustomGridPanel.h"

#include <QChildEvent>

namespace Vcl::Morvctrls {

TMyCustomGridPanel::TMyCustomGridPanel(TComponent* AOwner) : TMyCustomPanel(AOwner), TGridLayout(this)
{
}

TMyCustomGridPanel::~TMyCustomGridPanel() = default;

void TMyCustomGridPanel::AlignControls(TControl*, TRect& Rect)
{
    AdjustClientRect(Rect);
    LayOut(Rect);
}

// A child that was given new bounds may change an auto column or row.
void TMyCustomGridPanel::AlignControl(TControl* AControl)
{
    // Moving children during a layout leads back here; returning at once keeps the layout from
    // restarting itself.
    if (Arranging())
        return;
    CellSizesChanged();
    TMyCustomPanel::AlignControl(AControl);
}

void TMyCustomGridPanel::UpdateControlOriginalParentSize(TControl* AControl, TPoint& OriginalSize)
{
    TRect area = ClientRect();
    AdjustClientRect(area);
    // A control without a cell size falls back to the panel's own rule.
    if (!ControlCellSize(AControl, area, OriginalSize))
        TMyCustomPanel::UpdateControlOriginalParentSize(AControl, OriginalSize);
}

void TMyCustomGridPanel::resizeEvent(QResizeEvent* Event)
{
    CellSizesChanged();
    TMyCustomPanel::resizeEvent(Event);
}

void TMyCustomGridPanel::childEvent(QChildEvent* Event)
{
    TMyCustomPanel::childEvent(Event);
    if (Event->type() == QEvent::ChildAdded)
        ChildInserted(Event->child());
    else if (Event->type() == QEvent::ChildRemoved)
        ChildRemoved(Event->child());
}

} // namespace Vcl::Morvctrls
