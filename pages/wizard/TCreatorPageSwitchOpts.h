#pragma once
#include "pages/wizard/TCreatorPage.h"

// Wizard page 8: further options of the switch-over to gas.
class TCreatorPageSwitchOpts : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageSwitchOpts(TComponent* AOwner);
};
