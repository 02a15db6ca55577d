#include "pages/TFrmUstawieniaAFR.h"

TFrmUstawieniaAFR* FrmUstawieniaAFR = nullptr;

TFrmUstawieniaAFR::TFrmUstawieniaAFR(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmUstawieniaAFR"));
}
