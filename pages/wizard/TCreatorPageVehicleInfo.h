#pragma once
#include "pages/wizard/TCreatorPage.h"

class TComboBoxEx;
class TEdit;
namespace Vcl::Morvctrls {
class TSpinner;
}

// Wizard page 1: the vehicle's make, model, year, mileage and VIN.
class TCreatorPageVehicleInfo : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageVehicleInfo(TComponent* AOwner);

    TComboBoxEx* edtInfoMarka;
    TComboBoxEx* edtInfoModel;
    Vcl::Morvctrls::TSpinner* edtInfoRok;
    Vcl::Morvctrls::TSpinner* edtInfoPrzebieg;
    TEdit* edtInfoVin;
    Vcl::Morvctrls::TMyPanel* Ctrl_06;
};
