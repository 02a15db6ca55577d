#pragma once
#include "controls/TButtonColorScheme.h"
#include "controls/TMyCustomButton.h"

#include <memory>

namespace Vcl::Morvctrls {

// A borderless pill-shaped button, drawn anti-aliased in the colours of its
// scheme: the pill in the face colour and, over its left cap, a segment in
// the icon colour whose slanted right edge moves right when the button has
// an image and further when it is checked. See-through buttons are cut to
// the pill's shape.
class TDulmarButtonControl1 : public TMyCustomButton {
    Q_OBJECT
public:
    explicit TDulmarButtonControl1(TComponent* AOwner);
    ~TDulmarButtonControl1() override;

    TButtonColorScheme* ColorScheme() const { return FColorScheme.get(); }
    virtual void SetColorScheme(TButtonColorScheme* Value) { FColorScheme->Assign(Value); }
    virtual bool IsColorSchemeStored() const { return !FColorScheme->IsEmpty(); }

    // The scheme's colour, else the unchecked set's, else the control's
    // colour (face), its font's (font) or the mean of the two (icon).
    ARGBColor GetButtonColor(TButtonColorScheme::TButtonComponent Component, bool Checked, TButtonStateID State) const;
    // Draws the pill into Rect; Rect becomes the caption area and
    // ImageRect the image area.
    void DrawClient(TCanvas* Canvas, TRect& Rect, TRect& ImageRect);
    void SetTransparent(bool Value) override;
    void UpdateWindowRegion(bool Clear);
    TColor GetCurrentFontColor() const override;

protected:
    void Paint() override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    std::unique_ptr<TButtonColorScheme> FColorScheme;
};

} // namespace Vcl::Morvctrls
