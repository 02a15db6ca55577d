#pragma once
#include "platform/vcl/TForm.h"

// The air-fuel-ratio settings window.
class TFrmUstawieniaAFR : public TForm {
    Q_OBJECT
public:
    explicit TFrmUstawieniaAFR(TComponent* AOwner);
};

extern TFrmUstawieniaAFR* FrmUstawieniaAFR;
