/*
 * Builds the live-value views and passes each change on to them in turn. They share one texts
 * object, which names and formats the values and holds the flag for whether values are known. A
 * live frame runs through the side panel, the readings and the gauges; a change of link sets the
 * flag and takes the same path.
 */
#include "mainwindow/TLiveViews.h"

#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TInjectionBlockLayout.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TReadingsPanel.h"
#include "mainwindow/TScopeChannels.h"
#include "platform/vcl/TForm.h"

namespace {

// The cursor read-out's prefix on the oscilloscopes.
constexpr int CursorPrefixText = 76;
constexpr int TimeUnitText = 8;

} // namespace

// Members are built in the order the class declares them, texts first, because later views are
// handed references to earlier ones. Reordering the declarations would hand out references through
// pointers not yet set.
TLiveViews::TLiveViews(TSterownik& Model, const TModulJezyka& Language, TForm* Owner, const THosts& Hosts)
    : FModel(Model)
    , FTexts(std::make_unique<TLiveValueTexts>(Model, Language))
    , FChannels(std::make_unique<TScopeChannels>(Model, *FTexts))
    , FScopes(std::make_unique<TLiveScopes>(Owner, Hosts.ScopePage, Hosts.CalibrationPanel, *FChannels, Model))
    , FPanels(std::make_unique<TLiveValuePanels>(Owner, Hosts.ValueBox, Model, *FTexts))
    , FInjectionBlock(std::make_unique<TInjectionBlockLayout>(Hosts.InjectionBlock, Hosts.ShowMore, Hosts.ShowLess,
          [&Model] { return static_cast<int>(Model.ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs]); }))
    , FGauges(std::make_unique<TGaugeWindows>(Owner, Model, *FTexts, Language))
    , FReadings(std::make_unique<TReadingsPanel>(Owner, Hosts.PageArea, Hosts.InjectionHeader, Model, *FTexts, *FPanels,
          Language))
{
    FPanels->Changed = [this] { FReadings->Lay(false); };
    FReadings->GaugeToggled = [this](int Id) { FGauges->Toggle(Id); };
    // Colours come from the main oscilloscope alone; an id without a channel there gets the button
    // face colour.
    FReadings->TraceColour = [this](int Id) {
        const wykres* channel = FScopes->Main()->FindChannel(Id);
        return static_cast<std::uint32_t>(channel ? channel->Display.Color : clBtnFace);
    };
}

// Defaulted here, where the view types are complete: the header merely declares them, and
// unique_ptr needs the full type to delete.
TLiveViews::~TLiveViews() = default;

void TLiveViews::RefreshNames(const TModulJezyka& Language)
{
    FPanels->RefreshNames();
    for (TForm* window : FGauges->Windows())
        FGauges->Setup(window);
    for (TScope* scope : { FScopes->Main(), FScopes->Calibration() }) {
        for (const int id : scope->ChannelIds()) {
            wykres* channel = scope->FindChannel(id);
            channel->Name = FTexts->Name(id, 2);
            channel->Format = FTexts->MakeFormat(id);
        }
        scope->SetTimeUnit(FModel.UnitText(TimeUnitText));
        scope->SetCursorName(Language.GetExtraText(CursorPrefixText));
        scope->Repaint();
    }
    if (FPanels->Changed)
        FPanels->Changed();
}

void TLiveViews::ShowPids(const std::vector<int>& Ids)
{
    FShownPids = Ids;
    FPanels->RemovePids(Ids);
    for (const int id : Ids)
        FPanels->Create(id);
    // The rows in the list's order, however the vehicle's answers arrived.
    FPanels->Stack();
    FGauges->BuildMenu(Ids);
    FScopes->ConfigureBoth();
    if (PidsShown)
        PidsShown();
}

void TLiveViews::RemovePidPanels()
{
    FShownPids.clear();
    FPanels->RemovePids();
}

void TLiveViews::SetLinked(bool Linked)
{
    // The flag starts false, so a false before the first connection ends here and ValuesLost is
    // not called.
    if (Linked == FTexts->ValuesKnown())
        return;
    // Set before the refresh, since the shared texts answer by it.
    FTexts->SetValuesKnown(Linked);
    RefreshValues();
    if (!Linked && ValuesLost)
        ValuesLost();
}

void TLiveViews::RefreshValues()
{
    FPanels->RefreshValues();
    FReadings->Lay(true);
    // The injection-time dials share one scale, which grows to 20 or 50 ms
    // with the longest time seen.
    for (int id = 13; id <= 28; ++id) {
        // Read from the model whether or not values are known. With a limit of 20, a time of 23
        // raises it to 50 and a later 12 leaves it there; the dials are updated after the loop,
        // with the final limit.
        const double time = FModel.GetLiveValueScaled(id);
        if (FGauges->ScaleLimit < time)
            FGauges->ScaleLimit = time > 20 ? 50.0 : 20.0;
    }
    FGauges->UpdateShownValues();
}
