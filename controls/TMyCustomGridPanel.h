#pragma once
#include "controls/TMyCustomPanel.h"
#include "platform/vcl/TGridLayout.h"

namespace Vcl::Morvctrls {

// The library's panel laying its children out in a grid, as the platform's
// grid panel does.
class TMyCustomGridPanel : public TMyCustomPanel, public TGridLayout {
    Q_OBJECT
public:
    explicit TMyCustomGridPanel(TComponent* AOwner);
    ~TMyCustomGridPanel() override;

    void AlignControl(TControl* AControl) override;
    void UpdateControlOriginalParentSize(TControl* AControl, TPoint& OriginalSize) override;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void resizeEvent(QResizeEvent* Event) override;
    void childEvent(QChildEvent* Event) override;
};

} // namespace Vcl::Morvctrls
