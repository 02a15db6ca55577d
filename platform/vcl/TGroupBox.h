#pragma once
#include "platform/vcl/TCustomControl.h"

// A frame with its caption in the top edge around aligned children.
class TGroupBox : public TCustomControl {
    Q_OBJECT
public:
    explicit TGroupBox(TComponent* AOwner);

    void SetCaption(const QString& Value) override;

protected:
    void Paint() override;
    // The children keep clear of the frame and its caption.
    void AdjustClientRect(TRect& Rect) const override;
};
