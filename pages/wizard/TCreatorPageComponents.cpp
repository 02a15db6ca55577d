/*
 * Lays out a page in two columns, with slots and captions on the left and readings, level lamps
 * and two text editors on the right. The constructor makes all the controls, and the three reading
 * panels start out as "-". After that, SetLevelIndicator is what switches the lamps, which start
 * hidden.
 */
#include "pages/wizard/TCreatorPageComponents.h"

#include "controls/TMyPanel.h"
#include "pages/TVehicleEditors.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TControlCollection.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMargins.h"
#include "platform/vcl/TShape.h"

namespace {

// TColor keeps red in its lowest byte, so 0x0000FF is red and 0x00C000 green.
constexpr TColor Reserve = 0x0000FF, Bar = 0x00C000;
constexpr int AutoKey = 41000;

} // namespace

TCreatorPageComponents::TCreatorPageComponents(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageComponents", 40600, QStringLiteral("Компоненты"))
{
    Header(40603, QStringLiteral("Выбор компонентов"));
    TCustomGridPanel* grid = Grid(this, "GridPanel1", { 70, 30 }, { 14, 14, 14, 14, 14, 14, 16 });
    // Made one by one, because Slots would span both columns and cover the cells on the right.
    for (int slot = 1; slot <= 4; ++slot)
        Cell(grid, SlotName(slot).constData(), 0, slot - 1);

    TCustomGridPanel* reducer = SubGrid(grid, "GridPanel2", 1, 0, { 60, 40 }, { 100 });
    MyPanel1 = Cell(reducer, "MyPanel1", 0, 0, 0, QStringLiteral("-"));
    // The button is hidden, but its column keeps its 40 percent, so the reading stays in the left
    // 60.
    ButtonCell(reducer, "Button1", 1, 0, 0, QStringLiteral("4k7 *"))->SetVisible(false);
    TCustomGridPanel* gas = SubGrid(grid, "GridPanel3", 1, 1, { 60, 40 }, { 100 });
    MyPanel2 = Cell(gas, "MyPanel2", 0, 0, 0, QStringLiteral("-"));
    ButtonCell(gas, "Button2", 1, 0, 0, QStringLiteral("10k *"))->SetVisible(false);

    // 40 percent for the reading and five lamps of 12 make up the 100.
    TCustomGridPanel* level = SubGrid(grid, "GridPanel4", 1, 2, { 40, 12, 12, 12, 12, 12 }, { 100 });
    MyPanel3 = Cell(level, "MyPanel3", 0, 0, 0, QStringLiteral("-"));
    L0 = Lamp(level, "L0", 1, Reserve);
    L1 = Lamp(level, "L1", 2, Bar);
    L2 = Lamp(level, "L2", 3, Bar);
    L3 = Lamp(level, "L3", 4, Bar);
    L4 = Lamp(level, "L4", 5, Bar);

    TCustomGridPanel* sensorButtons = SubGrid(grid, "GridPanel5", 1, 3, { 50, 50 }, { 100 });
    ButtonCell(sensorButtons, "Button3", 0, 0, 0, QStringLiteral("Morv-Level"))->SetVisible(false);
    ButtonCell(sensorButtons, "Button4", 1, 0, AutoKey, QStringLiteral("Auto"))->SetVisible(false);

    // Named like a slot but given a text of its own; key 5100 becomes Tag 51.
    Cell(grid, "Ctrl_05", 0, 4, 5100, QStringLiteral("Производитель редуктора"));
    edtInfoReduktorProd
        = InCell(TVehicleEditors::Text(this, "edtInfoReduktorProd", TVehicleEditors::ReducerLength, false), grid, 1, 4);
    Cell(grid, "Ctrl_06", 0, 5, 5200, QStringLiteral("Модель редуктора"));
    edtInfoReduktorModel = InCell(
        TVehicleEditors::Text(this, "edtInfoReduktorModel", TVehicleEditors::ReducerLength, false), grid, 1, 5);
}

TShape* TCreatorPageComponents::Lamp(TCustomGridPanel* Row, const char* Name, int Column, TColor Colour)
{
    auto* shape = new TShape(this);
    shape->SetName(QString::fromLatin1(Name));
    // Cell first, then parent, the same order as in the base class's placing helpers.
    Row->ControlCollection()->AddControl(shape, Column, 0);
    shape->SetParent(Row);
    shape->SetAlignWithMargins(true);
    shape->Margins()->SetMargins(2, 6, 2, 6);
    shape->SetAlign(alClient);
    shape->SetBrushColor(Colour);
    shape->SetVisible(false);
    return shape;
}

void TCreatorPageComponents::SetLevelIndicator(int Level)
{
    // FLevelShown starts at -1, so the first call gets through for any level from 0 to 5.
    if (FLevelShown == Level)
        return;
    FLevelShown = Level;
    L0->SetVisible(Level == 1);
    // Counts up with the loop, so L1 to L4 light from levels 2, 3, 4 and 5. Level 3 shows L1 and
    // L2; a level above 5 shows all four.
    int bars = 0;
    for (TShape* bar : { L1, L2, L3, L4 })
        bar->SetVisible(Level >= 2 + bars++);
}
