#pragma once
#include "controls/TMyPanel.h"

class TCheckBox;

namespace Vcl::Morvctrls {

class TKontrolkaPB;
class TMyCustomGridPanel;

// The injection times of one cylinder: two value panels side by side (the
// owner shows the petrol and the gas time) and the injector's check box in
// a narrow column on the right.
class TKontrolkaCW : public TMyPanel {
    Q_OBJECT
public:
    explicit TKontrolkaCW(TComponent* AOwner);
    ~TKontrolkaCW() override;

    TMyPanel* LabelPanel() const { return FLabelPanel; }
    TMyCustomGridPanel* Grid() const { return FGrid; }
    TCheckBox* CheckBox() const { return FCheckBox; }
    TKontrolkaPB* Bar1() const { return FBar1; }
    TKontrolkaPB* Bar2() const { return FBar2; }

    void SetCheckBoxHint(const QString& Text);
    // An injector that is off hides its box and strikes the second name out.
    void SetCylinderState(bool Off, bool Marked);
    // Sets the box without running its OnClick.
    void SetCheckedSilently(bool Checked);

    static constexpr int LabelWidth = 15;
    static constexpr int LabelMarginLeft = 8;
    static constexpr int LabelMarginRight = 3;
    static constexpr int PaddingRight = 2;
    static constexpr int Bar2MarginLeft = 5;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    TMyPanel* FLabelPanel;
    TMyCustomGridPanel* FGrid;
    TCheckBox* FCheckBox;
    TKontrolkaPB* FBar1;
    TKontrolkaPB* FBar2;
};

} // namespace Vcl::Morvctrls
