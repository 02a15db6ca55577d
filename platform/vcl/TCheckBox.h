#pragma once
#include "platform/vcl/TWrapperControl.h"

class QCheckBox;

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A check box. OnClick fires whenever the state changes, by the user or by
// the program. With AllowGrayed a click steps unchecked, grayed, checked.
class TCheckBox : public TWrapperControl {
    Q_OBJECT
public:
    explicit TCheckBox(TComponent* AOwner);
    ~TCheckBox() override;

    QCheckBox* CheckBox() const { return FBox; }
    bool Checked() const;
    void SetChecked(bool Value);
    bool AllowGrayed() const;
    void SetAllowGrayed(bool Value);
    TCheckBoxState State() const;
    void SetState(TCheckBoxState Value);
    void SetCaption(const QString& Value) override;
    bool TabStop() const;
    void SetTabStop(bool Value);

private:
    QCheckBox* FBox;
};
