#pragma once
#include "platform/vcl/TForm.h"

class TButton;
class TEdit;
class TGroupBox;
class TMemo;

// The support report's form: who reports, how to reach them and what is
// wrong; the recording archive goes with it. Sending is the main window's.
class TFrmWysylanieZgloszenia : public TForm {
    Q_OBJECT
public:
    explicit TFrmWysylanieZgloszenia(TComponent* AOwner);

    // The text key (section 11) of what keeps the fields from going into a
    // mail, with the field focused; 0 when they may go.
    int RefusedField();
    void btnZamknijClick(TObject* Sender);

    TGroupBox* grpImieNazwisko;
    TEdit* edtImieNazwisko;
    TGroupBox* grpEmail;
    TEdit* edtEmail;
    TGroupBox* grpTelefon;
    TEdit* edtTelefon;
    TGroupBox* grpOpis;
    TMemo* memOpis;
    TGroupBox* grpZalacznik;
    TEdit* edtZalacznik1;
    TButton* spdbtnZalacznik;
    TButton* btnWyslijZgloszenie;
    TButton* btnZamknij;

protected:
    void DoShow() override;
};
