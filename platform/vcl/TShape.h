#pragma once
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TControl.h"

// A filled rounded rectangle with a one-pixel outline, as a level bar or a
// lamp shows.
class TShape : public TControl {
    Q_OBJECT
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;

    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor Value);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TCanvas FCanvas;
    TColor FBrushColor = 0xFFFFFF;
};
