/*
 * Lays the page out as a two-column grid of seven rows, with slots 1 to 6 from row 0 and the
 * calculator's button in the right column of the last row, and derives the page's least height
 * from a two-line editor.
 */
#include "pages/wizard/TCreatorPageOutputControl.h"

#include "platform/vcl/TCustomGridPanel.h"

TCreatorPageOutputControl::TCreatorPageOutputControl(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageOutputControl", 40500, QStringLiteral("Управление"))
{
    Header(40503, QStringLiteral("Настройки управления"));
    TCustomGridPanel* grid = Grid(this, "GridPanel1", { 60, 40 }, { 13, 13, 13, 13, 13, 13, 22 });
    Slots(grid, 1, 6, 0);
    Button1 = ButtonCell(grid, "Button1", 1, 6, 32300, QStringLiteral("Калькулятор форсунок"));
}

int TCreatorPageOutputControl::LeastHeight() const
{
    // Two lines of the smallest font and the value field's frame.
    constexpr int TwoLineEditorHeight = 24;
    return HeightForRows(TwoLineEditorHeight);
}
