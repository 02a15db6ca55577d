/*
 * Builds a grid with the panel as both owner and parent, so it is freed with the panel and callers
 * need not delete it.
 */
#include "controls/IndicatorGrid.h"

#include "platform/vcl/TCustomGridPanel.h"

namespace Vcl::Morvctrls {

TCustomGridPanel* NewIndicatorGrid(TWinControl* Panel)
{
    auto* grid = new TCustomGridPanel(Panel);
    grid->SetName(QStringLiteral("grid"));
    grid->SetParent(Panel);
    grid->SetAlign(alClient);
    grid->SetBevelOuter(bvNone);
    grid->SetShowCaption(false);
    return grid;
}

} // namespace Vcl::Morvctrls
