/*
 * Connects a panel's alignment, resize and child events to a grid layout, which places the
 * children inside the panel's borders and bevels.
 */
#include "platform/vcl/TCustomGridPanel.h"

#include <QChildEvent>

TCustomGridPanel::TCustomGridPanel(TComponent* AOwner) : TCustomPanel(AOwner), TGridLayout(this)
{
}

TCustomGridPanel::~TCustomGridPanel() = default;

void TCustomGridPanel::AlignControls(TControl*, TRect& Rect)
{
    AdjustClientRect(Rect);
    LayOut(Rect);
}

// A child that was given new bounds may change an auto column or row.
void TCustomGridPanel::AlignControl(TControl* AControl)
{
    // Dropped while the layout is arranging, so no second alignment starts from within the first.
    if (Arranging())
        return;
    CellSizesChanged();
    TCustomPanel::AlignControl(AControl);
}

void TCustomGridPanel::UpdateControlOriginalParentSize(TControl* AControl, TPoint& OriginalSize)
{
    TRect area = ClientRect();
    AdjustClientRect(area);
    // The panel's own answer serves only when the layout has no cell size for the control.
    if (!ControlCellSize(AControl, area, OriginalSize))
        TCustomPanel::UpdateControlOriginalParentSize(AControl, OriginalSize);
}

void TCustomGridPanel::resizeEvent(QResizeEvent* Event)
{
    CellSizesChanged();
    TCustomPanel::resizeEvent(Event);
}

void TCustomGridPanel::childEvent(QChildEvent* Event)
{
    TCustomPanel::childEvent(Event);
    // Qt can send ChildAdded before the child is fully constructed, so it is passed on as a plain
    // QObject.
    if (Event->type() == QEvent::ChildAdded)
        ChildInserted(Event->child());
    else if (Event->type() == QEvent::ChildRemoved)
        ChildRemoved(Event->child());
}
