#pragma once
#include "pages/TEscapeForm.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TColor.h"

#include <array>
#include <cstdint>

class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TLabeledEdit;
class TPageControl;
class TRichEdit;
class TScope;
class TSterownik;
class TTabSheet;
class TCustomPanel;
namespace Vcl::Morvctrls {
class TSpinner;
class TMyButton;
} // namespace Vcl::Morvctrls

// The service window: the controller object's traffic log and low-level
// commands for the service technician. Its captions are its own and are
// never translated. Most commands go straight to the controller object; the
// main window binds the rest and makes the window its log sink.
class TFrmAdministracja : public TEscapeForm {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 722, ClientHeight = 565;
    // The record size of the chart's buffer the "OBD z OSC" dump walks.
    static constexpr int DumpRecordSize = 128;

    explicit TFrmAdministracja(TComponent* AOwner);

    TSterownik* FSterownik = nullptr;
    TScope* FScope = nullptr;

    TButton* btnBootOn;
    TButton* btnBootOff;
    TButton* btnKasowanieHZS;
    TButton* btnResetSrednichKalibracji;
    TGroupBox* grpLogi;
    TRichEdit* memoLogi;
    TCheckBox* chbxLogujTransmisjeBiezaca;
    TCheckBox* chbxLogujOBD;
    TCheckBox* chbxLogujOnWire;
    TCheckBox* cgbxLogujStanPracy;
    TCheckBox* CheckBox18;
    TButton* btnCzyszczenie;
    TCheckBox* chbxAutoScroll;
    TCheckBox* CheckBox2;
    TPageControl* PageControl1;
    // "Kalibracja informacje bieżące"
    TLabeledEdit* MnoznikMorv;
    TLabeledEdit* wolneObrotyOdniesienieSrednia;
    TLabeledEdit* kwo_arytm_cwb;
    TLabeledEdit* kwo_wykl_cwb;
    TLabeledEdit* DeltaCzasowWtryskuBenzyny;
    TLabeledEdit* MnoznikOdDeltyCzasowWtryskuBenzyny;
    TLabeledEdit* ZmianaIleKrok;
    // "Kalibracja - zapisy"
    TCustomPanel* grdpnl;
    // "Kalibracja - bieżąca transmisja"
    std::array<TLabeledEdit*, 5> LabeledEdit{};
    // "Moduł OBD"
    TTabSheet* ondModul;
    TCheckBox* chbxMonitorOBD;
    TButton* btnModulObdOn;
    TButton* btnModulObdoff;
    TButton* btnNadawanie;
    TComboBox* cbxObslugaObd;
    TButton* Button2;
    TEdit* edtIloscLini;
    TButton* Button3;
    TButton* Button4;
    TButton* Button10;
    // "Dodatkowe"
    TCheckBox* chbxCisnienieABS;
    TCheckBox* cbxKorekta5Bar;
    TCheckBox* chbxTabelkaOdCisnienia;
    TButton* Button5;
    TButton* Button6;
    TCheckBox* CheckBox1;
    Vcl::Morvctrls::TSpinner* Spinner2;
    Vcl::Morvctrls::TMyButton* MyButton1;
    // "TabSheet4"
    TEdit* edtObdModulAdmin;
    TButton* Button1;
    // "Centralka cyfrowa"
    TButton* Button7;
    TButton* Button8;
    TButton* Button9;
    Vcl::Morvctrls::TSpinner* Spinner1;
    TLabel* Label1;
    TEdit* Edit1;
    TButton* Button15;
    TButton* Button12;
    TButton* Button13;
    TButton* Button14;
    TButton* Button16;
    TButton* Button17;
    TButton* Button23;
    // The bit boxes "1".."8", bit 0 first.
    std::array<TCheckBox*, 8> BitBoxes{};
    TButton* Button18;
    TButton* Button19;
    TButton* Button20;
    TButton* Button21;
    TCheckBox* CheckBox11;
    TButton* Button22;
    TCheckBox* CheckBox12;

    // The log sink: a line in the colour at the end, the view the user reads
    // left where it is.
    void AppendLogLine(const QString& Text, TColor Colour);
    // The two pressure options as the controller object holds them, set
    // without firing their handlers.
    void RefreshPressureOptions();
    // A box set without firing its handler.
    static void SetCheckedSilently(TCheckBox* Box, bool Checked);
    static void SetStateSilently(TCheckBox* Box, TCheckBoxState State);
    std::uint8_t GetBitMask() const;
    void SetBitMask(std::uint8_t Mask);
    // "Suwak wolnych obrotów": after the first click checked and grayed in
    // turn.
    void CheckBox1Click(TObject* Sender);

protected:
    void DoShow() override;

private:
    void BuildTopBar();
    void BuildLog();
    void BuildPages();
    void BuildCalibrationTabs();
    void BuildModuleTab();
    void BuildExtraTab();
    void BuildCommandTab();
    void BuildPanelTab();
    TTabSheet* Tab(const char* Name, const QString& Caption);

    void btnCzyszczenieClick(TObject* Sender);
    void chbxAutoScrollClick(TObject* Sender);
    void memoLogiEnter(TObject* Sender);
    void cgbxLogujStanPracyClick(TObject* Sender);
    void CheckBox18Click(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void btnModulObdOnClick(TObject* Sender);
    void btnModulObdoffClick(TObject* Sender);
    void chbxMonitorOBDClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void cbxKorekta5BarClick(TObject* Sender);
    void chbxTabelkaOdCisnieniaClick(TObject* Sender);
    void MyButton1Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void Button8Click(TObject* Sender);
    void Spinner1Change(TObject* Sender);
    void Button12Click(TObject* Sender);
    void Edit1KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void Button15Click(TObject* Sender);
    void Button13Click(TObject* Sender);
    void Button16Click(TObject* Sender);
    void Button18Click(TObject* Sender);
    void Button20Click(TObject* Sender);
    void Button21Click(TObject* Sender);
    void CheckBox3Click(TObject* Sender);
    void Button23Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void AutoSendBitMask();
};
