/*
 * Extends the settings form it derives from: it stays on top of other windows and gains a results
 * header followed by a grid.
 */
#include "pages/TFrmAdaptacja.h"

#include "controls/TMyGridPanel.h"
#include "platform/vcl/TCustomPanel.h"

TFrmAdaptacja::TFrmAdaptacja(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmAdaptacja", 6, QStringLiteral("Адаптация - дополнительная информация"), 5)
{
    SetFormStyle(fsStayOnTop);
    pnlWyniki = Header(this, "pnlWyniki", 77, QStringLiteral("Результаты работы адаптации"));
    grdpnlWynikiDzialaniaAdaptacji = EditorGrid(this, "grdpnlWynikiDzialaniaAdaptacji", 2);
}
