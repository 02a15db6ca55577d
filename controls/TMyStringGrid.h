#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TGridRect.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TStringGrid.h"

using TGridSelectionMovedEvent = TClosure<void(TObject* Sender, const TGridRect& OldSel)>;

// A string grid whose owner can take over its painting: the frame through
// OnNcPaint, the cells through OnPaintWindow. OnSelectionMoved tells the
// owner where the selection was before it moved.
class TMyStringGrid : public TStringGrid {
    Q_OBJECT
public:
    // The three events start empty.
    explicit TMyStringGrid(TComponent* AOwner) : TStringGrid(AOwner) {}

    TGridSelectionMovedEvent OnSelectionMoved;
    TNotifyEvent OnNcPaint;
    TNotifyEvent OnPaintWindow;

    // The owner hands the grid keys that it received itself.
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override { TStringGrid::KeyDown(Key, Shift); }
    // A frame of one pixel instead of the sunken two.
    void SetSingleBorder() { setContentsMargins(1, 1, 1, 1); }

protected:
    void WndProc(TMessage& Message) override;
    void PaintWindow(QPainter* DC) override;
    void SelectionMoved(const TGridRect& OldSel) override;
};
