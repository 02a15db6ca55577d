#pragma once
#include "platform/vcl/TForm.h"

// The window of live OBD values.
class TFrmWartosciOBD : public TForm {
    Q_OBJECT
public:
    explicit TFrmWartosciOBD(TComponent* AOwner);
};

extern TFrmWartosciOBD* FrmWartosciOBD;
