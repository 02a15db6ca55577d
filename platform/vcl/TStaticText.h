#pragma once
#include "platform/vcl/TCustomControl.h"

// Text of several lines in a box of its own, broken at words; line breaks in
// the caption start new lines.
class TStaticText : public TCustomControl {
    Q_OBJECT
public:
    explicit TStaticText(TComponent* AOwner);

    void SetCaption(const QString& Value) override;

protected:
    void Paint() override;
};
