#pragma once
#include "platform/vcl/TForm.h"

#include <functional>

class TImage;
class TLabel;
class TStaticText;
class TCustomPanel;
using TPanel = TCustomPanel;

// The About window: the program's name, version and build, the language
// file in use, the FTDI driver versions and how to reach the maker. The main
// window fills the values before each showing.
class TFrmAbout : public TForm {
    Q_OBJECT
public:
    explicit TFrmAbout(TComponent* AOwner);

    // Puts the embedded picture in place, decoded the first time only: the
    // main window calls it before each showing, as most runs never open the
    // window.
    void ShowPicture();
    void lblwwwClick(TObject* Sender);
    void lblMailClick(TObject* Sender);
    // How an address is opened; the main window hands its own, which says
    // when nothing opened it.
    std::function<void(const QString& Url)> OpenUrl;

    TPanel* Panel3;
    TImage* Image1;
    TPanel* Panel4;
    TLabel* Label26;
    TStaticText* StaticText1;
    TPanel* Panel1;
    TLabel* lblNazwaProgramu;
    TLabel* lblNazwaProducenta;
    TLabel* lblWersjaProgramu;
    TLabel* lblDataKompilacji;
    TLabel* lblGodzinaKompilacji;
    TLabel* lblJezykAplikacji;
    TLabel* lblWersjaJezyka;
    TLabel* lblwww;
    TPanel* Panel15;
    TLabel* Label25;
    TLabel* Label17;
    TLabel* lblMail;
    TPanel* Panel13;
    TLabel* lblSterownikiAktualne;
    TPanel* Panel14;
    TLabel* lblSterownikiZalecane;
    TPanel* Panel2;
    TLabel* lblCopyRight;

protected:
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

private:
    // A row of caption, colon and value; the row's panel when asked.
    TLabel* Row(const char* Value, int Tag, const QString& Caption, TPanel** Host = nullptr,
        TLabel** CaptionLabel = nullptr);
    bool LoadPicture(const char* Name);

    bool FPictureShown = false;
};
