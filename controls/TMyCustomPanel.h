#pragma once
#include "controls/TMyCustomControl.h"

namespace Vcl::Morvctrls {

// The library's panel: a container painted with the panel's bevels and its
// caption inside them, see-through over its parent's picture by default.
class TMyCustomPanel : public TMyCustomControl {
    Q_OBJECT
public:
    explicit TMyCustomPanel(TComponent* AOwner);
    ~TMyCustomPanel() override;

    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void Dispatch(TMessage& Message) override;

protected:
    // Inside the border width and the bevels.
    void AdjustClientRect(TRect& Rect) const override;
    void Paint() override;

private:
    // Sizes an auto-sized panel to a client being docked into it; LParam
    // holds the client's dock rectangle.
    void CMDockClient(TMessage& Message);

    bool FDocking = false;
};

} // namespace Vcl::Morvctrls
