/*
 * Keeps one vehicle record in step with two sets of editors. A user's change arrives through an
 * event attached in Bind, SourceOf tells which set it came from, and Save then reads that whole
 * set into the model's record, checks the texts, fills the other set and writes the record out.
 * Fill and SpinnerScroll share FScrollEnd, so that a scroll ending where it began saves nothing.
 * The constructor fills only the make lists; the editors carry the record once Show has run, and
 * the model lists once they are refreshed.
 */
#include "mainwindow/TVehicleRecordEditing.h"

#include "controller/TSterownik.h"
#include "controls/TSpinner.h"
#include "foundation/VehicleLists.h"
#include "platform/vcl/TComboBoxEx.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/VirtualKeys.h"

#include <QLineEdit>

using Vcl::Morvctrls::TSpinner;

// The editors' pointers are used unchecked, so all of them must exist beforehand. The events point
// back at this object, which must stay in place for as long as they can fire.
TVehicleRecordEditing::TVehicleRecordEditing(TSterownik& Model, const TVehicleEditorSet& Main,
    const TVehicleEditorSet& Wizard)
    : FModel(Model)
    , FMain(Main)
    , FWizard(Wizard)
{
    const std::vector<VehicleLists::TItem> makes = VehicleLists::Brands();
    for (const TVehicleEditorSet* set : { &FMain, &FWizard }) {
        for (const VehicleLists::TItem& make : makes)
            set->Make->AddItem(make.Text, make.Object);
        Bind(*set);
    }
}

void TVehicleRecordEditing::Bind(const TVehicleEditorSet& Set)
{
    for (TComboBoxEx* names : { Set.Make, Set.Model }) {
        names->OnSelect = TNotifyEvent(this, &TVehicleRecordEditing::Select);
        names->OnEndEdit = TNotifyEvent(this, &TVehicleRecordEditing::EndEdit);
    }
    for (TEdit* edit : { Set.Vin, Set.EngineCode, Set.ReducerMaker, Set.ReducerModel }) {
        edit->OnExit = TNotifyEvent(this, &TVehicleRecordEditing::EndEdit);
        edit->OnKeyDown = TKeyEvent(this, &TVehicleRecordEditing::KeyDown);
    }
    for (TSpinner* spinner : { Set.Power, Set.Capacity, Set.Year, Set.Mileage })
        spinner->OnScroll = TScrollEvent(this, &TVehicleRecordEditing::SpinnerScroll);
}

// An editor not found in the main set counts as the wizard's, so the answer means something only
// for editors of the two sets.
int TVehicleRecordEditing::SourceOf(TObject* Sender) const
{
    const TVehicleEditorSet& m = FMain;
    for (const TObject* editor : std::initializer_list<const TObject*>{ m.Make, m.Model, m.Vin, m.EngineCode, m.Power,
             m.Capacity, m.Year, m.Mileage, m.ReducerMaker, m.ReducerModel })
        if (editor == Sender)
            return MainPage;
    return Wizard;
}

void TVehicleRecordEditing::Collect(int Source)
{
    // Both names no single set to read, so nothing is collected and the record keeps its values.
    if (Source != MainPage && Source != Wizard)
        return;
    const TVehicleEditorSet& set = Source == MainPage ? FMain : FWizard;
    // Copied whole, so that any field not set below keeps its value when the record is put back.
    TInformacjeSamochod record = FModel.Vehicle().GetVehicleInfo();
    record.Make = set.Make->Text();
    record.Model = set.Model->Text();
    record.Vin = set.Vin->Text();
    record.EngineCode = set.EngineCode->Text();
    record.EnginePower = set.Power->Position();
    record.Displacement = set.Capacity->Position();
    record.Year = set.Year->Position();
    record.Mileage = set.Mileage->Position();
    record.ReducerMaker = set.ReducerMaker->Text();
    record.ReducerModel = set.ReducerModel->Text();
    FModel.Vehicle().VehicleInfo = record;
}

void TVehicleRecordEditing::Fill(const TVehicleEditorSet& Set)
{
    const TInformacjeSamochod& record = FModel.Vehicle().GetVehicleInfo();
    for (auto [names, text] : { std::pair{ Set.Make, record.Make }, std::pair{ Set.Model, record.Model } }) {
        // The list selection is dropped first, as the record's text need not be an item of the
        // list. With the modified flag cleared, EndEdit does not take a text set here for the
        // user's edit.
        names->SetItemIndex(-1);
        names->SetText(text);
        names->EditField()->setModified(false);
    }
    for (auto [edit, text] : { std::pair{ Set.Vin, record.Vin }, std::pair{ Set.EngineCode, record.EngineCode },
             std::pair{ Set.ReducerMaker, record.ReducerMaker }, std::pair{ Set.ReducerModel, record.ReducerModel } }) {
        edit->SetText(text);
        edit->SetModified(false);
    }
    for (auto [spinner, value] :
        { std::pair{ Set.Power, record.EnginePower }, std::pair{ Set.Capacity, record.Displacement },
            std::pair{ Set.Year, record.Year }, std::pair{ Set.Mileage, record.Mileage } }) {
        spinner->SetPosition(value);
        // Read back from the spinner, so that SpinnerScroll compares with the position it really
        // holds.
        FScrollEnd[spinner] = spinner->Position();
    }
}

void TVehicleRecordEditing::Show(int Source, bool Refresh)
{
    if (Refresh)
        RefreshModelLists();
    if (Source != MainPage)
        Fill(FMain);
    if (Source != Wizard)
        Fill(FWizard);
}

void TVehicleRecordEditing::Save(int Source, bool Refresh)
{
    // A copy, as Collect overwrites the record before its texts are checked and a refusal has to
    // restore all of it, numbers included.
    const TInformacjeSamochod kept = FModel.Vehicle().GetVehicleInfo();
    Collect(Source);
    const TInformacjeSamochod& record = FModel.Vehicle().GetVehicleInfo();
    for (const QString& text :
        { record.Make, record.Model, record.Vin, record.EngineCode, record.ReducerMaker, record.ReducerModel }) {
        if (!TVehicleRecord::CanStoreVehicleText(text)) {
            // Stored it would come back with question marks: keep the record.
            FModel.Vehicle().VehicleInfo = kept;
            // Both makes the source set drop the refused text as well. This save has not touched
            // the model lists yet, so they need no refresh.
            Show(Both, false);
            if (Refused)
                Refused();
            return;
        }
    }
    Show(Source, Refresh);
    FModel.Vehicle().WriteVehicleInfo(TWriteName(Caption ? Caption() : QString()));
}

void TVehicleRecordEditing::RefreshModelLists()
{
    RefreshModelList(FMain.Model);
    RefreshModelList(FWizard.Model);
}

void TVehicleRecordEditing::RefreshModelList(TWinControl* Models)
{
    auto* models = static_cast<TComboBoxEx*>(Models);
    const QString make = FModel.Vehicle().GetVehicleInfo().Make;
    int makeId = -1;
    // The first make equal but for case gives the id. The main set's list serves both model boxes,
    // as the two make lists are filled alike. A make not found leaves the model list empty.
    for (int index = 0; index < FMain.Make->ItemCount() && makeId < 0; ++index)
        if (FMain.Make->ItemText(index).compare(make, Qt::CaseInsensitive) == 0)
            makeId = static_cast<int>(FMain.Make->ItemObject(index));
    const bool focused = models->Focused();
    models->ClearItems();
    if (makeId >= 0)
        for (const VehicleLists::TItem& item : VehicleLists::Models(makeId))
            models->AddItem(item.Text, item.Object);
    if (focused)
        models->SetFocus();
}

void TVehicleRecordEditing::SetEnabled(bool Enabled)
{
    for (const TVehicleEditorSet* set : { &FMain, &FWizard })
        for (TControl* editor : std::initializer_list<TControl*>{ set->Make, set->Model, set->Vin, set->EngineCode,
                 set->Power, set->Capacity, set->Year, set->Mileage, set->ReducerMaker, set->ReducerModel })
            editor->SetEnabled(Enabled);
}

void TVehicleRecordEditing::Select(TObject* Sender)
{
    const int source = SourceOf(Sender);
    const TVehicleEditorSet& set = source == MainPage ? FMain : FWizard;
    // Only a new make changes which models are on offer, so only then are the model lists rebuilt.
    Save(source, Sender == set.Make);
}

void TVehicleRecordEditing::EndEdit(TObject* Sender)
{
    QLineEdit* field = nullptr;
    if (auto* names = dynamic_cast<TComboBoxEx*>(Sender))
        field = names->EditField();
    else if (auto* edit = dynamic_cast<TEdit*>(Sender))
        field = edit->LineEdit();
    if (!field || !field->isModified())
        return;
    // Cleared before saving, so that a second end of edit arriving during the save finds nothing
    // to do.
    field->setModified(false);
    Select(Sender);
}

// Bind attaches this to plain edits only, which the cast to TEdit relies on; none of them holds
// the make, so the model lists stay.
void TVehicleRecordEditing::KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    // Saved now, the field leaving focus later (to the box that may tell of
    // this very write) has nothing more to save.
    static_cast<TEdit*>(Sender)->SetModified(false);
    Save(SourceOf(Sender), false);
}

void TVehicleRecordEditing::SpinnerScroll(TObject* Sender, TScrollCode Code, int& Position)
{
    auto* spinner = static_cast<TSpinner*>(Sender);
    // Positions passed during a scroll are not saved, only its end, and only if it moved: from 74
    // to 80 saves once, from 74 back to 74 not at all.
    if (Code != scEndScroll || FScrollEnd[spinner] == Position)
        return;
    FScrollEnd[spinner] = Position;
    // Set before Save, because Collect reads the position from the spinner itself.
    spinner->SetPosition(Position);
    Save(SourceOf(Sender), false);
    if ((spinner == FMain.Power || spinner == FWizard.Power) && EnginePowerChanged)
        EnginePowerChanged();
}
