#pragma once
#include "pages/wizard/TCreatorPage.h"

// Wizard page 9: empty; the main window moves its calibration panel here
// while the wizard stands on it.
class TCreatorPageCalibration : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageCalibration(TComponent* AOwner);
};
