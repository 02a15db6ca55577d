#pragma once
#include "platform/vcl/TForm.h"

// A secondary window that sees its controls' keys first and closes on
// Escape.
class TEscapeForm : public TForm {
    Q_OBJECT
public:
    explicit TEscapeForm(TComponent* AOwner);

protected:
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
};
