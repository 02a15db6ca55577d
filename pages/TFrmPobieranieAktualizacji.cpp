#include "pages/TFrmPobieranieAktualizacji.h"

TFrmPobieranieAktualizacji* FrmPobieranieAktualizacji = nullptr;

TFrmPobieranieAktualizacji::TFrmPobieranieAktualizacji(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmPobieranieAktualizacji"));
}
