#pragma once
#include "platform/vcl/TForm.h"

class TCustomGridPanel;
class TCustomPanel;
using TPanel = TCustomPanel;

// A gauge window of one value in large digits under its name. The main
// window writes the name and the value; the window fits both fonts to its
// size, the value's to the widest text its format allows, so that the
// digits do not jump as the value changes.
class TFrmParametrBiezacy : public TForm {
    Q_OBJECT
public:
    explicit TFrmParametrBiezacy(TComponent* AOwner);

    // The value's format and unit; every "#" counts as a "0".
    void SetSizingTemplate(const QString& Text);
    const QString& SizingTemplate() const { return FSizingTemplate; }

    TCustomGridPanel* GridPanel1;
    TPanel* pnlTytul;
    TPanel* pnlWielkosc;

protected:
    void Resize() override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

private:
    QString FSizingTemplate;
};
