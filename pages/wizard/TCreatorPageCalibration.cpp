/*
 * Builds a page with a hidden header and no grid, so its LeastHeight is 0.
 */
#include "pages/wizard/TCreatorPageCalibration.h"

#include "controls/TMyPanel.h"

TCreatorPageCalibration::TCreatorPageCalibration(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageCalibration", 3000, QStringLiteral("Калибровка"))
{
    Header(3000, QStringLiteral("Калибровка"))->SetVisible(false);
}
