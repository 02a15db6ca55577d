/*
 * Sets up a two-row settings-group window and adds two buttons beside its close button.
 */
#include "pages/TFrmDzwiekPrzelaczenia.h"

#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"

TFrmDzwiekPrzelaczenia::TFrmDzwiekPrzelaczenia(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmDzwiekPrzelaczenia", 8, QStringLiteral("Звук переключения - настройки"), 2)
{
    // The base constructor has already made pnlPrzyciski, the parent of both buttons. Neither gets
    // a click handler here; their Tags are 111 and 350.
    btnTestBuzzera = new TButton(this);
    btnTestBuzzera->SetName(QStringLiteral("btnTestBuzzera"));
    btnTestBuzzera->SetParent(pnlPrzyciski);
    btnTestBuzzera->SetTag(111);
    btnTestBuzzera->SetCaption(QStringLiteral("Тест зуммера"));
    btnTestBuzzera->SetBounds(12, 8, 150, 28);
    Button1 = new TButton(this);
    Button1->SetName(QStringLiteral("Button1"));
    Button1->SetParent(pnlPrzyciski);
    Button1->SetTag(350);
    Button1->SetCaption(QStringLiteral("Настройки переключателя"));
    Button1->SetBounds(170, 8, 200, 28);
}
