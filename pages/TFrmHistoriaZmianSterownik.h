#pragma once
#include "pages/TEscapeForm.h"

class TAdvStringGrid;
class TEdit;
class TGroupBox;
class TStatusBar;

// The controller's change history in a window of its own, with the code of
// this computer, which the history names the computers by.
class TFrmHistoriaZmianSterownik : public TEscapeForm {
    Q_OBJECT
public:
    explicit TFrmHistoriaZmianSterownik(TComponent* AOwner);

    TGroupBox* GroupBox1;
    TAdvStringGrid* sgridHistoriaZmian;
    TGroupBox* GroupBox2;
    TEdit* edtInfoKodKomputera;
    TStatusBar* StatusBar1;

    // Date a sixth of the width, change a third, the computer the rest.
    void LayoutColumns();

protected:
    void Resize() override;
};
