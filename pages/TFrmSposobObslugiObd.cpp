/*
 * Asks a two-way question and refuses to close until it is answered. Offer clears FChosen before
 * the window is shown, ButtonClick or Withdraw sets it, and FormCloseQuery lets the window go only
 * while it is set. Offer has to run before each new showing, since FChosen otherwise stays true
 * from the last answer.
 */
#include "pages/TFrmSposobObslugiObd.h"

#include "foundation/LanguageKeys.h"
#include "pages/FormParts.h"
#include "pages/ObdModuleName.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TRichEdit.h"
#include "platform/vcl/TStatusBar.h"

using FormParts::Make;

namespace {

constexpr int ClientWidth = 537, ClientHeight = 292;
constexpr int ButtonWidth = 200, ButtonHeight = 40;

} // namespace

TFrmSposobObslugiObd::TFrmSposobObslugiObd(TComponent* AOwner)
    : TForm(AOwner)
    , Panel1(Make<TPanel>(this, this, "Panel1"))
    , btnWyborSterownik(Make<TButton>(this, this, "btnWyborSterownik", 258, QStringLiteral("Контроллер с OBD")))
    , btnWyborModul(Make<TButton>(this, this, "btnWyborModul", 245, ObdModuleName::Text))
    , RichEdit1(Make<TRichEdit>(this, this, "RichEdit1"))
    , StatusBar1(Make<TStatusBar>(this, this, "StatusBar1"))
{
    SetName(QStringLiteral("FrmSposobObslugiObd"));
    SetTag(30);
    SetCaption(QStringLiteral("OBD - обслуживание"));
    SetPosition(poOwnerFormCenter);
    // Customised hints with a title only: the title bar gets no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(ClientWidth, ClientHeight);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
    Panel1->SetBounds(12, 12, ClientWidth - 24, 150);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetTag(LanguageKeys::PackTag(10, 90, 3));
    Panel1->SetCaption(
        QStringLiteral("Обнаружены контроллер с обслуживанием OBD и модуль OBD. Выберите, что будет обслуживать OBD."));
    Panel1->SetWordWrap(true);
    const int top = ClientHeight - ButtonHeight - 40;
    btnWyborSterownik->SetBounds(ClientWidth / 2 - ButtonWidth - 10, top, ButtonWidth, ButtonHeight);
    // Negative, so neither answer can be taken for a standard result such as mrOk or mrCancel.
    btnWyborSterownik->SetModalResult(-1);
    btnWyborModul->SetBounds(ClientWidth / 2 + 10, top, ButtonWidth, ButtonHeight);
    btnWyborModul->SetModalResult(-2);
    // Gives Esc an answer from the start, even when the first Offer passes 0.
    btnWyborModul->SetCancel(true);
    btnWyborSterownik->OnClick = TNotifyEvent(this, &TFrmSposobObslugiObd::ButtonClick);
    btnWyborModul->OnClick = TNotifyEvent(this, &TFrmSposobObslugiObd::ButtonClick);
    RichEdit1->SetVisible(false);
    StatusBar1->SetVisible(false);
    OnCloseQuery = TCloseQueryEvent(this, &TFrmSposobObslugiObd::FormCloseQuery);
}

void TFrmSposobObslugiObd::Offer(int DefaultWay)
{
    FChosen = false;
    // Equal ranks keep the buttons as they are: Esc still chooses a way.
    if (DefaultWay == 1 || DefaultWay == 2)
        MakeDefault(DefaultWay == 1 ? btnWyborSterownik : btnWyborModul);
}

void TFrmSposobObslugiObd::Withdraw()
{
    // Set before Close, or FormCloseQuery would refuse; mrNone keeps an earlier answer from being
    // read as this one's.
    FChosen = true;
    SetModalResult(mrNone);
    Close();
}

void TFrmSposobObslugiObd::MakeDefault(TButton* Button)
{
    // One button takes both roles and the other loses both, so Enter and Esc give the same answer.
    for (TButton* button : { btnWyborSterownik, btnWyborModul }) {
        button->SetDefault(button == Button);
        button->SetCancel(button == Button);
    }
}

void TFrmSposobObslugiObd::ButtonClick(TObject* Sender)
{
    // The button used becomes the default, which a later Offer(0) then keeps.
    MakeDefault(static_cast<TButton*>(Sender));
    FChosen = true;
}

void TFrmSposobObslugiObd::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = FChosen;
}
