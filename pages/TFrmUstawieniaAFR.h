#pragma once
#include "platform/vcl/TForm.h"

class TButton;
class TLabel;
class TCustomPanel;
using TPanel = TCustomPanel;
namespace Vcl::Morvctrls {
class TMyComboBox;
class TSpinner;
} // namespace Vcl::Morvctrls

// The air-fuel-ratio settings window: which lambda input carries a
// wide-band meter, the two points (voltage, AFR) of its straight line, and a
// small calculator of the AFR of a voltage on that line. The main window
// binds everything it does.
class TFrmUstawieniaAFR : public TForm {
    Q_OBJECT
public:
    explicit TFrmUstawieniaAFR(TComponent* AOwner);

    TPanel* Panel3;
    TLabel* Label8;
    Vcl::Morvctrls::TMyComboBox* MyComboBox1;
    TLabel* Label1;
    TPanel* Panel1;
    TLabel* Label2;
    Vcl::Morvctrls::TSpinner* Spinner1;
    TLabel* Label3;
    Vcl::Morvctrls::TSpinner* Spinner3;
    TPanel* Panel4;
    TLabel* Label4;
    Vcl::Morvctrls::TSpinner* Spinner2;
    TLabel* Label5;
    Vcl::Morvctrls::TSpinner* Spinner4;
    TPanel* Panel5;
    TLabel* Label7;
    TPanel* Panel2;
    Vcl::Morvctrls::TSpinner* Spinner5;
    TLabel* Label6;
    Vcl::Morvctrls::TSpinner* Spinner6;
    TButton* btnZamknij;
    TButton* btnDomyslne;
    TButton* btnZapisz;

protected:
    void DoShow() override;
};

extern TFrmUstawieniaAFR* FrmUstawieniaAFR;
