#pragma once
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TTextLayoutTypes.h"

// A container that fills itself with its colour, draws its bevels and its
// caption (centred unless told otherwise) and lays out its aligned children.
class TPanel : public TCustomControl {
    Q_OBJECT
public:
    explicit TPanel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);

    void SetCaption(const QString& Value) override;
    void Dispatch(TMessage& Message) override;
    void AlignControl(TControl* Control) override;

protected:
    void Paint() override;

private:
    TAlignment FAlignment = taCenter;
    bool FShowCaption = true;
};
