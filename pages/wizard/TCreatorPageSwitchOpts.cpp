/*
 * Fills one grid of seven rows with slots 1 to 6 from row 0, leaving the last row without a slot.
 */
#include "pages/wizard/TCreatorPageSwitchOpts.h"

#include "platform/vcl/TCustomGridPanel.h"

TCreatorPageSwitchOpts::TCreatorPageSwitchOpts(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageSwitchOpts", 40800, QStringLiteral("Опции переключения"))
{
    Header(40803, QStringLiteral("Дополнительные опции переключения"));
    Slots(Grid(this, "GridPanel1", { 100 }, { 14, 14, 14, 14, 14, 14, 16 }), 1, 6, 0);
}
