#include "pages/TFrmRejestrTankowania.h"

TFrmRejestrTankowania* FrmRejestrTankowania = nullptr;

TFrmRejestrTankowania::TFrmRejestrTankowania(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmRejestrTankowania"));
}
