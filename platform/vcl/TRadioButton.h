#pragma once
#include "platform/vcl/TWrapperControl.h"

class QRadioButton;

// A radio button. The radio buttons of one parent form one group: checking
// one clears the others. OnClick fires when the button becomes checked, by
// the user or by the program.
class TRadioButton : public TWrapperControl {
    Q_OBJECT
public:
    explicit TRadioButton(TComponent* AOwner);
    ~TRadioButton() override;

    QRadioButton* RadioButton() const { return FButton; }
    bool Checked() const;
    void SetChecked(bool Value);
    void SetCaption(const QString& Value) override;

private:
    QRadioButton* FButton;
};
