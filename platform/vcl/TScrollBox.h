#pragma once
#include "platform/vcl/TWinControl.h"

class QScrollBar;

// A control whose children may reach below its client area: with auto
// scroll on, a vertical scroll bar appears at its right edge while they do,
// and scrolling moves them up. Range and Position are in the children's
// unscrolled coordinates.
class TScrollBox : public TWinControl {
    Q_OBJECT
public:
    explicit TScrollBox(TComponent* AOwner);

    bool AutoScroll() const { return FAutoScroll; }
    // Off, the range and the bar stay as they are until it is on again.
    void SetAutoScroll(bool Value);
    // The bottom of the lowest visible child, unscrolled.
    int VertRange() const { return FRange; }
    int VertPosition() const { return FPosition; }
    // Clamped to 0 .. range - client height.
    void SetVertPosition(int Value);

protected:
    void AdjustClientRect(TRect& Rect) const override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void wheelEvent(QWheelEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void UpdateRange();
    int MaxPosition() const;
    void PlaceBar();

    QScrollBar* FBar;
    bool FAutoScroll = true;
    int FRange = 0;
    int FPosition = 0;
    bool FUpdating = false;
};
