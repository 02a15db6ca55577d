#pragma once
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TTextLayoutTypes.h"

// The platform's panel: a container with raised or lowered bevels and a
// one-line caption placed inside them. With ParentBackground (the default)
// it paints no background of its own and its parent shows through.
class TCustomPanel : public TCustomControl {
    Q_OBJECT
public:
    explicit TCustomPanel(TComponent* AOwner);
    ~TCustomPanel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment Value);
    // On: the caption breaks into lines at word ends to fit the width.
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool Value) { FFullRepaint = Value; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    void SetParentBackground(bool Value) override;

    // Draws the outer and then the inner bevel along the inside of Rect
    // (lowered: shadow top-left, highlight bottom-right; raised and space:
    // the reverse); Rect comes back inside them.
    static void DrawBevels(TCanvas& Canvas, TRect& Rect, TBevelCut Outer, TBevelCut Inner, int Width);

    void Dispatch(TMessage& Message) override;

protected:
    // Inside the border width and the bevels.
    void AdjustClientRect(TRect& Rect) const override;
    // The background when it is the panel's own, then the face.
    void Paint() override;
    // The bevels and the caption.
    void PaintFace();

private:
    void UpdateComposition();

    TAlignment FAlignment = taCenter;
    TVerticalAlignment FVerticalAlignment = taVerticalCenter;
    bool FShowCaption = true;
    bool FWordWrap = false;
    bool FFullRepaint = true;
    bool FLocked = false;
};

using TPanel = TCustomPanel;
