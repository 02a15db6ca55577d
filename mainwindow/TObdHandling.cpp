/*
 * Chooses which way serves the vehicle's OBD and carries the choice through the model and the
 * windows. ConnectionUp starts the timer when both ways are there; its tick stops it, refreshes
 * the mode, asks the user if that leaves both open, and hands the result to Set. The two way items
 * in the menu call Set directly, so a choice by hand takes the same last step. Stop and
 * ControllerIdentified end a choice that is still on the screen.
 */
#include "mainwindow/TObdHandling.h"

#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/CloseFormSilently.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TObdProtocolEdits.h"
#include "pages/ObdModuleName.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TTimer.h"

#include <algorithm>

namespace {

constexpr int BothWays = 3;
constexpr std::uint32_t CheckColour = 0x8000;

// The ways keep their names in every language: a Tag would make the
// window's translation give them the menu texts of that number.
TMenuItem* WayItem(TFrmGui& Gui, const char* Name, const QString& Caption)
{
    auto* item = new TMenuItem(&Gui);
    item->SetName(QString::fromLatin1(Name));
    item->SetCaption(Caption);
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    Gui.menuObd->Add(item);
    return item;
}

} // namespace

TObdHandling::TObdHandling(TFrmGui& Gui, TSterownik& Model, TFrmSposobObslugiObd& Choice, TTimer& Timer)
    : menuOBDConnECU(WayItem(Gui, "menuOBDConnECU", QStringLiteral("ECU")))
    , menuOBDConnScanner(WayItem(Gui, "menuOBDConnScanner", ObdModuleName::Text))
    , FGui(Gui)
    , FModel(Model)
    , FChoice(Choice)
    , FTimer(Timer)
{
    for (TMenuItem* item : { menuOBDConnECU, menuOBDConnScanner })
        item->OnClick = TNotifyEvent(this, &TObdHandling::MenuClick);
    // The controller menu's choice asks as the check after connecting does.
    Gui.menuChooseOBDScanner->OnClick = TNotifyEvent(this, &TObdHandling::TimerFired);
    FTimer.SetOnTimer(TNotifyEvent(this, &TObdHandling::TimerFired));
}

int TObdHandling::Rank(std::uint8_t WayState)
{
    // Adding one before the remainder turns states 15 and 255 into rank 0, below the 1 that state
    // 0 gets. States 1 to 9 all give 10, state 10 gives 11, 11 gives 12, and 12 to 14 are levelled
    // at 13, so two ways among those tie.
    const int r = (WayState + 1) % 16;
    return r >= 2 && r <= 10 ? 10 : std::min(r, 13);
}

void TObdHandling::ConnectionUp()
{
    if (FModel.Obd().AvailableModes() == BothWays)
        FTimer.SetEnabled(true);
}

void TObdHandling::Stop()
{
    FTimer.SetEnabled(false);
    // Its own close query waits for an answer that no longer matters.
    const TCloseQueryEvent query = FChoice.OnCloseQuery;
    // The handler is off only for this one close and goes back afterwards, because the same form
    // serves the next choice.
    FChoice.OnCloseQuery = {};
    CloseFormSilently(&FChoice);
    FChoice.OnCloseQuery = query;
}

void TObdHandling::ControllerIdentified()
{
    if (FChoice.isVisible())
        FChoice.Withdraw();
}

void TObdHandling::TimerFired(TObject*)
{
    // Stopped first, so one start gives one check: the modal question below can stay open longer
    // than the interval. The menu item leads here too, hence the test for a choice already open.
    FTimer.SetEnabled(false);
    if (FChoice.isVisible())
        return;
    FGui.WriteLogText(QStringLiteral("\nSpradzwdzenie obsługi OBD"), CheckColour);
    FModel.Obd().UpdateMode();
    const int mode = FModel.Obd().Mode;
    // A single way, or none, is taken without asking. AskUser negates the modal result, so results
    // 0, -1 and -2 mean ways 0, 1 and 2; a positive result turns negative and changes nothing.
    const int outcome = mode == BothWays ? AskUser() : mode;
    if (outcome >= 0 && outcome <= 2)
        Set(outcome);
}

int TObdHandling::AskUser()
{
    const int controller = Rank(FModel.Obd().WayState(1));
    const int module = Rank(FModel.Obd().WayState(2));
    // The better ranked way is offered: ranks 13 and 10 give 1, ranks 10 and 13 give 2, and a tie
    // gives 0.
    FChoice.Offer(controller > module ? 1 : module > controller ? 2 : 0);
    FGui.LanguageModule()->TranslateForm(&FChoice);
    return -Dialogs().ShowModal(&FChoice);
}

void TObdHandling::Set(int Type)
{
    // The mode goes in first, since what is redrawn below depends on the way in use.
    FModel.Obd().SetMode(Type);
    FModel.HandleObdStatusFrame(nullptr, 0);
    FModel.UpdateSettingsAvailability();
    // The protocol window shows the block of the way chosen.
    FGui.ObdPage().ProtocolEdits().ShowStored();
    // Type 0 leaves both items unticked.
    menuOBDConnScanner->SetChecked(Type == 2);
    menuOBDConnECU->SetChecked(Type == 1);
    // The calibration oscilloscope's channels depend on the way.
    FGui.LiveViews().Scopes().RestartCalibration();
    FGui.ApplyTabVisibility(true);
    FGui.WriteLogText(QStringLiteral("Obsługa Skanera OBD ")
            + (Type == 1        ? QStringLiteral("ECU")
                    : Type == 2 ? ObdModuleName::Text
                                : QStringLiteral("Brak")),
        CheckColour);
}

void TObdHandling::MenuClick(TObject* Sender)
{
    Set(Sender == menuOBDConnScanner ? 2 : 1);
}
