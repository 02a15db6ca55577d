/*
 * Builds a settings window that stays on top and carries a note.
 */
#include "pages/TFrmSzybkiStart.h"

TFrmSzybkiStart::TFrmSzybkiStart(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmSzybkiStart", 10, QStringLiteral("Быстрый старт - настройки"), 2)
{
    SetFormStyle(fsStayOnTop);
    rchedtKomunikat = Note("pnlInfo", "rchedtKomunikat");
}
