#include "pages/TFrmWartosciOBD.h"

TFrmWartosciOBD* FrmWartosciOBD = nullptr;

TFrmWartosciOBD::TFrmWartosciOBD(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmWartosciOBD"));
}
