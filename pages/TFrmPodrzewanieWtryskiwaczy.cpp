/*
 * Hands its name, numbers and title to TFrmGrupaNastaw, which does the rest.
 */
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"

TFrmPodrzewanieWtryskiwaczy::TFrmPodrzewanieWtryskiwaczy(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmPodrzewanieWtryskiwaczy", 28, QStringLiteral("Подогрев форсунок"), 2)
{
}
