#pragma once
#include "pages/wizard/TCreatorPage.h"

// Wizard page 5: the gas injectors, nozzles, fuel and control algorithm,
// with the nozzle calculator at hand.
class TCreatorPageOutputControl : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageOutputControl(TComponent* AOwner);

    TButton* Button1;
};
