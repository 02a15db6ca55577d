#pragma once
#include "pages/wizard/TCreatorPage.h"

// Wizard page 10: the adaptation of the gas map while driving.
class TCreatorPageAdaptation : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageAdaptation(TComponent* AOwner);
};
