/*
 * Builds a one-column page where slots alternate with detection rows, so slot numbers and row
 * numbers drift apart.
 */
#include "pages/wizard/TCreatorPageEngineConfig.h"

#include "controls/TMyPanel.h"
#include "platform/vcl/TCustomGridPanel.h"

#include <tuple>

TCreatorPageEngineConfig::TCreatorPageEngineConfig(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageEngineConfig", 40400, QStringLiteral("Настройки двигателя"))
{
    Header(40403, QStringLiteral("Конфигурация двигателя"));
    TCustomGridPanel* grid = Grid(this, "GridPanel1", { 100 }, { 11, 11, 11, 11, 11, 11, 11, 11, 12 });
    // Injector drive beside its setting, cylinders beside theirs, the
    // injection mode beside its own.
    Slots(grid, 1, 2, 0);
    // The tuple is unpacked by position: group, value panel, button.
    std::tie(GridPanel2, MyPanel2, Button1) = Detection(grid, 2, "GridPanel2", "MyPanel2", "Button1");
    Slots(grid, 3, 3, 3);
    std::tie(GridPanel4, MyPanel4, Button2) = Detection(grid, 4, "GridPanel4", "MyPanel4", "Button2");
    Slots(grid, 4, 4, 5);
    std::tie(GridPanel6, MyPanel6, Button3) = Detection(grid, 6, "GridPanel6", "MyPanel6", "Button3");
    Slots(grid, 5, 5, 7);
    // Made with Cell instead of Slots because the page keeps the pointer; without a key it does
    // not wrap by itself.
    Ctrl_06 = Cell(grid, "Ctrl_06", 0, 8);
    Ctrl_06->SetWordWrap(true);
    Ctrl_06->SetVisible(false);
}
