#pragma once
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TTextLayoutTypes.h"

// A line of text on its parent's background, which shows through.
class TLabel : public TCustomControl {
    Q_OBJECT
public:
    explicit TLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    void SetCaption(const QString& Value) override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;

private:
    TAlignment FAlignment = taLeftJustify;
};
