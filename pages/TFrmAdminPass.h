#pragma once
#include "platform/vcl/TForm.h"

class TEdit;

// The administrator password prompt: one edit that shows stars; Enter
// answers OK, Escape cancels.
class TFrmAdminPass : public TForm {
    Q_OBJECT
public:
    explicit TFrmAdminPass(TComponent* AOwner);

    TEdit* Edit1;

    // Shows the prompt modally, centred on its owner, until it is answered;
    // the modal result (IDOK or IDCANCEL).
    int Ask();

protected:
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
};
