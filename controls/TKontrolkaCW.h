#pragma once
#include "platform/vcl/TCustomPanel.h"

class TCheckBox;
class TCustomGridPanel;

namespace Vcl::Morvctrls {

class TKontrolkaPB;

// The injection times of one cylinder: two value panels side by side (the
// owner shows the petrol and the gas time) and the injector's check box in
// a narrow column on the right.
class TKontrolkaCW : public TPanel {
    Q_OBJECT
public:
    explicit TKontrolkaCW(TComponent* AOwner);
    ~TKontrolkaCW() override;

    TPanel* LabelPanel() const { return FLabelPanel; }
    TCustomGridPanel* Grid() const { return FGrid; }
    TCheckBox* CheckBox() const { return FCheckBox; }
    TKontrolkaPB* Bar1() const { return FBar1; }
    TKontrolkaPB* Bar2() const { return FBar2; }

    void SetCheckBoxHint(const QString& Text);
    // An injector that is off hides its box and strikes the second name out.
    void SetCylinderState(bool Off, bool Marked);
    // Sets the box without running its OnClick.
    void SetCheckedSilently(bool Checked);

private:
    TPanel* FLabelPanel;
    TCustomGridPanel* FGrid;
    TCheckBox* FCheckBox;
    TKontrolkaPB* FBar1;
    TKontrolkaPB* FBar2;
};

} // namespace Vcl::Morvctrls
