#pragma once
#include "pages/TEscapeForm.h"

#include <array>

class TButton;
class TCustomPanel;
class TImage;
class TLabel;
class TTabSet;
namespace Vcl::Morvctrls {
class TSpinner;
}
using TPanel = TCustomPanel;

// The gas-level indicator: on its first page the tank sensor's set-up, the
// level it shows on the switch panel's LEDs, the four level thresholds with
// their check, and the refuelling log; on its second page the switch
// panel's own settings. A page that is not enabled is never shown; with one
// page the tab set hides.
class TFrmWskaznikPoziomuGazu : public TEscapeForm {
    Q_OBJECT
public:
    explicit TFrmWskaznikPoziomuGazu(TComponent* AOwner);

    TTabSet* TabSet1;
    TPanel* Panel8;
    TPanel* Panel9;
    TPanel* Panel1;
    TPanel* pnlRejestTankowania;
    TButton* Button1;
    TButton* Button2;
    TPanel* pnlPoziomGazu;
    // The level LEDs from the top (four LEDs) to the bottom (reserve).
    std::array<TImage*, 5> Leds;
    // The thresholds beside the four upper LEDs: addresses 16 to 19.
    std::array<Vcl::Morvctrls::TSpinner*, 4> Spinners;
    TPanel* pnlWalidacjaPoziomow;
    TPanel* pnlWynikTestu;
    TButton* btnZamknijOkno;

    void UpdateLayoutForTab(int Tab);
    void UpdateLayout();
    void SelectTab(int Tab);
    // The window and its settings page or sensor page are shown.
    bool PageShown(int Tab) const;
    // The threshold check's heading with its result below it, or neither.
    void ShowValidationResult(bool Shown);
    // The tab set's change as the main window passes it on.
    void TabSet1Change(TObject* Sender, int NewTab, bool& AllowChange);

private:
    void btnZamknijOknoClick(TObject* Sender);
    void BuildSensorPage();
    void BuildLevels();

    std::array<TPanel*, 2> FPages;
};
