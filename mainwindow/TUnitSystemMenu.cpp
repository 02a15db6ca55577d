#include "mainwindow/TUnitSystemMenu.h"

#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "platform/vcl/TMenuItem.h"

namespace {

constexpr int UsUnits = 1;

} // namespace

TUnitSystemMenu::TUnitSystemMenu(TSterownik& Controller, TScope& MainScope, TMenuItem* Standard, TMenuItem* Usa)
    : FController(Controller)
    , FMainScope(MainScope)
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
    // The traces convert their recorded bar and °C values as the side panel
    // does, so the chart and the cursor read the same number.
    for (const int id : FMainScope.ChannelIds()) {
        wykres& channel = *FMainScope.FindChannel(id);
        channel.UnitId = TSterownik::UnitForUnitSystem(channel.UnitId, System);
    }
    FMainScope.Repaint();
    FController.ApplyUnitSystem();
}

void TUnitSystemMenu::ItemClick(TObject* Sender)
{
    SetUnitSystem(Sender == FUsa ? UsUnits : 0);
    if (Changed)
        Changed();
}
