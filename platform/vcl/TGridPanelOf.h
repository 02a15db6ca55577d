#pragma once
#include "platform/vcl/TGridLayout.h"

#include <QChildEvent>
#include <QResizeEvent>

// Makes a panel class a grid panel: the panel's alignment hooks hand their work to the
// grid layout. The platform's grid panel and the control library's own one share it.
template <class TPanelBase>
class TGridPanelOf : public TPanelBase, public TGridLayout {
public:
    explicit TGridPanelOf(TComponent* AOwner) : TPanelBase(AOwner), TGridLayout(this) {}

    // A child that was given new bounds may change an auto column or row.
    void AlignControl(TControl* AControl) override
    {
        if (Arranging())
            return;
        CellSizesChanged();
        TPanelBase::AlignControl(AControl);
    }

    void UpdateControlOriginalParentSize(TControl* AControl, TPoint& OriginalSize) override
    {
        TRect area = this->ClientRect();
        this->AdjustClientRect(area);
        if (!ControlCellSize(AControl, area, OriginalSize))
            TPanelBase::UpdateControlOriginalParentSize(AControl, OriginalSize);
    }

protected:
    void AlignControls(TControl*, TRect& Rect) override
    {
        this->AdjustClientRect(Rect);
        LayOut(Rect);
    }

    void resizeEvent(QResizeEvent* Event) override
    {
        CellSizesChanged();
        TPanelBase::resizeEvent(Event);
    }

    void childEvent(QChildEvent* Event) override
    {
        TPanelBase::childEvent(Event);
        if (Event->type() == QEvent::ChildAdded)
            ChildInserted(Event->child());
        else if (Event->type() == QEvent::ChildRemoved)
            ChildRemoved(Event->child());
    }
};
