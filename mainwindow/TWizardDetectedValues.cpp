/*
 * Turns the engine detector's raw results into captions and row colours beside the settings they
 * are compared with. Refresh runs the cycle: From normalises the results, Current takes a snapshot
 * of everything the marks depend on, and a difference from the snapshot in FShown decides whether
 * captions and marks are set again. Live readings skip that comparison and follow each call while
 * their page is visible. Forget empties FShown, which forces a full update at the next Refresh.
 */
#include "mainwindow/TWizardDetectedValues.h"

#include "controller/TSterownik.h"
#include "controller/engine/TEngineDetector.h"
#include "controls/TMyPanel.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TWizardPages.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/TFrmTypWtrysku.h"
#include "pages/wizard/TCreatorPageComponents.h"
#include "pages/wizard/TCreatorPageEngineConfig.h"
#include "pages/wizard/TCreatorPageEngineRPM.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCustomGridPanel.h"

#include <algorithm>

namespace {

constexpr int CylindersAddress = 1, PulsesAddress = 2, InjectionModeAddress = 4, InjectorDriveAddress = 5;
// The mode texts are keys 52 to 54 of section 10; the drive texts are the
// drive setting's options.
constexpr int ModeTextKey = 52;
constexpr int SpeedValue = 1, ReducerTemperatureValue = 5, GasTemperatureValue = 6, GasLevelVoltageValue = 9;

} // namespace

TWizardDetectedValues::TWizardDetectedValues(TFrmGui& Gui) : FGui(Gui)
{
}

// Brings each result into the range the views expect: a mode or drive outside its known values
// becomes the unknown one, and a negative count becomes 0. An injection type of -1 or 5 gives 3,
// and a cylinder count of -1 gives 0. ModeText and the tests against the unknown values rely on
// this.
TWizardDetectedValues::TDetected TWizardDetectedValues::From(const TEngineDetector& Engine)
{
    return TDetected{
        .InjectionMode = Engine.DetectedInjectionType >= 0 && Engine.DetectedInjectionType < ModeUnknown
            ? Engine.DetectedInjectionType
            : ModeUnknown,
        .SpeedSignal = Engine.SmoothedSpeed,
        .Pulses = std::max(Engine.DetectedRpmDivisor, 0),
        .Cylinders = std::max(Engine.DetectedCylinders, 0),
        .InjectorDrive = Engine.DetectedInjectorLogic >= 0 && Engine.DetectedInjectorLogic < DriveUnknown
            ? Engine.DetectedInjectorLogic
            : DriveUnknown,
    };
}

// The speed signal is left out on purpose: it can differ at every frame and would have the marks
// set again each time, while no mark depends on it.
bool TWizardDetectedValues::TShown::operator==(const TShown& Other) const
{
    const auto& a = Detected;
    const auto& b = Other.Detected;
    return a.InjectionMode == b.InjectionMode && a.Pulses == b.Pulses && a.Cylinders == b.Cylinders
        && a.InjectorDrive == b.InjectorDrive && Compared == Other.Compared && Language == Other.Language
        && Views == Other.Views;
}

TWizardDetectedValues::TShown TWizardDetectedValues::Current(const TDetected& Detected) const
{
    const TSterownik& model = *FGui.Controller();
    const TWizardPages& pages = FGui.WizardPages();
    // The two windows may not exist yet, which counts as not visible; the wizard's pages must
    // exist. The components page is absent, as it is filled at every refresh and needs no
    // comparison.
    const bool views[] = { FGui.FrmTypWtrysku != nullptr && FGui.FrmTypWtrysku->isVisible(),
        FGui.FrmKalibracjaStart != nullptr && FGui.FrmKalibracjaStart->isVisible(), pages.EngineRPM->isVisible(),
        pages.EngineConfig->isVisible() };
    unsigned shown = 0;
    // One bit per view in the order above: with only the engine-speed and configuration pages
    // visible the result is 4 + 8 = 12. A view that appears changes the mask and so gets filled.
    for (std::size_t view = 0; view < std::size(views); ++view)
        shown |= views[view] ? 1u << view : 0u;
    return TShown{ .Detected = Detected,
        .Compared
        = { model.Settings[CylindersAddress], model.Settings[PulsesAddress], model.Settings[InjectionModeAddress],
            model.Settings[InjectorDriveAddress], model.ReferenceSettings[CylindersAddress] },
        .Language = FGui.LanguageModule()->CurrentLanguage(),
        .Views = shown };
}

void TWizardDetectedValues::Refresh()
{
    const TDetected detected = From(FGui.Controller()->Engine);
    // Logged before any visibility test, so the loss of the signal is recorded even when no view
    // is open.
    LogSpeedSignal(detected.SpeedSignal != 0);
    const TShown now = Current(detected);
    const bool marks = !FShown || !(*FShown == now);
    FShown = now;
    const TWizardPages& pages = FGui.WizardPages();
    if (pages.EngineRPM->isVisible())
        RefreshEngineRpm(detected, marks);
    if (pages.Components->isVisible())
        RefreshComponents();
    if (!marks)
        return;
    const QString mode = ModeText(detected.InjectionMode);
    if (FGui.FrmTypWtrysku != nullptr && FGui.FrmTypWtrysku->isVisible())
        FGui.FrmTypWtrysku->pnlWykrytyTypWtrysku->SetCaption(mode);
    if (FGui.FrmKalibracjaStart != nullptr && FGui.FrmKalibracjaStart->isVisible())
        FGui.FrmKalibracjaStart->pnlTypWtryskuWykryty->SetCaption(mode);
    if (pages.EngineConfig->isVisible())
        RefreshEngineConfig(detected);
}

void TWizardDetectedValues::ShowNothingDetected()
{
    // The captions set below no longer match the last snapshot, so it is dropped; otherwise an
    // unchanged detection would leave the dashes standing at the next refresh.
    Forget();
    const QString none = QStringLiteral("-");
    const TWizardPages& pages = FGui.WizardPages();
    TCreatorPageEngineRPM& rpm = *pages.EngineRPM;
    // Hidden pages are set as well, since nothing fills them when they are opened while no frames
    // arrive.
    for (TControl* value : { rpm.MyPanel2, rpm.MyPanel6, rpm.MyPanel7 })
        value->SetCaption(none);
    Mark(rpm.GridPanel4, false, false);
    TCreatorPageComponents& components = *pages.Components;
    for (TControl* value : { components.MyPanel1, components.MyPanel2, components.MyPanel3 })
        value->SetCaption(none);
    components.SetLevelIndicator(0);
    TCreatorPageEngineConfig& config = *pages.EngineConfig;
    for (TControl* value : { config.MyPanel2, config.MyPanel4, config.MyPanel6 })
        value->SetCaption(none);
    for (TControl* row : { config.GridPanel2, config.GridPanel4, config.GridPanel6 })
        Mark(row, false, false);
    if (FGui.FrmTypWtrysku != nullptr)
        FGui.FrmTypWtrysku->pnlWykrytyTypWtrysku->SetCaption(none);
    if (FGui.FrmKalibracjaStart != nullptr)
        FGui.FrmKalibracjaStart->pnlTypWtryskuWykryty->SetCaption(none);
}

QString TWizardDetectedValues::ModeText(int Mode) const
{
    // The mode is an offset from the first text's key: mode 2 takes key 54, and mode 3 gives the
    // dash.
    return Mode < ModeUnknown ? FGui.LanguageModule()->GetTagText(LanguageKeys::PackTag(10, ModeTextKey + Mode, 3))
                              : QStringLiteral("-");
}

void TWizardDetectedValues::LogSpeedSignal(bool Present)
{
    // Only a change is logged. The initial -1 equals neither state, so the first frame logs an
    // entry either way.
    if (FSpeedSignalState == static_cast<int>(Present))
        return;
    FSpeedSignalState = Present;
    FGui.OperatingLog().Add(Present ? SignalBack : SignalLost);
}

void TWizardDetectedValues::RefreshEngineRpm(const TDetected& Detected, bool Marks)
{
    const TSterownik& model = *FGui.Controller();
    TCreatorPageEngineRPM& page = *FGui.WizardPages().EngineRPM;
    const int setting = model.Settings[PulsesAddress];
    double expected = ExpectedSpeed;
    // Scales the speed by the configured over the detected pulses: 900 with setting 2 and 1
    // detected gives 1800. Setting 1 with 2 detected turns 1000 into 500, which is below 540 and
    // so falls back to 800, as does a missing signal. The test for 0 also prevents a division by
    // zero.
    if (Detected.Pulses != 0) {
        expected = setting * Detected.SpeedSignal / Detected.Pulses;
        if (expected < LowestExpectedSpeed)
            expected = ExpectedSpeed;
    }
    if (Marks && Detected.Pulses == 0) {
        page.MyPanel2->SetCaption(QStringLiteral("-"));
        page.GridPanel4->SetColor(NotDetected);
    } else if (Marks) {
        page.MyPanel2->SetCaption(QString::number(Detected.Pulses));
        Mark(page.GridPanel4, true, setting == Detected.Pulses);
    }
    page.MyPanel6->SetCaption(SysUtils::FormatFloat(QStringLiteral(",0"), model.GetLiveValueScaled(SpeedValue)));
    page.MyPanel7->SetCaption(SysUtils::FormatFloat(QStringLiteral(",0"), expected));
}

void TWizardDetectedValues::RefreshComponents()
{
    const TSterownik& model = *FGui.Controller();
    const TLiveValueTexts& texts = FGui.LiveViews().Texts();
    TCreatorPageComponents& page = *FGui.WizardPages().Components;
    page.MyPanel1->SetCaption(texts.Format(ReducerTemperatureValue, true));
    page.MyPanel2->SetCaption(texts.Format(GasTemperatureValue, true));
    page.MyPanel3->SetCaption(QString::asprintf("%4.2f V", model.GetLiveValueScaled(GasLevelVoltageValue)));
    // The display level takes precedence; at 0 the button state is shown instead.
    page.SetLevelIndicator(model.SwitchDisplayLevel != 0 ? model.SwitchDisplayLevel : model.SwitchButtonState);
}

void TWizardDetectedValues::RefreshEngineConfig(const TDetected& Detected)
{
    const TSterownik& model = *FGui.Controller();
    TCreatorPageEngineConfig& page = *FGui.WizardPages().EngineConfig;
    if (Detected.InjectorDrive < DriveUnknown) {
        page.MyPanel2->SetCaption(FGui.LanguageModule()->GetSettingOptionText(InjectorDriveAddress,
            static_cast<unsigned>(Detected.InjectorDrive)));
        Mark(page.GridPanel2, true, model.Settings[InjectorDriveAddress] == Detected.InjectorDrive);
    } else {
        page.MyPanel2->SetCaption(QStringLiteral("-"));
        Mark(page.GridPanel2, false, false);
    }
    page.MyPanel4->SetCaption(QString::number(Detected.Cylinders));
    // A count that differs from the setting is marked as differing, even when it is 0. One that
    // agrees is still coloured as undetected unless it also equals the reference: setting 4,
    // detected 4 and reference 6 gives that colour, while reference 4 gives the parent's.
    if (model.Settings[CylindersAddress] != Detected.Cylinders)
        page.GridPanel4->SetColor(Differs);
    else
        Mark(page.GridPanel4, Detected.Cylinders == model.ReferenceSettings[CylindersAddress], true);
    page.MyPanel6->SetCaption(ModeText(Detected.InjectionMode));
    Mark(page.GridPanel6, Detected.InjectionMode < ModeUnknown,
        model.Settings[InjectionModeAddress] == Detected.InjectionMode);
}

// Agrees counts only for a detected value. An agreeing row copies its parent's present colour,
// which removes an earlier mark; a row without a parent keeps the colour it has.
void TWizardDetectedValues::Mark(TControl* Row, bool Detected, bool Agrees)
{
    if (!Detected)
        Row->SetColor(NotDetected);
    else if (!Agrees)
        Row->SetColor(Differs);
    else if (Row->Parent() != nullptr)
        Row->SetColor(Row->Parent()->Color());
}
