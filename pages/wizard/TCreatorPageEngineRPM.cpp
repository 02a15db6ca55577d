/*
 * Builds the whole page in the constructor: a header over a one-column grid of nine rows. Slots
 * and the two Detection rows take rows 0 to 6 in turn, row 7 holds a four-column sub-grid that
 * pairs two captions with two speed values, and row 8 holds a wrapping text panel that starts
 * hidden. Controls that must be reachable after construction are kept in members.
 */
#include "pages/wizard/TCreatorPageEngineRPM.h"

#include "controls/TMyPanel.h"
#include "platform/vcl/TCustomGridPanel.h"

#include <tuple>

TCreatorPageEngineRPM::TCreatorPageEngineRPM(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageEngineRPM", 40300, QStringLiteral("Обороты двигателя"))
{
    Header(40303, QStringLiteral("Считывание оборотов коленвала двигателя"));
    TCustomGridPanel* grid = Grid(this, "GridPanel1", { 100 }, { 11, 11, 11, 11, 11, 11, 11, 11, 12 });
    Slots(grid, 1, 1, 0);
    std::tie(GridPanel2, MyPanel1, Button1) = Detection(grid, 1, "GridPanel2", "MyPanel1", "Button1");
    Slots(grid, 2, 3, 2);
    std::tie(GridPanel4, MyPanel2, Button2) = Detection(grid, 4, "GridPanel4", "MyPanel2", "Button2");
    Slots(grid, 4, 5, 5);
    TCustomGridPanel* speeds = SubGrid(grid, "GridPanel5", 0, 7, { 25, 25, 25, 25 }, { 100 });
    Cell(speeds, "MyPanel8", 0, 0, 41300, QStringLiteral("Ожидаемые:"))->SetAlignment(taRightJustify);
    MyPanel7 = Cell(speeds, "MyPanel7", 1, 0, 0, QStringLiteral("-"));
    Cell(speeds, "MyPanel9", 2, 0, 41200, QStringLiteral("Текущие:"))->SetAlignment(taRightJustify);
    MyPanel6 = Cell(speeds, "MyPanel6", 3, 0, 0, QStringLiteral("-"));
    Ctrl_06 = Cell(grid, "Ctrl_06", 0, 8);
    Ctrl_06->SetWordWrap(true);
    Ctrl_06->SetVisible(false);
}
