#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TScrollCode.h"

#include <array>
#include <cstdint>

class TBevel;
class TButton;
class TCheckBox;
class TCustomPanel;
class TEdit;
class TLabel;
namespace Vcl::Morvctrls {
class TSpinner;
}
using Vcl::Morvctrls::TSpinner;
using TPanel = TCustomPanel;

// How one trace of the oscilloscope is drawn: its position, gain, colour
// and visibility. The window holds no trace data; it reports each edit as
// (kind, scroll code, value): kind 1 position, 2 gain, 3 colour, 4
// visibility, the last two always with the end-of-scroll code 8.
class TFrmUstawieniaWykresu : public TForm {
    Q_OBJECT
public:
    using TSettingChangeEvent = TClosure<void(int Kind, int Code, int Value)>;

    explicit TFrmUstawieniaWykresu(TComponent* AOwner);

    // None while the owner fills the window, so that filling reports nothing.
    TSettingChangeEvent OnSettingChange;
    void NotifyChange(int Kind, int Code, int Value);

    TPanel* pnlUstawieniaSamochoduTytul;
    TEdit* edtNazwa;
    TPanel* Panel3;
    TPanel* Panel2;
    TSpinner* edtPoyzcjaY;
    TPanel* Panel4;
    TSpinner* edtWzmocnienie;
    TLabel* Label2;
    TCheckBox* CheckBox1;
    TLabel* Label1;
    TPanel* pnlKolor;
    TBevel* Bevel1;
    TButton* btnDomyslneWykresu;
    TButton* Button1;

private:
    void edtPoyzcjaYScroll(TObject* Sender, TScrollCode Code, int& Position);
    void edtWzmocnienieYScroll(TObject* Sender, TScrollCode Code, int& Position);
    void pnlKolorClick(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void Button1Click(TObject* Sender);

    std::array<std::uint32_t, 16> FCustomColours{};
};
