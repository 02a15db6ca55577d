#pragma once
#include "platform/vcl/TForm.h"

#include <array>

class TButton;
class TCustomPanel;
using TPanel = TCustomPanel;
class TEdit;
class TLabel;
class TSpeedButton;
namespace Vcl::Morvctrls {
class TMyGridPanel;
} // namespace Vcl::Morvctrls

// The advanced OBD options: the editors of the OBD settings, the address of
// the engine's control unit and the four PIDs the user adds to those read
// automatically. The main window places the editors and binds the write
// buttons.
class TFrmProtokolOBD : public TForm {
    Q_OBJECT
public:
    explicit TFrmProtokolOBD(TComponent* AOwner);

    TPanel* pnlTypSilnika;
    TPanel* Panel8;
    Vcl::Morvctrls::TMyGridPanel* GridPanel1;
    Vcl::Morvctrls::TMyGridPanel* GridPanel2;
    TPanel* grdpnlAdresECU;
    TLabel* lblAdresECU;
    TEdit* edtAdresECU;
    TSpeedButton* spdbtnZapiszAdresECU;
    TPanel* Panel7;
    std::array<TPanel*, 4> grdpnlUserPid{};
    std::array<TLabel*, 4> lblUserPid{};
    std::array<TEdit*, 4> edtUserPid{};
    TPanel* pnlPrzyciski;
    TButton* btnZapisz;
    TButton* btnZamknijOkno;

    void btnZamknijOknoClick(TObject* Sender);

private:
    // A row of a caption and an edit of at most Length characters.
    TPanel* EditRow(const char* RowName, const char* LabelName, const char* EditName, int Tag, const QString& Caption,
        int Length, TLabel*& Label, TEdit*& Edit);
};
