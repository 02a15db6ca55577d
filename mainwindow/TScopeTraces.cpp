/*
 * Edits how the main scope's traces look, through the settings window and the small bars on the
 * value panels. Both routes end in SettingChanged, which writes into the channel of FCurrent, so
 * FCurrent must be set first. A finished change is passed to ConfigureMain and then
 * RefreshDisplays brings bars, chart and window into line. LoadAll and SaveAll move the displays
 * between the channels and the program's options; SettingChanged itself does not write to the
 * options.
 */
#include "mainwindow/TScopeTraces.h"

#include "controls/TKontrolkaPB.h"
#include "controls/TScope.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TScopeChannels.h"
#include "mainwindow/TScopeTraceStore.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TTabSheet.h"

#include <algorithm>

using Vcl::Morvctrls::TKontrolkaPB;

namespace {

// The setting kinds the window reports through OnSettingChange; the bar's right click uses
// kVisible as well.
enum TKind { kLevel = 1, kGain = 2, kColour = 3, kVisible = 4 };
// The source that marks a change as finished; any other source gets a repaint only.
constexpr int EndOfEdit = 8;
constexpr int ManualLayout = 0;
constexpr TColor BarFrame = 0xC0C0C0;

} // namespace

TScopeTraces::TScopeTraces(TFrmGui& Gui) : FGui(Gui)
{
    TFrmUstawieniaWykresu& window = *FGui.FrmUstawieniaWykresu;
    window.btnDomyslneWykresu->OnClick = TNotifyEvent(this, &TScopeTraces::DefaultsClick);
    window.OnSettingChange = TFrmUstawieniaWykresu::TSettingChangeEvent(this, &TScopeTraces::SettingChanged);
}

TScope& TScopeTraces::Main() const
{
    return *FGui.LiveViews().Scopes().Main();
}

void TScopeTraces::Toggle(int Id)
{
    TFrmUstawieniaWykresu* window = FGui.FrmUstawieniaWykresu;
    // A second click on the same trace closes the window, while another trace refills it in place.
    // Id 0 is what BarId returns when it finds no panel.
    if (Id == 0 || (Id == FCurrent && window->isVisible())) {
        window->Close();
        return;
    }
    FCurrent = Id;
    FillWindow();
    FGui.ShowChildWindow(window, true, poOwnerFormCenter, true);
}

void TScopeTraces::FillWindow()
{
    TFrmUstawieniaWykresu& window = *FGui.FrmUstawieniaWykresu;
    // Without a channel the window keeps its present contents and its event stays connected.
    const wykres* channel = Main().FindChannel(FCurrent);
    if (!channel)
        return;
    const TScopeChannelDisplay defaults = TScopeChannels::DefaultDisplay(FCurrent);
    // Filling reports nothing back.
    window.OnSettingChange = nullptr;
    window.edtNazwa->SetText(FGui.LanguageModule()->GetLiveParamName(static_cast<std::uint32_t>(FCurrent)));
    window.pnlKolor->SetColor(channel->Display.Color);
    window.edtPoyzcjaY->SetPosition(channel->Display.Level);
    window.edtPoyzcjaY->SetDefaultPosition(defaults.Level);
    // The level can be edited in the manual layout only.
    window.edtPoyzcjaY->SetEnabled(Main().Layout() == ManualLayout);
    window.edtWzmocnienie->SetPosition(static_cast<int>(channel->Display.Gain));
    window.edtWzmocnienie->SetDefaultPosition(static_cast<int>(defaults.Gain));
    window.CheckBox1->SetChecked(channel->Display.Visible);
    // Connected again after the last field is filled; without this the user's next edits would go
    // unheard.
    window.OnSettingChange = TFrmUstawieniaWykresu::TSettingChangeEvent(this, &TScopeTraces::SettingChanged);
}

void TScopeTraces::SettingChanged(int Kind, int Source, int Value)
{
    wykres* channel = Main().FindChannel(FCurrent);
    if (!channel)
        return;
    switch (Kind) {
    case kLevel:
        channel->Display.Level = Value;
        break;
    case kGain:
        channel->Display.Gain = Value;
        break;
    case kColour:
        channel->Display.Color = static_cast<TColor>(Value);
        break;
    case kVisible:
        channel->Display.Visible = Value != 0;
        break;
    // An unknown kind leaves before anything is configured or repainted.
    default:
        return;
    }
    // While an edit is still going on, the chart alone is repainted; configuring the channel and
    // refreshing bars and window wait for its end.
    if (Source == EndOfEdit) {
        FGui.LiveViews().Scopes().ConfigureMain(*channel);
        RefreshDisplays();
    } else {
        Main().Repaint();
    }
}

void TScopeTraces::RefreshDisplays()
{
    for (TKontrolkaPB* panel : FGui.LiveViews().Panels().Panels())
        panel->Bar()->Invalidate();
    Main().Repaint();
    // The window may be open on a trace that was changed elsewhere, by a bar's right click or by
    // the defaults, so its fields are read anew.
    FillWindow();
    if (const auto& changed = FGui.LiveViews().Panels().Changed)
        changed();
}

bool TScopeTraces::Confirm(int Key)
{
    // The question belongs to the settings window when that is open, so that it does not come up
    // behind it. The casts give both choices one pointer type.
    return Dialogs().MessageBox(FGui.FrmUstawieniaWykresu->isVisible()
                   ? static_cast<QWidget*>(FGui.FrmUstawieniaWykresu)
                   : static_cast<QWidget*>(&FGui),
               FGui.LanguageModule()->GetMessageText(static_cast<std::uint32_t>(Key)), QStringLiteral("PELM VUSK"),
               MB_OKCANCEL | MB_ICONWARNING)
        == IDOK;
}

void TScopeTraces::DefaultsClick(TObject*)
{
    if (!Confirm(35))
        return;
    if (wykres* channel = Main().FindChannel(FCurrent))
        ResetTrace(*channel);
    RefreshDisplays();
}

void TScopeTraces::RestoreAllDefaults()
{
    if (!Confirm(36))
        return;
    for (const int id : Main().ChannelIds())
        ResetTrace(*Main().FindChannel(id));
    RefreshDisplays();
}

// Leaves the refresh to the caller, so that RestoreAllDefaults can reset each trace and refresh
// once.
void TScopeTraces::ResetTrace(wykres& Channel)
{
    FGui.LiveViews().Channels().ResetDisplay(Channel);
    // A kept recording's trace is shown by what its own layout recorded.
    FGui.LiveViews().Scopes().ConfigureMain(Channel);
}

bool TScopeTraces::ScopeVisible() const
{
    // The chart may have been docked in its own window, where it is visible whatever page is
    // active.
    return FGui.IsPageActive(FGui.tbsOscyloskop) || FGui.FrmOscyloskop->isVisible();
}

bool TScopeTraces::HasTrace(int Id) const
{
    return Main().FindChannel(Id) != nullptr;
}

void TScopeTraces::UpdateBars()
{
    const bool visible = ScopeVisible();
    for (TKontrolkaPB* panel : FGui.LiveViews().Panels().Panels()) {
        TPaintBox* bar = panel->Bar();
        // Assigning replaces the earlier handler, so repeated calls do not stack up.
        bar->OnPaint = TNotifyEvent(this, &TScopeTraces::BarPaint);
        bar->OnClick = TNotifyEvent(this, &TScopeTraces::BarClick);
        bar->OnMouseDown = TMouseEvent(this, &TScopeTraces::BarMouseDown);
        panel->SetBarVisible(visible, HasTrace(static_cast<int>(panel->Tag())));
    }
}

int TScopeTraces::BarId(TObject* Sender)
{
    // Climbs from the clicked or painted control through its parents to the value panel, whose tag
    // is the trace's id. A null sender ends the loop at once and gives 0.
    for (auto* at = dynamic_cast<QObject*>(Sender); at; at = at->parent())
        if (auto* panel = qobject_cast<TKontrolkaPB*>(at))
            return static_cast<int>(panel->Tag());
    return 0;
}

void TScopeTraces::BarPaint(TObject* Sender)
{
    auto* bar = static_cast<TPaintBox*>(Sender);
    TCanvas* canvas = bar->Canvas();
    const int height = bar->Height();
    // The frame is as wide as the bar is high, unless the bar is narrower. With height 16 and
    // width 40 the side is 16, and the dash runs from x 3 to 13 and y 8 to 10.
    const int side = std::min(height, bar->Width());
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(BarFrame);
    canvas->Brush()->SetColor(clWhite);
    canvas->Rectangle(0, 0, side, height);
    const wykres* channel = Main().FindChannel(BarId(Sender));
    // A missing or hidden trace leaves the white box empty.
    if (!channel || !channel->Display.Visible)
        return;
    canvas->Pen()->SetColor(channel->Display.Color);
    canvas->Rectangle(3, height / 2, side - 3, height / 2 + 2);
}

void TScopeTraces::BarClick(TObject* Sender)
{
    Toggle(BarId(Sender));
}

void TScopeTraces::BarMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int)
{
    if (Button != mbRight)
        return;
    // SettingChanged works on FCurrent, so the clicked trace becomes the current one first; an
    // open settings window then shows it after the refresh.
    FCurrent = BarId(Sender);
    if (const wykres* channel = Main().FindChannel(FCurrent))
        SettingChanged(kVisible, EndOfEdit, channel->Display.Visible ? 0 : 1);
}

void TScopeTraces::LoadStored(wykres& Channel)
{
    // Fills the channel's display only. LoadAll adds the configuring and the refresh itself.
    TScopeTraceStore::Load(FGui.Options(), Channel.Display, Channel.Id, TScopeChannels::DefaultDisplay(Channel.Id));
}

void TScopeTraces::LoadAll()
{
    for (const int id : Main().ChannelIds()) {
        wykres& channel = *Main().FindChannel(id);
        LoadStored(channel);
        FGui.LiveViews().Scopes().ConfigureMain(channel);
    }
    // Once, after the last channel, rather than for each.
    RefreshDisplays();
}

void TScopeTraces::SaveAll()
{
    // Status strips need no filter here, because Save ignores negative ids.
    for (const int id : Main().ChannelIds())
        TScopeTraceStore::Save(FGui.Options(), Main().FindChannel(id)->Display, id);
}
