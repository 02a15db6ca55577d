#pragma once
#include "pages/wizard/TCreatorPage.h"

class TEdit;
namespace Vcl::Morvctrls {
class TSpinner;
}

// Wizard page 2: the engine's power, capacity and code.
class TCreatorPageEngineInfo : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageEngineInfo(TComponent* AOwner);

    Vcl::Morvctrls::TSpinner* edtInfoMocSilnika;
    Vcl::Morvctrls::TSpinner* edtInfoPojemnosc;
    TEdit* edtInfoKodSilnika;
};
