#pragma once
#include <functional>

class TMenuItem;
class TObject;
class TScope;
class TSterownik;

// Standard or US units (bar and psi, °C and °F) for every live value and
// setting the model describes and every trace of the main oscilloscope,
// with the menu's two check marks.
class TUnitSystemMenu {
public:
    TUnitSystemMenu(TSterownik& Controller, TScope& MainScope, TMenuItem* Standard, TMenuItem* Usa);

    // 0 standard, 1 US.
    void SetUnitSystem(int System);
    // Called after the user switched: the windows show the new unit texts.
    std::function<void()> Changed;

private:
    void ItemClick(TObject* Sender);

    TSterownik& FController;
    TScope& FMainScope;
    TMenuItem* FStandard;
    TMenuItem* FUsa;
};
