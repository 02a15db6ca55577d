#pragma once
#include "pages/wizard/TCreatorPage.h"
#include "platform/vcl/TColor.h"

class TEdit;
class TShape;

// Wizard page 6: sensors, switch and reducer, with the reducer and gas
// temperatures, the level sensor's voltage and the gas level as the
// controller reads them.
class TCreatorPageComponents : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageComponents(TComponent* AOwner);

    // Level 0 shows nothing, 1 the red reserve lamp, 2 to 5 one to four
    // green bars. A level already shown changes nothing.
    void SetLevelIndicator(int Level);

    TEdit* edtInfoReduktorProd;
    TEdit* edtInfoReduktorModel;
    Vcl::Morvctrls::TMyPanel* MyPanel1;
    Vcl::Morvctrls::TMyPanel* MyPanel2;
    Vcl::Morvctrls::TMyPanel* MyPanel3;
    TShape* L0;
    TShape* L1;
    TShape* L2;
    TShape* L3;
    TShape* L4;

private:
    TShape* Lamp(TCustomGridPanel* Row, const char* Name, int Column, TColor Colour);

    // Not a Tag: the language module would take a Tag for a text key.
    int FLevelShown = -1;
};
