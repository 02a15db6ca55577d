#pragma once
#include "platform/vcl/TForm.h"

class TBevel;

// The oscilloscope in a window of its own: an empty frame that the main
// window docks its oscilloscope panel into, and that gives the panel back
// when it closes (the main window binds OnClose).
class TFrmOscyloskop : public TForm {
    Q_OBJECT
public:
    explicit TFrmOscyloskop(TComponent* AOwner);

    // Spacers keeping a 4-pixel frame around the docked panel.
    TBevel* Bevel1;
    TBevel* Bevel2;
    TBevel* Bevel3;
    TBevel* Bevel4;

protected:
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
};
