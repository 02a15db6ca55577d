#include "mainwindow/FGui.h"

TFrmGui* FrmGui = nullptr;

TFrmGui::TFrmGui(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmGui"));
    SetCaption(QStringLiteral("PELM-VUSK"));
    resize(1024, 700);
}
