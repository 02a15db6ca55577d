#pragma once
#include "pages/TEscapeForm.h"

class TAdvStringGrid;
class TStatusBar;

// The live OBD values as a grid; the OBD page fills it.
class TFrmWartosciOBD : public TEscapeForm {
    Q_OBJECT
public:
    explicit TFrmWartosciOBD(TComponent* AOwner);

    TStatusBar* StatusBar1;
    TAdvStringGrid* sgridObdPidy;

protected:
    // The name column takes what the value and unit columns leave.
    void Resize() override;
};

extern TFrmWartosciOBD* FrmWartosciOBD;
