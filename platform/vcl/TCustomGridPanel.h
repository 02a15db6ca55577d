#pragma once
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TGridLayout.h"

// The platform's grid panel: a panel that lays its children out in a grid.
class TCustomGridPanel : public TCustomPanel, public TGridLayout {
    Q_OBJECT
public:
    explicit TCustomGridPanel(TComponent* AOwner);
    ~TCustomGridPanel() override;

    void AlignControl(TControl* AControl) override;
    void UpdateControlOriginalParentSize(TControl* AControl, TPoint& OriginalSize) override;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void resizeEvent(QResizeEvent* Event) override;
    void childEvent(QChildEvent* Event) override;
};

using TGridPanel = TCustomGridPanel;
