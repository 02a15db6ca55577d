#pragma once
#include "controls/TMyCustomPanel.h"
#include "platform/vcl/TGridPanelOf.h"

namespace Vcl::Morvctrls {

// The library's panel laying its children out in a grid, as the platform's
// grid panel does.
class TMyCustomGridPanel : public TGridPanelOf<TMyCustomPanel> {
    Q_OBJECT
public:
    explicit TMyCustomGridPanel(TComponent* AOwner) : TGridPanelOf(AOwner) {}
};

} // namespace Vcl::Morvctrls
