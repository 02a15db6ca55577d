/*
 * Feeds the gas-level window from the controller model and hands the user's edits back through the
 * host's callbacks. Live and recorded readings meet in ShowVoltage, which rewrites just the parts
 * that changed; the tag of the fifth LED remembers the level last drawn. The thresholds lie in
 * settings 16 to 19 and go both to the spinners and to the lines of the refuelling log. That log
 * is a global form which this class borrows: Log docks it on demand and the destructor lets it go.
 */
#include "mainwindow/TGasLevelWindow.h"

#include "controller/TSterownik.h"
#include "controls/TSpinner.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "pages/TFrmRejestrTankowania.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/TTabSet.h"
#include "platform/vcl/TWindowUpdateLock.h"

#include <algorithm>

namespace {

// Indexes into the LED pictures, so their order in the picture set matters.
constexpr int Reserve = 0, Lit = 1, Unlit = 2;
// Differs from 0, the tag of dark LEDs, so that the next reading finds a change and redraws.
constexpr int ForgottenLevel = -2;
// Lies outside the 0 to 255 of a raw sensor byte, so it cannot be taken for a reading.
constexpr int NoReading = -1;
constexpr int FirstThreshold = 16;
// Added to the number of the failed check: result 1 shows message 85.
constexpr int ThresholdMessage = 84;
// The window's caption and those of its level rows.
constexpr std::uint32_t WindowCaption = 506, FirstRowCaption = 509;
constexpr int LevelVoltage = 9;
// Live controllers keep 511 samples after the log's first byte; an archive
// in the 32-bit form had room for 127.
constexpr unsigned LongLog = 511, ShortLog = 127;
// A TColor keeps red in its lowest byte and blue in the third.
constexpr TColor Red = 0x0000FF;

} // namespace

TGasLevelWindow::TGasLevelWindow(TComponent* Owner, TSterownik& Model, const TModulJezyka& Language,
    const TPictureSet& LedImages, THost Host)
    : FModel(Model)
    , FLanguage(Language)
    , FLedImages(LedImages)
    , FHost(std::move(Host))
    , FWindow(new TFrmWskaznikPoziomuGazu(Owner))
{
    FWindow->OnClose = TCloseEvent(this, &TGasLevelWindow::WindowClose);
    FWindow->TabSet1->OnChange = TClosure<void(TObject*, int, bool&)>(this, &TGasLevelWindow::TabChange);
    for (Vcl::Morvctrls::TSpinner* spinner : FWindow->Spinners)
        spinner->OnScroll = TScrollEvent(this, &TGasLevelWindow::SpinnerScroll);
    FWindow->pnlWalidacjaPoziomow->Font()->SetColor(Red);
    FWindow->pnlWalidacjaPoziomow->Font()->SetStyle(TFontStyles{ fsBold });
    FWindow->pnlWynikTestu->Font()->SetColor(Red);
    FWindow->pnlWynikTestu->Font()->SetStyle(TFontStyles{ fsBold });
    FWindow->pnlPoziomGazu->SetCaption(QStringLiteral("-"));
    ForgetLevel();
}

TGasLevelWindow::~TGasLevelWindow()
{
    // A log docked under another parent is left alone. Still under this panel, it would be
    // destroyed together with it.
    if (FrmRejestrTankowania && FrmRejestrTankowania->Parent() == FWindow->pnlRejestTankowania) {
        FrmRejestrTankowania->SetVisible(false);
        FrmRejestrTankowania->SetParent(nullptr);
    }
}

TFrmRejestrTankowania* TGasLevelWindow::Log()
{
    // Docking happens on whichever call first finds the form, so the order in which the two forms
    // are created does not matter. Callers must expect null until then.
    TFrmRejestrTankowania* log = FrmRejestrTankowania;
    if (log && log->Parent() != FWindow->pnlRejestTankowania) {
        log->SetParent(FWindow->pnlRejestTankowania);
        log->SetAlign(alClient);
        log->SetVisible(true);
    }
    return log;
}

void TGasLevelWindow::TranslateTabs()
{
    const QString texts[] = { FLanguage.GetText(QStringLiteral("9"), QStringLiteral("01500")),
        FLanguage.GetText(QStringLiteral("6"), QStringLiteral("035000")) };
    for (int tab = 0; tab < 2; ++tab)
        if (!texts[tab].isEmpty() && tab < FWindow->TabSet1->TabCount())
            FWindow->TabSet1->SetTabText(tab, texts[tab]);
}

void TGasLevelWindow::Show(int Tab)
{
    if (FModel.Calibration.Calibrating)
        return;
    // Both are read before SelectTab and ShowWindow change them; the last step of this method
    // compares against them.
    const int before = FWindow->TabSet1->TabIndex();
    const bool wasShown = FWindow->isVisible();
    RefreshRefuelLog();
    ForgetLevel();
    FWindow->pnlRejestTankowania->SetEnabled(FModel.Capabilities().SupportsRefuelLog());
    FWindow->UpdateLayout();
    ShowValidation();
    FWindow->SelectTab(Tab);
    if (FModel.Switch().HasDigitalPanel() && FHost.DigitalPanelShown)
        FHost.DigitalPanelShown();
    FModel.SetRepeatTimer(false);
    if (FHost.ShowWindow)
        FHost.ShowWindow();
    if (FHost.PollingChanged)
        FHost.PollingChanged();
    if (FHost.PanelsChanged)
        FHost.PanelsChanged();
    // Covers a window already open on the settings tab and asked for that tab again: the tab does
    // not move then, and TabChange reports the moves.
    if (wasShown && before == 1 && FWindow->TabSet1->TabIndex() == 1 && FHost.SettingsTabShown)
        FHost.SettingsTabShown();
}

bool TGasLevelWindow::SettingsShown() const
{
    return FWindow->PageShown(1);
}

bool TGasLevelWindow::SensorShown() const
{
    return FWindow->PageShown(0);
}

void TGasLevelWindow::ShowLeds(int Level)
{
    const auto show = [this](TImage* Led, int Picture) {
        // A picture that is absent leaves the LED with the one it had.
        const std::vector<std::unique_ptr<TPngImage>>& leds = FLedImages.Pictures();
        if (static_cast<std::size_t>(Picture) >= leds.size() || !leds[Picture])
            return;
        Led->Picture().Assign(*leds[Picture]);
        Led->PictureChanged();
    };
    // From the top: four LEDs lit from level 2 up, then the reserve.
    for (int row = 0; row < 4; ++row)
        show(FWindow->Leds[row], Level >= 5 - row ? Lit : Unlit);
    // The reserve lights at level 1 alone. Level 3, for example, lights rows 2 and 3 (limits 3 and
    // 2) and leaves rows 0 and 1 and the reserve dark; level 0 leaves all five dark.
    show(FWindow->Leds[4], Level == 1 ? Reserve : Unlit);
}

void TGasLevelWindow::ShowValidation()
{
    // The model's values replace whatever positions the spinners were dragged to.
    for (int i = 0; i < 4; ++i)
        FWindow->Spinners[i]->SetPosition(FModel.Settings[FirstThreshold + i]);
    // Zero means the thresholds passed; the message is then emptied.
    const int result = FModel.CheckGasLevelThresholds();
    const QString text = result != 0 ? FLanguage.GetMessageText(ThresholdMessage + result) : QString();
    if (FWindow->pnlWynikTestu->Caption() != text)
        FWindow->pnlWynikTestu->SetCaption(text);
    FWindow->ShowValidationResult(result != 0);
    if (TFrmRejestrTankowania* log = Log()) {
        std::copy_n(FModel.Settings.begin() + FirstThreshold, 4, log->LevelThresholds.begin());
        log->Invalidate();
    }
}

void TGasLevelWindow::RefreshRefuelLog()
{
    TFrmRejestrTankowania* log = Log();
    if (!log)
        return;
    const std::int32_t state = FModel.RefuelLogState();
    // States 1 and -1 count as an empty log, whatever bytes the buffer holds.
    unsigned count = state == 1 || state == -1 ? 0 : FModel.RefuelLogWideForm ? ShortLog : LongLog;
    const std::uint8_t* samples = FModel.RefuelLog.data() + 1;
    // Cuts only the zeros at the end; zeros between samples stay. The samples 5, 0, 7, 0, 0 give a
    // count of 3, and a log full of zeros gives 0.
    while (count > 0 && samples[count - 1] == 0)
        --count;
    log->SetSamples(samples, count);
}

void TGasLevelWindow::ShowReading()
{
    const TParametrBiezacy* voltage = FModel.GetLiveValue(LevelVoltage);
    if (!voltage)
        return;
    // A display level other than 0 takes precedence over the button state.
    const int level = FModel.SwitchDisplayLevel != 0 ? FModel.SwitchDisplayLevel : FModel.SwitchButtonState;
    ShowVoltage(voltage->Raw, level, voltage->ScaledValue());
}

void TGasLevelWindow::ShowRecordedReading(int Raw, int Level)
{
    // The live value lends its offset and scale only, not its own raw reading. With offset 0 and
    // scale 0.02 a recorded 100 becomes 2.00 V.
    const TParametrBiezacy* voltage = FModel.GetLiveValue(LevelVoltage);
    if (voltage)
        ShowVoltage(Raw, Level, (static_cast<double>(Raw) + voltage->Offset) * voltage->Scale);
}

void TGasLevelWindow::ShowVoltage(int Raw, int Level, double Volts)
{
    // Nothing is lost by skipping a hidden window: Show forgets the level, so the next reading
    // draws the LEDs afresh.
    if (!FWindow->isVisible())
        return;
    const QString text = QString::asprintf("%4.2f V", Volts);
    if (FWindow->pnlPoziomGazu->Caption() != text)
        FWindow->pnlPoziomGazu->SetCaption(text);
    if (FWindow->Leds[4]->Tag() != Level) {
        FWindow->Leds[4]->SetTag(Level);
        // Holds back painting until all five LEDs have their pictures, so no mixed state is seen.
        TWindowUpdateLock lock(FWindow);
        ShowLeds(Level);
    }
    TFrmRejestrTankowania* log = Log();
    if (log && log->CurrentReading != Raw) {
        log->CurrentReading = Raw;
        log->Invalidate();
    }
}

void TGasLevelWindow::ForgetLevel()
{
    FWindow->Leds[4]->SetTag(ForgottenLevel);
}

void TGasLevelWindow::ShowNoReading()
{
    FWindow->pnlPoziomGazu->SetCaption(QStringLiteral("-"));
    // Tag 0 matches the dark LEDs drawn next, so a live level other than 0 redraws them.
    FWindow->Leds[4]->SetTag(0);
    ShowLeds(0);
    TFrmRejestrTankowania* log = Log();
    if (log && log->CurrentReading != NoReading) {
        log->CurrentReading = NoReading;
        log->Invalidate();
    }
}

TWriteName TGasLevelWindow::ThresholdName(int Row) const
{
    // One arg call fills both places, so a percent sign within a caption is not taken for a
    // placeholder. Rows 0 to 3 use captions 509 to 512.
    return TWriteName(QStringLiteral("%1 %2").arg(FLanguage.GetTagCaption(WindowCaption),
        FLanguage.GetTagCaption(FirstRowCaption + static_cast<std::uint32_t>(Row))));
}

void TGasLevelWindow::SpinnerScroll(TObject* Sender, TScrollCode Code, int& Position)
{
    auto* spinner = static_cast<Vcl::Morvctrls::TSpinner*>(Sender);
    // The spinner's tag is its settings address; one outside 16 to 19 is ignored, which also keeps
    // the index into the log's four lines in range.
    const int address = static_cast<int>(spinner->Tag());
    if (address < FirstThreshold || address >= FirstThreshold + 4)
        return;
    // The drag has moved the spinner already: the setting tells what changed.
    if (Code == scEndScroll && Position != FModel.Settings[address] && FHost.WriteSetting)
        FHost.WriteSetting(address, Position, ThresholdName(address - FirstThreshold));
    // Runs for each scroll code, so the line moves during the drag, before anything is written.
    if (TFrmRejestrTankowania* log = Log()) {
        log->LevelThresholds[address - FirstThreshold] = static_cast<std::uint8_t>(Position);
        log->Invalidate();
    }
}

void TGasLevelWindow::TabChange(TObject* Sender, int NewTab, bool& AllowChange)
{
    // The window's own handler goes first; the host is told after it.
    FWindow->TabSet1Change(Sender, NewTab, AllowChange);
    if (FHost.PanelsChanged)
        FHost.PanelsChanged();
    if (NewTab == 1 && FHost.SettingsTabShown)
        FHost.SettingsTabShown();
}

void TGasLevelWindow::WindowClose(TObject*, TCloseAction&)
{
    ForgetLevel();
    if (FHost.Closed)
        FHost.Closed();
}
