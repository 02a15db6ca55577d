#include "pages/TFrmOpcjePrzyspieszenia.h"

#include "controls/TMyGridPanel.h"
#include "platform/vcl/TCustomPanel.h"

TFrmOpcjePrzyspieszenia::TFrmOpcjePrzyspieszenia(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmOpcjePrzyspieszenia", 29, QStringLiteral("Опции ускорения - настройки"), 4)
{
    // The third row's cell holds a plain panel for three editors in one place.
    Panel1 = new TPanel(this);
    Panel1->SetName(QStringLiteral("Panel1"));
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetShowCaption(false);
    grdpnl->ControlCollection()->AddControl(Panel1, 0, 2);
    Panel1->SetParent(grdpnl);
    Panel1->SetAlign(alClient);
}
