// The main window's live views: the side panel's values, the gauge windows,
// the oscilloscopes and their own window, the map chart with its colours
// and the idle-speed slider, and what the controller's events change in
// them.
#include "controller/TSterownik.h"
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TScope.h"
#include "controls/TSuwak.h"
#include "controls/TWykres3D.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/THotKeys.h"
#include "mainwindow/TInjectionBlockLayout.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TObdHandling.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TReadingsPanel.h"
#include "mainwindow/TScopeCursorReadout.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeTraces.h"
#include "mainwindow/TServiceWindow.h"
#include "mainwindow/TSettingEditInput.h"
#include "mainwindow/TSupportReport.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "mainwindow/TWizardDetectedValues.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/TFrmNastawaPomoc.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmPGKomunikaty.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "pages/TFrmWartosciOBD.h"
#include "pages/TFrmWgrywanieUstawienPostep.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "pages/TFrmWysylanieZgloszenia.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TMainMenu.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/TWindowUpdateLock.h"
#include "platform/vcl/VirtualKeys.h"

#include <algorithm>

namespace {

const QString MessageCaption = QStringLiteral("PELM VUSK");
// OnIdleRpmSlider writes to this address, and OnSettingsReadForLiveViews reads the same one into
// the slider's Tag, so the base and the written value belong to one setting.
constexpr int IdleRpmAddress = 55;
constexpr int EngineSpeedValue = 1;
constexpr int ControlAlgorithmAddress = 63;
// The corrections a calibration would overwrite, with the text naming each.
struct TCorrectionGroup {
    // Several bits may share one text: the first group has 4 | 8, so either bit, or both together,
    // gives a single line in the question.
    int Bits;
    int Text;
};
// The order here is the order of the lines in the question that ConfirmCalibrationStart asks; it
// does not follow the bit values.
constexpr TCorrectionGroup CorrectionGroups[] = { { 4 | 8, 72 }, { 128, 68 }, { 16, 71 }, { 32, 69 }, { 64, 70 } };
// The union of the bits in CorrectionGroups: 4 + 8 + 16 + 32 + 64 + 128 = 252. Change the two
// together: a bit that is only in the mask would raise the question without a line that names its
// correction.
constexpr int CorrectionMask = 252;
constexpr int CalibrationStarted = 10;

// The width of 200 and the Height are only starting sizes. Both callers pass alClient, so the
// panel then takes the room its parent has. The owner and the parent are separate arguments
// because the window owns the panel while a tab sheet or another panel shows it.
TPanel* HostPanel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align, int Height)
{
    auto* panel = new TPanel(Owner);
    panel->SetName(QString::fromLatin1(Name));
    panel->SetParent(Parent);
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    panel->SetBounds(0, 0, 200, Height);
    panel->SetAlign(Align);
    return panel;
}

} // namespace

// Makes the view objects and ties them to the window through callbacks. The callbacks look up the
// window's members when they run, not when they are set, so they may name parts that are made
// later. CreateLiveViewParts fills the views afterwards and relies on the objects made here.
void TFrmGui::BuildLiveViews()
{
    // Both host panels have to exist before FLiveViews is made, because their pointers go into its
    // THosts.
    pnlOscyloskop = HostPanel(this, tbsOscyloskop, "pnlOscyloskop", alClient, 0);
    pnlKalibracja = HostPanel(this, Panel47, "pnlKalibracja", alClient, 220);
    FLiveViews = std::make_unique<TLiveViews>(*FController, *FLanguageModule, this,
        TLiveViews::THosts{ pnlOscyloskop, pnlKalibracja, sboxParametryBiezace, pnlCzasWtrysku, btnPokazWtr,
            btnSchowajWtr, pnlGlowny, pnlCzasWtryskuNaglowek });
    ScopeDuration = [this] { return static_cast<double>(FLiveViews->Scopes().Main()->GetDuration()); };
    FrmOscyloskop = new TFrmOscyloskop(this);
    FrmOscyloskop->OnClose = TCloseEvent(this, &TFrmGui::FrmOscyloskopClose);
    FrmUstawieniaWykresu = new TFrmUstawieniaWykresu(this);
    // The chosen mode is kept in FWindowState, from which CreateLiveViewParts takes it for the
    // layout of the block.
    FLiveViews->InjectionBlock().ModeChanged = [this](int Mode) {
        FWindowState.SidePanelSizeMode = Mode;
        RequestLayout();
    };
    TLiveValuePanels& panels = FLiveViews->Panels();
    panels.NameDoubleClicked = [this](int Id) { FLiveViews->Gauges().Toggle(Id); };
    // Tells the views outside FLiveViews to drop their readings. It must not run before FScopePage
    // is made at the end of this method and FWizardDetected is made in DoCreate, since it uses
    // both without a check.
    FLiveViews->ValuesLost = [this] {
        FScopePage->Readout().SetLinePause(true);
        FObdPage->RefreshValuesWindow();
        FWizardDetected->ShowNothingDetected();
        FSwitchPanelViews->GasLevel().ShowNoReading();
        FrmKalibracjaStart->ShowEngineSpeed();
        FServiceWindow->ShowNoReadouts();
    };
    TReadingsPanel& readings = FLiveViews->Readings();
    readings.PetrolShown = [this](int Cylinder) {
        const auto& rows = FGasInjectors->InjectionTimePanels();
        // The size is compared first so that the index stays in range: with four rows, cylinder 4
        // answers false and no row is touched. Cylinders count from 0 and must not be negative.
        // isHidden looks at the widget's own state, so the answer does not depend on whether the
        // page around it is on screen, as it would with isVisible.
        return Cylinder < static_cast<int>(rows.size()) && !rows[Cylinder]->isHidden()
            && !rows[Cylinder]->Bar1()->isHidden();
    };
    readings.CylinderFlagToggled = [this](int Cylinder) { FGasInjectors->ToggleCylinderFlag(Cylinder); };
    readings.InjectorSwitched = [this](int Cylinder, bool On) {
        // A click during a firmware session, while connecting or during a calibration is dropped
        // without a message.
        if (!FFirmwareMode && !FConnectingMode && !FController->Calibration.Calibrating)
            FController->InjectorTest(Cylinder, On);
    };
    TGaugeWindows& gauges = FLiveViews->Gauges();
    gauges.BindMenu(menuWskazniki);
    // Keys pressed in a gauge window go to the main window's handlers, so the view menu's function
    // keys work there too.
    gauges.OnKeyDown = TKeyEvent(this, &TFrmGui::HotKeyDown);
    gauges.OnKeyUp = TKeyEvent(this, &TFrmGui::HotKeyUp);

    // The map chart reaches the window only through these callbacks. They are moved into it below,
    // so host must not be used after that.
    TMapChart::THost host;
    host.Connecting = [this] { return FConnectingMode; };
    host.RequireOnline = [this] { return RequireControllerOnline(); };
    host.DeleteWithoutAsking = [this] { return FProgramOptions.ClearMapsWithoutAsking; };
    // Key is a text number in group 11. Any answer other than OK, closing the box included, counts
    // as a refusal.
    host.Confirm = [this](int Key, unsigned Icon) {
        return Dialogs().MessageBox(this, Text(11, Key), MessageCaption, MB_OKCANCEL | Icon) == IDOK;
    };
    host.Warn = [this](int Key) { Dialogs().MessageBox(this, Text(11, Key), MessageCaption, MB_OK | MB_ICONWARNING); };
    host.ChangeAlgorithm = [this](int Algorithm) {
        if (!SettingEditInput().ConfirmAlgorithmChange())
            return;
        SetSettingClamped(ControlAlgorithmAddress, Algorithm, SettingName(ControlAlgorithmAddress));
        // The tab follows the value read back from the settings, not the one asked for: 0 hides it
        // and any other value shows it.
        tbsCzasy->SetTabVisible(FController->Settings[ControlAlgorithmAddress] != 0);
    };
    host.StartCalibration = [this](TObject* Sender) { btnStartKalibracjaClick(Sender); };
    host.ShowAdaptation = [this] { ShowChildWindow(FrmAdaptacja, true, poOwnerFormCenter, true); };
    host.Caption = [this](std::uint32_t Caption) { return FLanguageModule->GetTagCaption(Caption); };
    host.MultiplierName = [this] { return FLanguageModule->GetText(QStringLiteral("19"), QStringLiteral("6")); };
    FMapChart = std::make_unique<TMapChart>(this, *FController, pgctrlMapyZakladki, tbsMapaKorekty, menuWidok,
        std::move(host));
    // From here on the model calls into the chart, so this has to follow the making of FMapChart,
    // and the chart must be there for as long as such calls can come.
    FController->Maps().OnExpandCorrectionCurve
        = TClosure<void(int, const std::uint8_t*)>(FMapChart->Chart(), &TWykres3D::ExpandCorrectionCurve);

    Suwak = new TSuwak(this);
    Suwak->SetName(QStringLiteral("Suwak"));
    Suwak->SetParent(pnlKalibracja);
    Suwak->SetBounds(0, 0, 80, pnlKalibracja->Height());
    Suwak->SetAlign(alRight);
    // The slider starts hidden, and ConfirmCalibrationStart hides it again at the start of a
    // calibration.
    Suwak->SetVisible(false);
    Suwak->FOnChange = TNotifyEvent(this, &TFrmGui::OnIdleRpmSlider);
    FrmKalibracjaStart->SetStartHandler(TNotifyEvent(this, &TFrmGui::ConfirmCalibrationStart));
    // The text is formatted anew at each call, so the dialog gets the current reading and not the
    // one from the time of the set-up.
    FrmKalibracjaStart->EngineSpeedText = [this] { return FLiveViews->Texts().Format(EngineSpeedValue, false); };
    // The two callbacks below use FScopePage, so it is made before they are set.
    FScopePage = std::make_unique<TScopePage>(*this);
    readings.TraceSettingsClicked = [this](int Id) { FScopePage->Traces().Toggle(Id); };
    FLiveViews->PidsShown = [this] { FScopePage->Traces().UpdateBars(); };
}

// DoCreate calls this after loading the language, because the chart takes its texts from the
// language module here.
void TFrmGui::CreateLiveViewParts()
{
    FLiveViews->Scopes().CreateChannels();
    FLiveViews->Scopes().RestartCalibration();
    // Value ids start at 1, which is also EngineSpeedValue.
    for (int id = 1; id <= 12; ++id)
        FLiveViews->Panels().Create(id);
    FLiveViews->InjectionBlock().Layout(FWindowState.SidePanelSizeMode);
    FMapChart->Chart()->LoadTexts(*FLanguageModule);
    FMapChart->ApplyColours(FWindowState);
    // Called by hand so that the chart matches the tab already selected, with no click from the
    // user.
    FMapChart->TabChanged(pgctrlMapyZakladki);
}

// Brings the oscilloscope back to its page when its own window closes. CloseChildWindows closes
// that window as well, so the same path runs for the close-all command and at the program's end.
// The close action is left as it came.
void TFrmGui::FrmOscyloskopClose(TObject*, TCloseAction&)
{
    // The tab is made visible first so that ActivatePage below has a page to go to.
    FPageViews->SetPageTabVisible(tbsOscyloskop, true);
    // The window is on its way out: the page, not the window, shows the
    // oscilloscope from here on.
    FrmOscyloskop->hide();
    ActivatePage(tbsOscyloskop);
    FScopePage->Dock(tbsOscyloskop);
}

void TFrmGui::RefreshLiveValueNames()
{
    FLiveViews->RefreshNames(*FLanguageModule);
    // The panels took the live values: while the user browses a recording
    // they read the cursor's record again, in the new units and names.
    FScopePage->Readout().Reapply();
}

void TFrmGui::RefreshLiveValues()
{
    FLiveViews->RefreshValues();
    // While the user browses a recording the panels read the cursor's record.
    FScopePage->Readout().Reapply();
}

void TFrmGui::OnSettingsReadForLiveViews(TControllerEvent Code)
{
    TSterownik& model = *FController;
    {
        // The lock lasts for this block only, so the side panel is redrawn once after the changes
        // and not after each of them. The gauges are enabled after it is released.
        TWindowUpdateLock lock(sboxParametryBiezace);
        // The Tag holds the setting as the controller or archive gave it; OnIdleRpmSlider adds the
        // slider's position to it.
        Suwak->SetTag(model.Settings[IdleRpmAddress]);
        if (Code == ceArchiveSettings1) {
            FLiveViews->Scopes().RestartCalibration();
            RequestLayout();
        }
        FLiveViews->Gauges().ScaleLimit = 10.0;
        FLiveViews->Panels().Stack();
        FLiveViews->Gauges().BuildMenu(FLiveViews->ShownPids());
        FMapChart->Chart()->SetMapTablesEnabled(model.Capabilities().HasSecondBank());
        FMapChart->Chart()->SetOfflineMode(model.ArchiveMode());
        FLiveViews->Panels().UpdateVisibility();
        FLiveViews->InjectionBlock().Refresh();
    }
    FLiveViews->Gauges().SetEnabled(true);
}

void TFrmGui::OnWlaczWylaczCisnienieABS(TObject* Sender)
{
    TLiveValueTexts& texts = FLiveViews->Texts();
    // A check box gives the state to set, while any other sender flips the present one. Setting it
    // makes a repeated event from the box harmless, where a flip would put the box and the views
    // out of step.
    if (auto* box = dynamic_cast<TCheckBox*>(Sender))
        texts.SetAbsolutePressure(box->Checked());
    else
        texts.SetAbsolutePressure(!texts.AbsolutePressure());
    // The live texts hold the state, and the other views are told from there. The names and units
    // are refreshed before the values.
    FServiceWindow->ShowAbsolutePressure(texts.AbsolutePressure());
    FLiveViews->Scopes().Main()->SetSumChannels(texts.AbsolutePressure());
    RefreshLiveValueNames();
    RefreshLiveValues();
}

namespace {

// The key code of a menu short cut on a function key without modifiers, the
// only kind the view menu carries; 0 for any other.
std::uint16_t FunctionKeyOf(TShortCut ShortCut)
{
    // A modifier adds high bits to the code, so Ctrl+F5 lies above Qt::Key_F12 and gives 0 like
    // any other key outside the range.
    if (ShortCut < Qt::Key_F1 || ShortCut > Qt::Key_F12)
        return 0;
    // Both sets of codes run without gaps from F1 to F12: for F5 the distance is 4, and VK_F1 + 4
    // is VK_F5.
    return static_cast<std::uint16_t>(VK_F1 + (ShortCut - Qt::Key_F1));
}

} // namespace

void TFrmGui::HotKeyDown(TObject*, std::uint16_t& Key, TShiftState Shift)
{
    // The window's own handling comes first and may set Key to 0, in which case no menu item is
    // tried.
    KeyDown(Key, Shift);
    // Menu short cuts belong to the main window; a gauge window passes its
    // keys on to reach them as well.
    for (TMenuItem* menu : { menuWidok }) {
        // Only the items directly in the view menu are compared; those in its submenus are not.
        for (int i = 0; i < menu->Count(); ++i) {
            TMenuItem* item = menu->Items(i);
            // Key is tested against 0 because FunctionKeyOf gives 0 for a short cut it does not
            // know, and the two zeros would otherwise match.
            if (Key != 0 && item->ShortCut() != 0 && item->Enabled() && FunctionKeyOf(item->ShortCut()) == Key
                && Shift.Empty()) {
                item->Click();
                // Clearing the key marks it as used: the loop clicks no second item, and the
                // caller sees through the reference that nothing is left to handle.
                Key = 0;
            }
        }
    }
}

void TFrmGui::HotKeyUp(TObject*, std::uint16_t& Key, TShiftState Shift)
{
    KeyUp(Key, Shift);
}

// Without an options store an empty key is passed on. DoDestroy calls this with both flags set, as
// its first step, while the store still exists; the close-all command passes neither.
void TFrmGui::SaveGaugeWindows(bool Release, bool Keep)
{
    FLiveViews->Gauges().Save(Release, Keep, FProgramOptions.RememberGauges, FOptions ? FOptions->RootKey() : TRegKey(),
        OptionsKey);
}

// This also runs at the end of a start-up that failed, when some parts were never made, so each
// owner is checked before it is asked for its window.
void TFrmGui::CloseChildWindows()
{
    TForm* const injectors = FGasInjectors ? FGasInjectors->Window() : nullptr;
    TForm* const gasLevel = FSwitchPanelViews ? FSwitchPanelViews->GasLevel().Window() : nullptr;
    TForm* const changes = FChangeHistory ? FChangeHistory->Window() : nullptr;
    TForm* const report = FSupportReport ? &FSupportReport->Form() : nullptr;
    TForm* const log = FOperatingLog ? FOperatingLog->Window() : nullptr;
    // The pointers are collected before the first form closes, so closing one form must not delete
    // another in the list. An entry may be null.
    TForm* const forms[] = { FrmFiltrObrotow, FrmTypWtrysku, injectors, gasLevel, FrmDzwiekPrzelaczenia,
        FrmOpoznieniePrzelaczenia, FrmSzybkiStart, FrmAdaptacja, changes, FHistoryWindow, FrmKalibracjaStart,
        FrmTypSilnika, FrmOscyloskop, FrmUstawieniaWykresu, FrmNastawaPomoc, report, FrmPodrzewanieWtryskiwaczy, log,
        FrmOpcjePrzyspieszenia, FrmWgrywanieUstawienPostep, FrmProtokolOBD, FrmWartosciOBD, FrmDotryskiBenzynowe };
    for (TForm* form : forms)
        if (form && form->isVisible())
            form->Close();
    // With its handler present the OBD work is ended through it; otherwise only the timer is left
    // to switch off.
    if (FObdHandling)
        FObdHandling->Stop();
    else
        tmrObslugaOBD->SetEnabled(false);
}

void TFrmGui::Zamknijwszystkieotwarteokna1Click(TObject*)
{
    CloseChildWindows();
    SaveGaugeWindows(false, false);
}

void TFrmGui::OnIdleRpmSlider(TObject*)
{
    // The position is an offset from the value last read, not the value itself. With a Tag of 90
    // and a position of 15 the result is 105; with 195 and 10 the sum of 205 is held at 200. The
    // Tag is not changed here, so a further move counts from the same base.
    const int value = std::clamp(Suwak->Position() + static_cast<int>(Suwak->Tag()), 70, 200);
    constexpr std::uint32_t IdleCalibrationCaption = 82;
    WriteSettingValue(IdleRpmAddress, value, TWriteName(FLanguageModule->GetTagCaption(IdleCalibrationCaption)));
}

void TFrmGui::ChooseChartColour(TObject* Sender)
{
    // The sender must be a menu item, since the cast does not check it.
    auto* item = static_cast<TMenuItem*>(Sender);
    TWykres3D* chart = FMapChart->Chart();
    struct TChoice {
        TColor* Colour;
        // Null where the chart has no setter to call; the colour is then only stored in the window
        // state.
        void (TWykres3D::*Set)(TColor);
    };
    // The menu item's name picks the entry, and at() throws for a name not listed. An item that is
    // renamed, or newly tied to this handler, needs its entry here.
    const std::map<QString, TChoice> choices{
        { QStringLiteral("menuWykresBenzyna"), { &FWindowState.PetrolColour, &TWykres3D::SetPetrolColor } },
        { QStringLiteral("menuWykresGaz"), { &FWindowState.GasColour, &TWykres3D::SetGasColor } },
        { QStringLiteral("menuWykresRoznicaGaz"), { &FWindowState.DifferenceColour, &TWykres3D::SetDifferenceColor } },
        { QStringLiteral("menuKursor"), { &FWindowState.CursorColour, &TWykres3D::SetCursorColor } },
        { QStringLiteral("Zaznaczeniekorektaobroty1"), { &FWindowState.SelectionColour, nullptr } },
    };
    const TChoice& choice = choices.at(item->Name());
    // The map page comes forward so that the user sees the chart being coloured, but not during a
    // firmware session or while connecting. A cancelled dialog does not switch back.
    if (!FFirmwareMode && !FConnectingMode)
        ActivatePage(tbsMapa);
    // Static, so each call in one run of the program hands the same sixteen entries to the dialog.
    static std::array<std::uint32_t, 16> custom{};
    const std::optional<std::uint32_t> colour = Dialogs().ChooseColour(this, *choice.Colour, custom);
    if (!colour)
        return;
    *choice.Colour = static_cast<TColor>(*colour);
    if (choice.Set)
        (chart->*choice.Set)(*choice.Colour);
    chart->Invalidate();
}

void TFrmGui::ConfirmCalibrationStart(TObject*)
{
    // The dialog is passed along because it is the window in front at this point.
    if (!RequireControllerOnline(FrmKalibracjaStart))
        return;
    // The result has a bit for each correction curve that holds data. With 20, that is 4 + 16, the
    // question lists text 72 and then text 71; with 0 nothing would be lost and no question comes.
    const int flags = FMapChart->Chart()->CurvesWithData(CorrectionMask);
    if (flags != 0) {
        QString lines;
        for (const TCorrectionGroup& group : CorrectionGroups)
            if (flags & group.Bits)
                lines += QStringLiteral(" - %1\n").arg(Text(10, group.Text));
        // All three texts go in with one arg call, so a percent sign followed by a digit inside a
        // translated text is not taken for a placeholder.
        const QString text = QStringLiteral("%1:\n\n%2\n%3").arg(Text(10, 73), lines, Text(10, 74));
        // A refusal leaves the start dialog open with its choices, and nothing has been started or
        // changed yet.
        if (Dialogs().MessageBox(FrmKalibracjaStart, text, MessageCaption, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return;
    }
    ShowCalibrationPage();
    // The four choices are read from the dialog before it is closed below.
    FController->StartCalibration(FrmKalibracjaStart->chbxSprawdzenieNastaw->Checked(),
        FrmKalibracjaStart->chbxTestPodlaczenia->Checked(), FrmKalibracjaStart->chbxBezKontroliCisnienia->Checked(),
        FrmKalibracjaStart->chbxWszystkieWtryskiwaczeJednoczesnie->Checked());
    Suwak->SetVisible(false);
    FrmKalibracjaStart->Close();
    SetCalibrationRunning(true, false);
    FOperatingLog->Add(CalibrationStarted);
}
