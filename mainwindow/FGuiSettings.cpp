// The main window's setting editors: creating them in their places, keeping
// them in step with the controller model, writing what the user changes,
// and opening the settings-group windows from their details buttons.
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyGridPanel.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TNozzleCalcLink.h"
#include "mainwindow/TSettingEditInput.h"
#include "mainwindow/TSettingEditorPlacements.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TWindowUpdateLock.h"

#include <algorithm>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

// TColor keeps blue in the high byte: 14483385 is 0xDCFFB9, so red 185, green 255, blue 220, a
// pale green.
constexpr TColor HighlightColour = 14483385;
constexpr double FineSensitivity = 0.1;
constexpr int MapsMustBeCollected = 48, QuickStartWarning = 43, DetectionHint = 6;
constexpr int NozzleDiameterSetting = 11;

} // namespace

// Needs BuildSettingsPages to have run, because the adaptation panel handed over at the end is
// created there. The editors come before the edit input, which is given a reference to them.
void TFrmGui::BuildSettingEditing()
{
    FSettingEditors = std::make_unique<TSettingEditors>(this, *FController, *FLanguageModule,
        TScrollEvent(this, &TFrmGui::SettingEditorScroll), TNotifyEvent(this, &TFrmGui::OnSettingDetails));
    FSettingEditInput = std::make_unique<TSettingEditInput>(*this, *FController, *FSettingEditors);
    FSettingEditors->AdaptationPanel = pnlAdaptacjaZubozenie;
}

// The editors get this handler before FSettingEditInput exists. That works because the pointer is
// looked up when the scroll happens, not when the event is bound. Value is a reference, so the
// edit input can change the position the spinner is about to take.
void TFrmGui::SettingEditorScroll(TObject* Sender, TScrollCode Code, int& Value)
{
    FSettingEditInput->SpinScroll(Sender, Code, Value);
}

// The main window owns each of these, so CreateSettingEditors can find them with FindComponent and
// fill their containers. OnSettingDetails uses the pointers without a check, so this has to run
// before a details button can be pressed.
void TFrmGui::CreateSettingsGroupWindows()
{
    FrmFiltrObrotow = new TFrmFiltrObrotow(this);
    FrmTypWtrysku = new TFrmTypWtrysku(this);
    FrmAdaptacja = new TFrmAdaptacja(this);
    FrmDzwiekPrzelaczenia = new TFrmDzwiekPrzelaczenia(this);
    FrmDzwiekPrzelaczenia->btnTestBuzzera->OnClick = TNotifyEvent(this, &TFrmGui::menuTestBeeperaClick);
    // The button shares the menu item's handler but only copies its enabled state, once, at this
    // moment.
    FrmDzwiekPrzelaczenia->btnTestBuzzera->SetEnabled(menuTestBeepera->Enabled());
    FrmOpoznieniePrzelaczenia = new TFrmOpoznieniePrzelaczenia(this);
    FrmSzybkiStart = new TFrmSzybkiStart(this);
    FrmTypSilnika = new TFrmTypSilnika(this);
    FrmPodrzewanieWtryskiwaczy = new TFrmPodrzewanieWtryskiwaczy(this);
    FrmOpcjePrzyspieszenia = new TFrmOpcjePrzyspieszenia(this);
    FrmDotryskiBenzynowe = new TFrmDotryskiBenzynowe(this);
}

TKontrolkaNastaw* TFrmGui::CreateSettingControl(int Index, bool IsList, bool ShowDetails, bool ReadOnly,
    TWinControl* Parent, int Bit, int TagBase)
{
    return FSettingEditors->Create(Index, IsList, ShowDetails, ReadOnly, Parent, Bit, TagBase);
}

// Each table entry names a window, a container in it and a setting. Entries are skipped one by
// one, so a missing window or container costs only its own editors, and EndCreating still closes
// what BeginCreating opened.
void TFrmGui::CreateSettingEditors()
{
    FSettingEditors->BeginCreating();
    for (const TSettingEditorPlacement& place : SettingEditorPlacements::Table()) {
        // Containers of windows that do not exist yet get their editors later.
        const TComponent* window = *place.Window ? FindComponent(QString::fromLatin1(place.Window)) : this;
        // A container that is missing, or is a component that cannot hold controls, gives a null
        // parent and the entry is passed over. An empty window name means the main window itself.
        auto* parent = window ? dynamic_cast<TWinControl*>(window->FindComponent(QString::fromLatin1(place.Container)))
                              : nullptr;
        if (!parent)
            continue;
        // The base is chosen so that adding the bit gives back the text's id: TextId 120 with bit
        // 3 gives 117, and 117 + 3 is 120 again. An entry with a negative bit edits no single bit
        // and gets -1.
        const int tagBase = place.Bit >= 0 ? place.TextId - place.Bit : -1;
        TKontrolkaNastaw* editor = CreateSettingControl(place.Index, place.IsList, place.Details, place.ReadOnly,
            parent, place.Bit, tagBase);
        // A share of zero or less leaves the editor's own division between caption and value.
        if (place.CaptionShare > 0)
            editor->FCaptionShare = place.CaptionShare;
        editor->OnDblClick = TNotifyEvent(this, &TFrmGui::ShowSettingHelpWindow);
        // The event is bound to the object FWizardView holds now, so the wizard view must be built
        // before the editors and must outlive them.
        editor->OnEnter = TNotifyEvent(FWizardView.get(), &TWizardView::ShowSettingHint);
        switch (place.Special) {
        case TSettingEditorPlacement::GasPressure:
            editor->FOnChange = TNotifyEvent(FSettingEditors.get(), &TSettingEditors::GasPressureChange);
            break;
        case TSettingEditorPlacement::DtcDelay:
            editor->FOnChange = TNotifyEvent(FSettingEditors.get(), &TSettingEditors::DTCDelayChange);
            break;
        case TSettingEditorPlacement::Highlighted:
            // With ParentColor on a control takes its container's colour, so that is switched off
            // before the highlight is set.
            editor->SetParentColor(false);
            editor->SetColor(HighlightColour);
            break;
        case TSettingEditorPlacement::FineDrag:
            editor->Spinner()->SetSensitivity(FineSensitivity);
            break;
        case TSettingEditorPlacement::NoCaptionMargin:
            editor->SetCaptionMargins(0, 3);
            break;
        case TSettingEditorPlacement::None:
            break;
        }
    }
    FSettingEditors->EndCreating();
}

// Brings everything that shows a setting back in step with the model: first the editors, then the
// views, limits and warnings derived from the values.
void TFrmGui::RefreshSettingControls()
{
    {
        // The inner block ends the lock right after the editors are refreshed, so the window can
        // paint again before the remaining steps run.
        TWindowUpdateLock lock(this);
        FSettingEditors->RefreshAll();
    }
    FGasInjectors->Window()->ShowInjectorPicture(FController->ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs]);
    // Setting 0 decides both which engine groups are shown and which control mode limits apply.
    const int engineType = static_cast<int>(FController->GetSettingValue(0));
    FrmTypSilnika->ShowEngineGroups(engineType);
    ApplyControlModeLimits(engineType);
    UpdateSettingWarnings();
    // No single setting changed, so -1 stands in for the address and no editor is skipped. The
    // nozzle calculator is left out of this refresh.
    RefreshDependentSettings(-1, nullptr, false);
}

// Positions are reset only for settings read while connecting, below stage 10, or from an archive.
// A later read from a connected controller leaves the sensor choice and the positions alone.
void TFrmGui::OnSettingsReadForEditors(TControllerEvent Code)
{
    if (FController->ConnectStage() < 10 || Code == ceArchiveSettings1) {
        FController->SelectGasLevelSensor(-1, TWriteName::OfModel());
        FSettingEditors->ResetPositions();
    }
}

void TFrmGui::WriteSettingValue(int Address, int Value, const TWriteName& Name)
{
    FSettingEditInput->WriteSettingValue(Address, Value, Name);
}

TWriteName TFrmGui::SettingName(int Address) const
{
    return TWriteName(FSettingEditors->Names(Address));
}

// Limits the value to one byte, so 300 is written as 255 and -5 as 0. The write comes first
// because the dependents are refreshed afterwards, with no editor skipped. The nozzle calculator
// writes through here too, so its own UpdateInputs is called before its write returns.
void TFrmGui::SetSettingClamped(int Address, int Value, const TWriteName& Name)
{
    WriteSettingValue(Address, std::clamp(Value, 0, 255), Name);
    RefreshDependentSettings(Address, nullptr, true);
}

// Skip names an editor to leave untouched, or null for none. FNozzle stays null until
// BindSideWindows has run, hence the check.
void TFrmGui::RefreshDependentSettings(int Address, TKontrolkaNastaw* Skip, bool UpdateNozzle)
{
    FSettingEditors->RefreshDependent(Address, Skip);
    if (UpdateNozzle && FNozzle)
        FNozzle->UpdateInputs(Address);
}

void TFrmGui::UpdateSettingWarnings()
{
    FSettingEditors->UpdateWarningMarks(grdpnlKonfiguracjaInstalacji, grdpnlPrzelaczenieGaz, grdpnlUstawieniaOBD);
}

void TFrmGui::ApplyControlModeLimits(int Mode)
{
    ApplyPressureControlMode(Mode);
    FSettingEditors->ApplyControlModeLimits(Mode);
}

// Cases that open a window by another route return at once; the others only choose a window and
// share the call at the end.
void TFrmGui::OnSettingDetails(TObject* Sender)
{
    auto* editor = dynamic_cast<TKontrolkaNastaw*>(Sender);
    if (!editor)
        return;
    TForm* window = nullptr;
    switch (editor->FSettingIndex) {
    case NozzleDiameterSetting:
        // The calculator ignores the sender, and nothing opens while it is not bound yet.
        MenuNozzleCalcClick(editor);
        return;
    case 0:
        // The text is fetched at each opening, so it is in the language chosen at that time.
        FrmTypSilnika->rchedtKomunikat->SetText(FLanguageModule->GetMessageText(MapsMustBeCollected));
        window = FrmTypSilnika;
        break;
    case 3:
        window = FrmFiltrObrotow;
        break;
    case 4:
        FrmTypWtrysku->Memo->SetText(FLanguageModule->GetExtraText(DetectionHint));
        window = FrmTypWtrysku;
        break;
    case 9:
        FGasInjectors->OpenWindow();
        return;
    case 34:
        window = FrmOpoznieniePrzelaczenia;
        break;
    case 37:
        window = FrmPodrzewanieWtryskiwaczy;
        break;
    case 39:
        window = FrmDzwiekPrzelaczenia;
        break;
    case 57:
        window = FrmOpcjePrzyspieszenia;
        break;
    case 177:
        FrmSzybkiStart->rchedtKomunikat->SetText(FLanguageModule->GetMessageText(QuickStartWarning));
        window = FrmSzybkiStart;
        break;
    case 184:
        window = FrmAdaptacja;
        break;
    case 192:
        window = FrmProtokolOBD;
        break;
    case 248:
        window = FrmDotryskiBenzynowe;
        break;
    // Returning here keeps a null window from reaching ShowChildWindow for a setting without
    // details.
    default:
        return;
    }
    ShowChildWindow(window, true, poOwnerFormCenter, true);
}
