/*
 * Connects the wizard pages' buttons to their actions. The constructor attaches the click events;
 * an "Auto" click then takes a value from the model, decides whether it is usable and passes it to
 * Write. The model is only read here, so a setting changes solely through the WriteSetting
 * callback. The callbacks are looked up at the moment of the click, so the owner may assign them
 * after construction, and one left unassigned makes its buttons do nothing.
 */
#include "mainwindow/TWizardActions.h"

#include "controller/TSterownik.h"
#include "mainwindow/TWizardDetectedValues.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/wizard/TCreatorFinalPage.h"
#include "pages/wizard/TCreatorPageComponents.h"
#include "pages/wizard/TCreatorPageEngineConfig.h"
#include "pages/wizard/TCreatorPageEngineRPM.h"
#include "pages/wizard/TCreatorPageOutputControl.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"

namespace {

constexpr int CylindersAddress = 1, PulsesAddress = 2, ThresholdAddress = 3, InjectionModeAddress = 4,
              InjectorDriveAddress = 5, RpmSourceAddress = 243;

} // namespace

// The events hold this object and View by address, so both must remain for as long as the pages
// can fire them.
TWizardActions::TWizardActions(const TWizardPages& Pages, const TSterownik& Model, TWizardView& View) : FModel(Model)
{
    Pages.EngineRPM->Button1->OnClick = TNotifyEvent(this, &TWizardActions::ThresholdAuto);
    Pages.EngineRPM->Button2->OnClick = TNotifyEvent(this, &TWizardActions::DivisorAuto);
    Pages.EngineConfig->Button1->OnClick = TNotifyEvent(this, &TWizardActions::LogicAuto);
    Pages.EngineConfig->Button2->OnClick = TNotifyEvent(this, &TWizardActions::CylindersAuto);
    Pages.EngineConfig->Button3->OnClick = TNotifyEvent(this, &TWizardActions::InjectionTypeAuto);
    Pages.OutputControl->Button1->OnClick = TNotifyEvent(this, &TWizardActions::NozzleCalculatorClick);
    Pages.Final->Button1->OnClick = TNotifyEvent(this, &TWizardActions::FinishClick);
    for (TEdit* edit : { Pages.Components->edtInfoReduktorProd, Pages.Components->edtInfoReduktorModel })
        edit->OnEnter = TNotifyEvent(&View, &TWizardView::HideSettingHint);
}

void TWizardActions::Write(int Address, int Value) const
{
    if (WriteSetting)
        WriteSetting(Address, Value);
}

void TWizardActions::ThresholdAuto(TObject*)
{
    // The threshold only counts while the speed comes from the coil.
    if (FModel.Settings[RpmSourceAddress] == 0)
        Write(ThresholdAddress, FModel.Nastawy[ThresholdAddress].Default);
}

void TWizardActions::DivisorAuto(TObject*)
{
    // From turns a negative divisor into 0, so 0 means nothing was detected: -1 writes nothing,
    // while 2 writes 2.
    const int pulses = TWizardDetectedValues::From(FModel.Engine).Pulses;
    if (pulses != 0)
        Write(PulsesAddress, pulses);
}

void TWizardActions::LogicAuto(TObject*)
{
    // Here 0 is a real detection, so the test is against DriveUnknown, which is 2: 0 and 1 are
    // written, 2 is not.
    const int drive = TWizardDetectedValues::From(FModel.Engine).InjectorDrive;
    if (drive < TWizardDetectedValues::DriveUnknown)
        Write(InjectorDriveAddress, drive);
}

void TWizardActions::CylindersAuto(TObject*)
{
    const int cylinders = TWizardDetectedValues::From(FModel.Engine).Cylinders;
    if (cylinders != 0)
        Write(CylindersAddress, cylinders);
}

void TWizardActions::InjectionTypeAuto(TObject*)
{
    // Modes 0 to 2 are written, 0 included; 3 stands for not determined and leaves the setting
    // alone.
    const int mode = TWizardDetectedValues::From(FModel.Engine).InjectionMode;
    if (mode < TWizardDetectedValues::ModeUnknown)
        Write(InjectionModeAddress, mode);
}

void TWizardActions::NozzleCalculatorClick(TObject*)
{
    if (NozzleCalculator)
        NozzleCalculator();
}

void TWizardActions::FinishClick(TObject*)
{
    if (Finished)
        Finished();
}
