#pragma once
// The settings dialog's three hidden grids that mirror the basic page's
// colours: the petrol and gas colours of the button, the level colour (the
// full level's LED 1) and the reserve colour (its LED 1), with a tick for
// the levels and one for the reserve that turns grey when the block leaves
// the simple pattern the basic page sets.
#include "controller/TUstawieniaCentralki.h"

class TCheckBox;
class TComponent;
class TCustomPanel;
class TWinControl;

class TSwitchMirrorGrids {
public:
    TSwitchMirrorGrids(TComponent* Owner, TWinControl* Parent);

    void ShowBlock(const TUstawieniaCentralki& Block);

    TCustomPanel* GridPanel14; // petrol and gas
    TCustomPanel* GridPanel28; // the level
    TCustomPanel* GridPanel4;  // the reserve
    TCustomPanel* Petrol;
    TCustomPanel* Gas;
    TCustomPanel* Level;
    TCustomPanel* Reserve;
    TCheckBox* LevelTick;
    TCheckBox* ReserveTick;
};
