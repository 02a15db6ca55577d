/*
 * A three-row settings-group window that stays on top.
 */
#include "pages/TFrmFiltrObrotow.h"

TFrmFiltrObrotow::TFrmFiltrObrotow(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmFiltrObrotow", 3, QStringLiteral("Настройка оборотов"), 3)
{
    SetFormStyle(fsStayOnTop);
}
