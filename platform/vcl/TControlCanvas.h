#pragma once
#include "platform/vcl/TCanvas.h"

class TControl;

// The canvas of one control: it takes the control's reading order.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* AControl) : control_(AControl) {}

    TControl* Control() const { return control_; }
    // Text reads right to left when the control does.
    void UpdateTextFlags();

private:
    TControl* control_;
};
