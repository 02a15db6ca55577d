/*
 * Passes the name, numbers and title to TFrmGrupaNastaw and keeps the window on top.
 */
#include "pages/TFrmOpoznieniePrzelaczenia.h"

TFrmOpoznieniePrzelaczenia::TFrmOpoznieniePrzelaczenia(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmOpoznieniePrzelaczenia", 9, QStringLiteral("Задержка переключения - настройки"), 3)
{
    SetFormStyle(fsStayOnTop);
}
