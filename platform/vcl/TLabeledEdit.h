#pragma once
#include "platform/vcl/TWinControl.h"

class TEdit;
class TLabel;

// An edit with its caption above it, both in the control's bounds: the
// caption is the label's, the text the edit's.
class TLabeledEdit : public TWinControl {
    Q_OBJECT
public:
    static constexpr int LabelHeight = 16;

    explicit TLabeledEdit(TComponent* AOwner);

    TLabel* EditLabel() const { return FLabel; }
    TEdit* Edit() const { return FEdit; }
    void SetCaption(const QString& Value) override;
    QString Text() const;
    void SetText(const QString& Value);
    void SetReadOnly(bool Value);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    TLabel* FLabel;
    TEdit* FEdit;
};
