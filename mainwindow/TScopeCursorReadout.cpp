#include "mainwindow/TScopeCursorReadout.h"

#include "controller/TPidObd.h"
#include "controller/TSterownik.h"
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr int FuelSystemStatusId = 259;
// The model keeps the two fuel-system status bytes of PID 3 at the end of
// each live record: bank 2 before bank 1.
constexpr int FuelStatusBank2At = 126, FuelStatusBank1At = 127;

bool InjectionTime(int Id)
{
    return Id >= 13 && Id <= 28;
}

} // namespace

TScopeCursorReadout::TScopeCursorReadout(TFrmGui& Gui) : FGui(Gui)
{
}

bool TScopeCursorReadout::Holds() const
{
    // A paused live recording, or one opened from a file. The empty view the
    // window starts with is neither: it holds nothing to read back. Nor is a
    // recording that paused by itself, as the line closed or a file was
    // shown, until the user browses it.
    const TScope& scope = *FGui.LiveViews().Scopes().Main();
    const TSterownik& model = *FGui.Controller();
    if (scope.Live())
        return scope.Browsing() && !FLinePause;
    return model.ArchiveMode() || model.Archives().RecordingLoaded;
}

void TScopeCursorReadout::Reapply()
{
    TScope& scope = *FGui.LiveViews().Scopes().Main();
    if (Holds() && scope.RecordCount() > 0)
        Show(&scope, scope.Position());
}

void TScopeCursorReadout::Show(TObject* Sender, int Position)
{
    auto& scope = *static_cast<TScope*>(Sender);
    // The cursor moved over a recording that paused by itself: the user
    // browses it.
    if (FLinePause && scope.Browsing() && Position >= 0)
        FLinePause = false;
    if (!Holds() || Position < 0 || static_cast<std::uint32_t>(Position) >= scope.RecordCount())
        return;
    const std::uint16_t state = scope.GetFirstItemWord(Position);
    FGui.ShowIgnitionState((state >> 8 & 1) != 0, false);
    FGui.ShowWorkState(state & 3, (state & 0x80) != 0);
    ShowGasLevel(scope, Position);

    const TLiveValuePanels& panels = FGui.LiveViews().Panels();
    if (Vcl::Morvctrls::TKontrolkaPB* fuel = panels.Find(FuelSystemStatusId)) {
        fuel->SetValueText(QStringLiteral("%1; %2").arg(
            TPidObd::FuelSystemStatusText(scope.GetRecordByte(Position, FuelStatusBank1At)),
            TPidObd::FuelSystemStatusText(scope.GetRecordByte(Position, FuelStatusBank2At))));
    }
    const TSterownik& model = *FGui.Controller();
    const TLiveValueTexts& texts = FGui.LiveViews().Texts();
    const TLiveScopes& scopes = FGui.LiveViews().Scopes();
    for (const int id : scope.ChannelIds()) {
        Vcl::Morvctrls::TKontrolkaPB* panel = PanelOf(id);
        if (!panel || id == FuelSystemStatusId)
            continue;
        const wykres* channel = scope.FindChannel(id);
        const double raw = scope.GetRawValue(channel, Position);
        QString text;
        const std::optional<TScopeChannels::TValueForm> form = scopes.RecordingValueForm(id);
        if (const TParametrBiezacy* live = form ? model.GetLiveValue(id) : nullptr) {
            // Converted for the unit the panel names beside it, in the
            // decimals of the layout the record was made in.
            const double value
                = TLiveValueTexts::InDisplayUnit((raw + channel->ValueOffset) * channel->Factor, live->UnitIndex);
            text = SysUtils::FormatFloat(form->Format, value);
            const QString unit = texts.UnitText(id);
            if (!InjectionTime(id) && !unit.isEmpty())
                text += QLatin1Char(' ') + unit;
        } else {
            const double value = TScope::RawToValue(channel, raw);
            text = value <= -100 ? QStringLiteral("-") : SysUtils::FormatFloat(QStringLiteral("0.00' %'"), value);
        }
        panel->SetValueText(text.trimmed());
    }
}

void TScopeCursorReadout::ShowGasLevel(const TScope& Scope, int Position)
{
    // The second item's word at offset 8: the sensor's raw byte, then the
    // panel's LEDs as bits, the highest lit one naming the level.
    const std::uint8_t* word = Scope.FindRecordItem(Position, 1, 8, 2);
    const int leds = word ? word[1] : 0;
    int level = 0;
    for (int bit = 4; bit >= 0 && level == 0; --bit)
        if (leds & (1 << bit))
            level = bit + 1;
    FGui.SwitchPanelViews().GasLevel().ShowRecordedReading(word ? word[0] : 0, level);
}

Vcl::Morvctrls::TKontrolkaPB* TScopeCursorReadout::PanelOf(int Id) const
{
    if (!InjectionTime(Id))
        return FGui.LiveViews().Panels().Find(Id);
    // The cylinders' panels pair the petrol time with the gas time.
    const auto& cylinders = FGui.GasInjectors().InjectionTimePanels();
    const auto cylinder = static_cast<std::size_t>((Id - 13) / 2);
    if (cylinder >= cylinders.size())
        return nullptr;
    return Id % 2 ? cylinders[cylinder]->Bar1() : cylinders[cylinder]->Bar2();
}

void TScopeCursorReadout::Label(TObject*, int State, int Flag, QString& Text)
{
    Text = FGui.LanguageModule()->GetWorkStateText(TFrmGui::WorkStateTextId(State, Flag != 0));
}
