#pragma once
#include "platform/vcl/TCustomControl.h"

class TAlignEngine;

// A frame with its caption in the top edge around aligned children.
class TGroupBox : public TCustomControl {
    Q_OBJECT
public:
    explicit TGroupBox(TComponent* AOwner);

    void SetCaption(const QString& Value) override;
    void AlignControl(TControl* Control) override;

protected:
    void Paint() override;

private:
    TAlignEngine* FAligner;
};
