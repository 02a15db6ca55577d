/*
 * Shows one message at a time in a window whose colour and buttons follow the kind of message. The
 * constructor builds all three buttons and starts in the failure state. Callers set the kind and
 * the text, and showing the window then gives the focus to a button that fits the kind.
 */
#include "pages/TFrmKalibracjaPomijanie.h"

#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMemo.h"

#include <QFrame>

using FormParts::Make;

namespace {

constexpr int TitleTag = 16;
constexpr int ButtonWidth = 180;

// A TColor holds red in its lowest byte, then green, then blue. 5197823 is 0x4F4FFF, a red;
// 0x91FFFF is full red and green, a yellow; 46939 is 0x00B75B, a green. Kinds other than failure
// and question get the green.
TColor KindColour(int Kind)
{
    switch (Kind) {
    case TFrmKalibracjaPomijanie::mkFailure:
        return 5197823;
    case TFrmKalibracjaPomijanie::mkQuestion:
        return 0x91FFFF;
    default:
        return 46939;
    }
}

} // namespace

TFrmKalibracjaPomijanie::TFrmKalibracjaPomijanie(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmKalibracjaPomijanie"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Сообщения калибровки"));
    // With these hints the title bar has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetFormStyle(fsStayOnTop);
    SetPosition(poOwnerFormCenter);
    resize(794, 224);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-13);

    pnlPrzyciski = Make<TPanel>(this, this, "pnlPrzyciski");
    pnlPrzyciski->SetBounds(0, 180, 794, 44);
    pnlPrzyciski->SetAlign(alBottom);
    pnlPrzyciski->SetBevelOuter(bvNone);
    pnlPrzyciski->SetShowCaption(false);
    pnlPrzyciski->Padding()->SetMargins(6, 6, 6, 6);
    const auto button = [this](const char* Name, int Tag, const QString& Caption, int Left) {
        auto* b = Make<TButton>(this, pnlPrzyciski, Name, Tag, Caption);
        b->SetBounds(Left, 6, ButtonWidth, 32);
        b->SetAlign(alRight);
        b->SetAlignWithMargins(true);
        return b;
    };
    btnZamknijOkno = button("btnZamknijOkno", 137, QStringLiteral("Закрыть окно"), 200);
    btnKontynuuj = button("btnKontynuuj", 135, QStringLiteral("Продолжить"), 400);
    btnPrzerwijKalibracje = button("btnPrzerwijKalibracje", 136, QStringLiteral("Прервать калибровку"), 600);

    pnlGlowny = Make<TPanel>(this, this, "pnlGlowny");
    pnlGlowny->SetAlign(alClient);
    pnlGlowny->SetBevelOuter(bvNone);
    pnlGlowny->SetShowCaption(false);
    pnlGlowny->Padding()->SetMargins(12, 12, 12, 4);
    rchedtKomunikat = Make<TMemo>(this, pnlGlowny, "rchedtKomunikat");
    rchedtKomunikat->SetAlign(alClient);
    rchedtKomunikat->SetReadOnly(true);
    // The frame is removed only if the inner widget is a QFrame; otherwise the cast gives null and
    // nothing changes.
    if (auto* frame = qobject_cast<QFrame*>(rchedtKomunikat->Inner()))
        frame->setFrameShape(QFrame::NoFrame);
    // Has to come last, since it touches the buttons, both panels and the memo.
    SetMessageKind(mkFailure);
}

void TFrmKalibracjaPomijanie::SetMessageKind(int Kind)
{
    // The close button is the exact opposite of the other two, so a question can't be dismissed
    // with it.
    const bool question = Kind == mkQuestion;
    btnKontynuuj->SetVisible(question);
    btnPrzerwijKalibracje->SetVisible(question);
    btnZamknijOkno->SetVisible(!question);
    const TColor colour = KindColour(Kind);
    for (TWinControl* part : std::initializer_list<TWinControl*>{ this, pnlGlowny, pnlPrzyciski, rchedtKomunikat })
        part->SetColor(colour);
    // Far right: the right-aligned row places it last.
    btnPrzerwijKalibracje->SetBounds(1000, btnPrzerwijKalibracje->Top(), btnPrzerwijKalibracje->Width(),
        btnPrzerwijKalibracje->Height());
    MessageKind = Kind;
}

void TFrmKalibracjaPomijanie::DoShow()
{
    // Takes the first button able to get the focus, which passes over hidden ones: the close
    // button normally, the continue button for a question. The kind should therefore be set before
    // the window is shown.
    for (TButton* button : { btnZamknijOkno, btnKontynuuj, btnPrzerwijKalibracje })
        if (button->CanFocus()) {
            button->SetFocus();
            break;
        }
    TForm::DoShow();
}
