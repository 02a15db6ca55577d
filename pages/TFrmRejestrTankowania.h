#pragma once
#include "platform/vcl/TForm.h"

// The refuelling log window.
class TFrmRejestrTankowania : public TForm {
    Q_OBJECT
public:
    explicit TFrmRejestrTankowania(TComponent* AOwner);
};

extern TFrmRejestrTankowania* FrmRejestrTankowania;
