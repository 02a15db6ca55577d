#pragma once
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TGridPanelOf.h"

// The platform's grid panel: a panel that lays its children out in a grid.
class TCustomGridPanel : public TGridPanelOf<TCustomPanel> {
    Q_OBJECT
public:
    explicit TCustomGridPanel(TComponent* AOwner) : TGridPanelOf(AOwner) {}
};

using TGridPanel = TCustomGridPanel;
