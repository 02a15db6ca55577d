// The vehicle page's parts: the vehicle record's two sets of editors, bound
// once the wizard's pages exist, and the service reminder.
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TNozzleCalcLink.h"
#include "mainwindow/TServiceReminder.h"
#include "mainwindow/TSettingEditInput.h"
#include "mainwindow/TVehicleRecordEditing.h"
#include "mainwindow/TWizardPages.h"
#include "pages/wizard/TCreatorPageComponents.h"
#include "pages/wizard/TCreatorPageEngineInfo.h"
#include "pages/wizard/TCreatorPageVehicleInfo.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"

namespace {
constexpr int UnstorableText = 901;
}

// Both the controller and the language module are dereferenced here, so they must exist before
// this call, as must the four controls.
void TFrmGui::BuildServiceReminder()
{
    FServiceReminder = std::make_unique<TServiceReminder>(*FController, *FLanguageModule,
        TServiceReminder::TControls{ cbxInfoCzasDoPrzegladu, edtInfoCzasDoPrzegladu, pnlInfoCzasDoPrzegladu,
            edtInfoKMH });
    // The reminder takes part in the error lists: they are parsed again from
    // the last reply and the error views follow.
    FServiceReminder->Changed = [this] {
        FController->ParseErrorLists(FController->ErrorData.data(), FController->ErrorData.size());
        // Raised by hand, with no new reply from the controller, and only after the parse, so that
        // whatever handles the event finds the rebuilt lists.
        OnControllerEvent(ceErrorListsRead, 0, 0);
    };
}

// Needs FWizardPages with its vehicle, engine and components pages already created, since their
// edit pointers are copied into the set here. FVehicleEditors is the other set, and both are
// handed to one TVehicleRecordEditing.
void TFrmGui::BuildVehicleRecordEditing()
{
    const TWizardPages& pages = *FWizardPages;
    TVehicleEditorSet wizard;
    wizard.Make = pages.VehicleInfo->edtInfoMarka;
    wizard.Model = pages.VehicleInfo->edtInfoModel;
    wizard.Vin = pages.VehicleInfo->edtInfoVin;
    wizard.Year = pages.VehicleInfo->edtInfoRok;
    wizard.Mileage = pages.VehicleInfo->edtInfoPrzebieg;
    wizard.EngineCode = pages.EngineInfo->edtInfoKodSilnika;
    wizard.Power = pages.EngineInfo->edtInfoMocSilnika;
    wizard.Capacity = pages.EngineInfo->edtInfoPojemnosc;
    wizard.ReducerMaker = pages.Components->edtInfoReduktorProd;
    wizard.ReducerModel = pages.Components->edtInfoReduktorModel;
    FVehicleRecord = std::make_unique<TVehicleRecordEditing>(*FController, FVehicleEditors, wizard);
    // The three callbacks are assigned after construction, so nothing the constructor does can
    // reach them.
    FVehicleRecord->EnginePowerChanged = [this] {
        // The power can change while no nozzle calculator link exists; the change is then simply
        // not passed on.
        if (FNozzle)
            FNozzle->UpdateInputs(TNozzleCalcLink::EnginePower);
    };
    // Handed over as a function, so each call asks the language module again instead of keeping a
    // text fetched at start.
    FVehicleRecord->Caption = [this] {
        constexpr std::uint32_t VehicleCaption = 31;
        return FLanguageModule->GetTagCaption(VehicleCaption);
    };
    FVehicleRecord->Refused = [this] {
        Dialogs().MessageBox(this, Text(11, UnstorableText), QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
    };
}
