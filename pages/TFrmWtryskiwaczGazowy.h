#pragma once
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"

#include <array>

class TButton;
class TCustomGridPanel;
class TCustomPanel;
using TPanel = TCustomPanel;
class TImage;
namespace Vcl::Morvctrls {
class TMyGridPanel;
} // namespace Vcl::Morvctrls

// The gas injectors: the injector type and the settings of their timing, a
// picture of the engine whose injectors switch off for good when clicked,
// which bank each cylinder belongs to, and the per-cylinder corrections of
// opening and flow. The main window places the editors, draws the injector
// icons and handles the clicks.
class TFrmWtryskiwaczGazowy : public TForm {
    Q_OBJECT
public:
    explicit TFrmWtryskiwaczGazowy(TComponent* AOwner);

    TPanel* Panel2;
    TPanel* pnlWtryskiwacz;
    TPanel* pnlBlokadaDotryskow;
    TPanel* pnlMinCzasWtryskuGazu;
    TPanel* pnlMinCzasWtryskuWartosc;
    TPanel* Panel3;
    TPanel* Panel4;
    TImage* img4Wtryski;
    TImage* img6Wtryskow;
    TImage* img8Wtryskow;
    TCustomGridPanel* GridPanel1;
    TPanel* Panel10;
    TPanel* Panel13;
    TCustomGridPanel* grdpnlBank1;
    TCustomGridPanel* grdpnlBank2;
    std::array<TPanel*, 8> pnlBank1WG{};
    std::array<TPanel*, 8> pnlBank2WG{};
    TPanel* Panel35;
    TPanel* Panel12;
    Vcl::Morvctrls::TMyGridPanel* GridPanel3;
    TButton* btnZamknijOkno;

    // Height of the engine pictures' panel and of the pictures themselves.
    static constexpr int PicturePanelHeight = 102;

    // The banks are shown for controllers with a second bank.
    void ShowBanks(bool Show);
    // Shows the picture of 1-4, 5-6 or more injectors; none for 0.
    void ShowInjectorPicture(int Count);
    // The picture for a number of injectors.
    TImage* PictureFor(int Count) const;
    // The injector of a picture under a point of the picture's control, or
    // -1: the first four icons from x 33, the other four from x 187, each
    // 27 pixels wide, the first column of every odd icon hitting nothing.
    static int HitTestInjectorPicture(const TImage* Picture, int X, int Y);
    // Draws an icon onto a picture at its injector's place.
    void DrawIcon(TImage* Picture, int Injector, const QImage& Icon);
    // Where an icon stands in a picture.
    static int IconLeft(int Injector);

    void btnZamknijOknoClick(TObject* Sender);

protected:
    void DoShow() override;

private:
    TImage* Picture(const char* Name);
    // The engine pictures, decoded when the window first shows or an icon
    // is first drawn: most runs never open the window.
    void LoadPictures();
    TPanel* Holder(const char* Name);
    TCustomGridPanel* BankGrid(const char* Name, std::array<TPanel*, 8>& Panels, const char* Prefix, int FirstTag);

    bool FPicturesLoaded = false;
};
