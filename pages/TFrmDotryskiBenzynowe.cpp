/*
 * Sets up a settings-group window with four editor rows.
 */
#include "pages/TFrmDotryskiBenzynowe.h"

TFrmDotryskiBenzynowe::TFrmDotryskiBenzynowe(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmDotryskiBenzynowe", 38, QStringLiteral("Допвпрыск бензина"), 4)
{
}
