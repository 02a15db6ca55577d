#include "mainwindow/TUnitSystemMenu.h"

#include "controller/TSterownik.h"
#include "platform/vcl/TMenuItem.h"

namespace {

constexpr int UsUnits = 1;

} // namespace

TUnitSystemMenu::TUnitSystemMenu(TSterownik& Controller, TMenuItem* Standard, TMenuItem* Usa)
    : FController(Controller)
    , FStandard(Standard)
    , FUsa(Usa)
{
    for (TMenuItem* item : { FStandard, FUsa })
        item->OnClick = TNotifyEvent(this, &TUnitSystemMenu::ItemClick);
    SetUnitSystem(FController.UnitSystem);
}

void TUnitSystemMenu::SetUnitSystem(int System)
{
    FController.UnitSystem = System;
    FStandard->SetChecked(System != UsUnits);
    FUsa->SetChecked(System == UsUnits);
    FController.ApplyUnitSystem();
}

void TUnitSystemMenu::ItemClick(TObject* Sender)
{
    SetUnitSystem(Sender == FUsa ? UsUnits : 0);
    if (Changed)
        Changed();
}
