#pragma once
#include "pages/TFrmGrupaNastaw.h"

// The engine type's settings: the turbo group for a charged engine, the
// Valvetronic group with its MAF input for a throttle-less one.
class TFrmTypSilnika : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmTypSilnika(TComponent* AOwner);

    TPanel* pnlTypSilnika;
    TPanel* pnlTurbo;
    TPanel* pnlOpisTurbo;
    Vcl::Morvctrls::TMyGridPanel* grdpnlTurbo;
    TPanel* pnlValvetronic;
    TPanel* pnlOpisValetronic;
    Vcl::Morvctrls::TMyGridPanel* grdpnlUstawieniaMaf;
    Vcl::Morvctrls::TMyGridPanel* grdpnlKalkulatorMaf;
    TMemo* rchedtKomunikat;

    // Engine type 1 shows the turbo group, 2 the Valvetronic group.
    void ShowEngineGroups(int EngineType);
};
