#pragma once
#include "platform/vcl/TWrapperControl.h"

class QCheckBox;

// A check box. OnClick fires whenever the state changes, by the user or by
// the program.
class TCheckBox : public TWrapperControl {
    Q_OBJECT
public:
    explicit TCheckBox(TComponent* AOwner);
    ~TCheckBox() override;

    QCheckBox* CheckBox() const { return FBox; }
    bool Checked() const;
    void SetChecked(bool Value);
    void SetCaption(const QString& Value) override;
    bool TabStop() const;
    void SetTabStop(bool Value);

private:
    QCheckBox* FBox;
};
