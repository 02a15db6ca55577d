/*
 * Builds a wizard page of a header and six full-width slots, with the seventh, slightly taller row
 * left empty.
 */
#include "pages/wizard/TCreatorPageAdaptation.h"

#include "platform/vcl/TCustomGridPanel.h"

TCreatorPageAdaptation::TCreatorPageAdaptation(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageAdaptation", 40900, QStringLiteral("Адаптация"))
{
    Header(40903, QStringLiteral("Адаптация"));
    Slots(Grid(this, "GridPanel1", { 100 }, { 14, 14, 14, 14, 14, 14, 16 }), 1, 6, 0);
}
