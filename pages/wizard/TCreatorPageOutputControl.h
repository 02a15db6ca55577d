#pragma once
#include "pages/wizard/TCreatorPage.h"

// Wizard page 5: the gas injectors, nozzles, fuel and control algorithm,
// with the nozzle calculator at hand.
class TCreatorPageOutputControl : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageOutputControl(TComponent* AOwner);

    // The editors' long captions take two lines where the page is narrow.
    int LeastHeight() const override;

    TButton* Button1;
};
