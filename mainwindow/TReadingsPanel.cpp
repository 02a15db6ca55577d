/*
 * Builds and runs a two-part panel below the pages: injection times by cylinder on the left, other
 * live values on the right. A full Lay hands out the slots, writes names, units and colours, and
 * stores each value's id in the Tag of the slot's name; a values-only Lay rewrites just the value
 * texts in the same slots. Click handlers turn that Tag back into an id through SlotValueId and
 * pass it to the callbacks, so a slot must have had a full pass before its clicks mean anything.
 */
#include "mainwindow/TReadingsPanel.h"

#include "controller/TSterownik.h"
#include "controls/TKontrolkaPB.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TReadingSlot.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TFont.h"

#include <QCheckBox>

namespace {

constexpr int StripHeight = 12;
constexpr TColor StripColour = 15585626;
constexpr TColor CrossedOutColour = 255;
// Hints: the injector's switch, and a gas name's right click.
constexpr int SwitchHint = 2, PermanentOffHint = 113;
// Both halves have eight rows of 12.5 % each: one per cylinder on the left, and two columns times
// eight rows for the sixteen value slots on the right.
constexpr int Rows = 8;

TPanel* PlainPanel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align)
{
    auto* panel = new TPanel(Owner);
    panel->SetName(QString::fromLatin1(Name));
    panel->SetParent(Parent);
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    panel->SetAlign(Align);
    return panel;
}

TGridPanel* GridOf(TComponent* Owner, TWinControl* Parent, const char* Name, const std::vector<double>& Columns,
    const std::vector<double>& Rows)
{
    auto* grid = new TGridPanel(Owner);
    grid->SetName(QString::fromLatin1(Name));
    grid->SetBevelOuter(bvNone);
    grid->SetShowCaption(false);
    grid->SetPercentShares(Columns, Rows);
    grid->SetParent(Parent);
    grid->SetAlign(alClient);
    return grid;
}

// Cylinder n, counted from 0, has petrol time id 13 + 2n and gas time id 14 + 2n, so the gas times
// are the even ids from 14 to 28.
bool IsGasTime(int Id)
{
    return Id >= 14 && Id <= 28 && Id % 2 == 0;
}

} // namespace

// The initialisers run in the order the members are declared, and each parent is built before its
// children. FPageHost enters FLayout before FPanel, which makes them items 0 and 1, as Show
// expects. The layout takes the page area's old parent, so that is read before the body moves the
// page area.
TReadingsPanel::TReadingsPanel(TComponent* Owner, TWinControl* PageArea, TPanel* InjectionHeader,
    const TSterownik& Model, const TLiveValueTexts& Texts, const TLiveValuePanels& Panels, const TModulJezyka& Language)
    : FModel(Model)
    , FTexts(Texts)
    , FPanels(Panels)
    , FLanguage(Language)
    , FInjectionHeader(InjectionHeader)
    , FLayout(GridOf(Owner, PageArea->Parent(), "GridPanel16", { 100 }, { 75, 25 }))
    , FPageHost(PlainPanel(Owner, FLayout, "Panel63", alClient))
    , FStrip(PlainPanel(Owner, FPageHost, "Panel75", alBottom))
    , FPanel(PlainPanel(Owner, FLayout, "pnlReadings", alClient))
{
    PageArea->SetParent(FPageHost);
    PageArea->SetAlign(alClient);
    FStrip->SetBounds(0, 0, FStrip->Width(), StripHeight);
    FStrip->SetShowCaption(true);
    FStrip->SetCaption(QStringLiteral("˄ \\ ˅"));
    FStrip->Font()->SetHeight(-9);
    // With the parent's background drawn instead, the strip's own colour would not show.
    FStrip->SetParentBackground(false);
    FStrip->SetColor(StripColour);
    FStrip->OnClick = TNotifyEvent(this, &TReadingsPanel::StripClick);

    TGridPanel* halves = GridOf(Owner, FPanel, "grdReadings", { 30, 70 }, { 100 });
    BuildInjectionHalf(Owner, PlainPanel(Owner, halves, "BottomPanel", alClient));
    FValueGrid = GridOf(Owner, halves, "GridPanel28", { 50, 50 }, std::vector<double>(Rows, 12.5));
    for (int i = 0; i < ValueSlots; ++i)
        FValueSlots.push_back(MakeSlot(Owner, FValueGrid));
    // The panel starts hidden with the page host over both rows. Nothing is filled yet, so the
    // callbacks can be set after construction.
    Show(false);
}

// Height, colour and font are copied from the injection header once, here; its caption is copied
// again on each full Lay.
void TReadingsPanel::BuildInjectionHalf(TComponent* Owner, TWinControl* Parent)
{
    FHeader = PlainPanel(Owner, Parent, "Panel76", alTop);
    FHeader->SetShowCaption(true);
    FHeader->SetBounds(0, 0, FHeader->Width(), FInjectionHeader->Height());
    FHeader->SetParentBackground(false);
    FHeader->SetColor(FInjectionHeader->Color());
    FHeader->Font()->Assign(*FInjectionHeader->Font());
    FInjectionGrid = GridOf(Owner, Parent, "GridPanel26", { 100 }, std::vector<double>(Rows, 12.5));
    for (int n = 0; n < Cylinders; ++n) {
        auto* row = new TGridPanel(Owner);
        row->SetBevelOuter(bvNone);
        row->SetShowCaption(false);
        row->SetPercentShares({ 47, 47, 6 }, { 100 });
        row->SetParent(FInjectionGrid);
        row->SetAlign(alClient);
        // The order of the three children matters: petrol slot, gas slot, then the box's cell are
        // items 0, 1 and 2, which InjectionSlot and InjectorBox fetch by index and cast without a
        // check.
        MakeSlot(Owner, row);
        MakeSlot(Owner, row);
        TPanel* cell = PlainPanel(Owner, row, "", alClient);
        auto* box = new TCheckBox(Owner);
        box->SetParent(cell);
        box->SetAlign(alClient);
        box->OnClick = TNotifyEvent(this, &TReadingsPanel::InjectorBoxClick);
        FInjectionRows.push_back(row);
    }
}

// Slots of both halves share these handlers. None is bound to a value here, because a slot can
// show another value after the next full Lay. The Fitting function and the handlers keep a pointer
// to this object, so it must live as long as the slots can call them.
TReadingSlot* TReadingsPanel::MakeSlot(TComponent* Owner, TWinControl* Parent)
{
    auto* slot = new TReadingSlot(Owner);
    slot->SetParent(Parent);
    slot->SetAlign(alClient);
    slot->Fitting = [this] { return Shown(); };
    slot->Swatch()->OnClick = TNotifyEvent(this, &TReadingsPanel::SwatchClick);
    TPanel* name = slot->NamePanel();
    name->OnClick = TNotifyEvent(this, &TReadingsPanel::NameClick);
    name->OnMouseDown = TMouseEvent(this, &TReadingsPanel::NameMouseDown);
    name->OnMouseUp = TMouseEvent(this, &TReadingsPanel::NameMouseUp);
    for (TPanel* part : { slot->ValuePanel(), slot->UnitPanel() })
        part->OnDblClick = TNotifyEvent(this, &TReadingsPanel::ValueDblClick);
    slot->ValueGrid()->OnDblClick = TNotifyEvent(this, &TReadingsPanel::ValueGridDblClick);
    return slot;
}

// Cylinder is a row index here. Rows are filled without gaps, so with only cylinders 0 and 2
// shown, cylinder 2 stands in row 1.
TReadingSlot* TReadingsPanel::InjectionSlot(int Cylinder, bool Gas) const
{
    return static_cast<TReadingSlot*>(FInjectionRows[Cylinder]->ControlCollection()->Items(Gas ? 1 : 0)->Control());
}

TCheckBox* TReadingsPanel::InjectorBox(int Cylinder) const
{
    const auto* cell = static_cast<TWinControl*>(FInjectionRows[Cylinder]->ControlCollection()->Items(2)->Control());
    return static_cast<TCheckBox*>(cell->Controls(0));
}

// Asks for the panel's own hidden state, so the answer stays true while a parent window is not on
// screen.
bool TReadingsPanel::Shown() const
{
    return !FPanel->isHidden();
}

// The page host gives up the second row before the panel is placed there, and takes it back only
// after the panel is hidden, so the two never claim the same cell.
void TReadingsPanel::Show(bool Show)
{
    TControlCollection* items = FLayout->ControlCollection();
    if (items->Count() < 2)
        return;
    if (Show) {
        items->Items(0)->SetRowSpan(1);
        items->Items(1)->SetLocation(0, 1);
        FPanel->SetVisible(true);
        // Must come after SetVisible, since Lay returns at once while the panel is hidden.
        Lay(false);
    } else {
        FPanel->SetVisible(false);
        items->Items(0)->SetRowSpan(2);
    }
    FLayout->Realign();
}

void TReadingsPanel::EnableInjectorBoxes(bool Enable)
{
    // Kept because each full pass sets the boxes' enabled state again from this flag.
    FInjectorBoxesEnabled = Enable;
    for (int row = 0; row < Cylinders; ++row)
        InjectorBox(row)->SetEnabled(Enable);
}

void TReadingsPanel::StripClick(TObject*)
{
    Show(!Shown());
}

// A values-only pass counts through the visible values just as the full pass did. When the set or
// order of shown values changes, a full pass is needed first, or texts would land in slots named
// for other values.
void TReadingsPanel::Lay(bool ValuesOnly)
{
    if (!Shown())
        return;
    if (!ValuesOnly)
        FHeader->SetCaption(FInjectionHeader->Caption());
    FillInjectionGrid(ValuesOnly);
    FillValueGrid(ValuesOnly);
    if (!ValuesOnly)
        for (TGridPanel* grid : { FInjectionGrid, FValueGrid })
            grid->Realign();
}

void TReadingsPanel::FillInjectionGrid(bool ValuesOnly)
{
    const QString switchHint = FLanguage.GetExtraText(SwitchHint);
    int used = 0;
    for (int n = 0; n < Cylinders; ++n) {
        // Without a PetrolShown callback no cylinder counts as shown and the whole half stays
        // empty.
        if (!PetrolShown || !PetrolShown(n))
            continue;
        const int row = used++;
        const int petrol = 13 + 2 * n;
        if (!ValuesOnly) {
            FInjectionRows[row]->SetVisible(true);
            TCheckBox* box = InjectorBox(row);
            box->SetHint(switchHint);
            box->SetShowHint(!switchHint.isEmpty());
            // Setting the check mark in code can raise OnClick, which would report a switch the
            // user never made through InjectorSwitched. The handler is therefore taken off and put
            // back around it.
            const TNotifyEvent onClick = box->OnClick;
            box->OnClick = nullptr;
            box->SetChecked(FModel.IsInjectorOn(n));
            box->OnClick = onClick;
            // The same flag crosses out the gas name in FillSlot, so a crossed-out cylinder has no
            // box to click.
            box->SetVisible(!FModel.GetCylinderFlag(n));
            box->SetEnabled(FInjectorBoxesEnabled);
        }
        FillSlot(InjectionSlot(row, false), petrol, ValuesOnly);
        FillSlot(InjectionSlot(row, true), petrol + 1, ValuesOnly);
    }
    if (ValuesOnly)
        return;
    for (int i = used; i < Cylinders; ++i) {
        FInjectionRows[i]->SetVisible(false);
        FInjectionRows[i]->SetTag(0);
    }
    CollapseRows(FInjectionGrid, used - 1);
}

// Takes the panels in their own order and stops at sixteen; further visible values get no slot.
// Injection times are passed over because the other half shows them.
void TReadingsPanel::FillValueGrid(bool ValuesOnly)
{
    size_t used = 0;
    for (const Vcl::Morvctrls::TKontrolkaPB* panel : FPanels.Panels()) {
        if (used == FValueSlots.size())
            break;
        const int id = static_cast<int>(panel->Tag());
        if (panel->isHidden() || TLiveValueTexts::IsInjectionTime(id))
            continue;
        TReadingSlot* slot = FValueSlots[used++];
        if (!ValuesOnly)
            slot->SetVisible(true);
        FillSlot(slot, id, ValuesOnly);
    }
    if (ValuesOnly)
        return;
    for (size_t i = used; i < FValueSlots.size(); ++i) {
        FValueSlots[i]->SetVisible(false);
        FValueSlots[i]->SetTag(0);
    }
    // Five values fill slots 0 to 4, so the last row is 4 / 2 = 2 and rows 0 to 2 keep their
    // height. The empty case is tested first because used is unsigned and cannot go below zero.
    CollapseRows(FValueGrid, used == 0 ? -1 : static_cast<int>(used - 1) / FValueGrid->ColumnCollection()->Count());
}

void TReadingsPanel::FillSlot(TReadingSlot* Slot, int Id, bool ValuesOnly)
{
    Slot->ValuePanel()->SetCaption(FTexts.Format(Id, false).trimmed());
    if (ValuesOnly)
        return;
    // The unit stands a space off the value beside it.
    const QString unit = FTexts.UnitText(Id);
    Slot->UnitPanel()->SetCaption(unit.isEmpty() ? unit : QLatin1Char(' ') + unit);
    if (TraceColour)
        Slot->Swatch()->SetColor(static_cast<TColor>(TraceColour(Id)));
    TPanel* name = Slot->NamePanel();
    // This Tag is what the click handlers read the id from.
    name->SetTag(NameTag(Id));
    Slot->SetNames(FTexts.Name(Id, 0), FTexts.Name(Id, 1));
    // Only gas names carry the hint and the crossed-out look. Both are set either way, so nothing
    // of the previous cylinder remains when a row passes to another one.
    if (IsGasTime(Id)) {
        const QString hint = FLanguage.GetExtraText(PermanentOffHint);
        name->SetHint(hint);
        name->SetShowHint(!hint.isEmpty());
        const bool off = FModel.GetCylinderFlag((Id - 13) / 2);
        name->Font()->SetColor(off ? CrossedOutColour : clWindowText);
        name->Font()->SetStyle(off ? TFontStyles{ fsBold, fsStrikeOut } : TFontStyles{});
    }
    Slot->FitFonts();
}

// Row 0 is never changed, not even for a LastRow of -1, so its share is always there to restore
// rows that were collapsed earlier.
void TReadingsPanel::CollapseRows(TGridPanel* Grid, int LastRow)
{
    TRowCollection* rows = Grid->RowCollection();
    const double share = rows->Items(0)->Value();
    rows->BeginUpdate();
    for (int row = 1; row < rows->Count(); ++row)
        rows->Items(row)->SetValue(row <= LastRow ? share : 0);
    rows->EndUpdate();
}

// Climbs to the slot, then reads the Tag of the control in column 1, row 0. A Tag of zero or more
// is returned as it stands.
int TReadingsPanel::SlotValueId(const TControl* Control, int Levels)
{
    for (; Levels > 0 && Control && Control->Parent(); --Levels)
        Control = Control->Parent();
    const auto* grid = dynamic_cast<const TGridPanel*>(Control);
    if (!grid || grid->ColumnCollection()->Count() < 2 || grid->RowCollection()->Count() < 1)
        return 0;
    const TControlItem* item = grid->ControlCollection()->ItemAt(1, 0);
    if (!item || !item->Control())
        return 0;
    const std::int32_t tag = static_cast<std::int32_t>(item->Control()->Tag());
    if (tag >= 0)
        return tag;
    // Undoes NameTag: id 15 is stored as -500801500, whose positive remainder by 100000 is 1500,
    // and 1500 / 100 is 15. This holds for ids up to 999. The 64-bit step keeps the negation from
    // overflowing.
    return static_cast<int>((-static_cast<std::int64_t>(tag) % 100000) / 100);
}

void TReadingsPanel::NameClick(TObject* Sender)
{
    const int id = SlotValueId(static_cast<TControl*>(Sender), 1);
    if (id != 0 && GaugeToggled)
        GaugeToggled(id);
}

void TReadingsPanel::NameMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int)
{
    if (Button == mbRight)
        FPressedName = Sender;
}

void TReadingsPanel::NameMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbRight)
        return;
    // Taking the press out here means one press can serve one release at most.
    const TObject* pressed = std::exchange(FPressedName, nullptr);
    // Released over another name, or beside the one it went down on, the
    // press is no click.
    const auto* name = static_cast<TControl*>(Sender);
    if (pressed != Sender || !name->rect().contains(X, Y))
        return;
    const int id = SlotValueId(name, 1);
    if (!IsGasTime(id) || !CylinderFlagToggled)
        return;
    CylinderFlagToggled((id - 13) / 2);
    // Reads the flag back from the model, so the callback must have changed it by the time it
    // returns. The gas name and the box then follow the new state.
    Lay(false);
}

// The value and unit panels lie one level deeper than the value grid, hence two parents here and
// one in ValueGridDblClick.
void TReadingsPanel::ValueDblClick(TObject* Sender)
{
    if (const int id = SlotValueId(static_cast<TControl*>(Sender), 2); id != 0 && GaugeToggled)
        GaugeToggled(id);
}

void TReadingsPanel::ValueGridDblClick(TObject* Sender)
{
    if (const int id = SlotValueId(static_cast<TControl*>(Sender), 1); id != 0 && GaugeToggled)
        GaugeToggled(id);
}

void TReadingsPanel::SwatchClick(TObject* Sender)
{
    if (const int id = SlotValueId(static_cast<TControl*>(Sender), 2); id != 0 && TraceSettingsClicked)
        TraceSettingsClicked(id);
}

// The cylinder comes from the gas slot's id, not from the row's place, since rows are packed: gas
// id 18 gives (18 - 13) / 2 = 2 in whichever row it stands. An unfilled slot gives an id outside
// 13 to 28 and is ignored.
void TReadingsPanel::InjectorBoxClick(TObject* Sender)
{
    // The box stands in a cell of its cylinder's row, whose gas slot names
    // the cylinder.
    const TWinControl* row = static_cast<TControl*>(Sender)->Parent()->Parent();
    const auto* grid = dynamic_cast<const TGridPanel*>(row);
    const TControlItem* gas = grid ? grid->ControlCollection()->ItemAt(1, 0) : nullptr;
    const int id = gas ? SlotValueId(gas->Control(), 0) : 0;
    if (id >= 13 && id <= 28 && InjectorSwitched)
        InjectorSwitched((id - 13) / 2, static_cast<TCheckBox*>(Sender)->Checked());
}
