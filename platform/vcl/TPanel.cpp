/*
 * Paints the panel in layers: background, bevel, then caption. The setters and the colour and font
 * messages only ask for a repaint, so what they change shows at the next Paint. Laying out the
 * children is left to the align engine made in the constructor.
 */
#include "platform/vcl/TPanel.h"

#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/Frame3D.h"
#include "platform/vcl/TAlignEngine.h"

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    new TAlignEngine(this);
    SetBevelOuter(bvRaised);
    SetColor(clBtnFace);
    resize(185, 41);
}

void TPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TPanel::SetShowCaption(bool Value)
{
    FShowCaption = Value;
    Invalidate();
}

void TPanel::SetCaption(const QString& Value)
{
    // An equal caption causes no repaint.
    if (Value == Caption())
        return;
    TCustomControl::SetCaption(Value);
    Invalidate();
}

void TPanel::Dispatch(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    if (Message.Msg == CM_COLORCHANGED || Message.Msg == CM_FONTCHANGED || Message.Msg == CM_PARENTCOLORCHANGED)
        Invalidate();
}

void TPanel::AlignControl(TControl*)
{
    TAlignEngine::AlignChildren(this);
}

void TPanel::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect rect = ClientRect();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(rect);
    if (BevelOuter() != bvNone)
        Frame3D(canvas, rect, BevelOuter() == bvLowered ? clBtnShadow : clBtnHighlight,
            BevelOuter() == bvLowered ? clBtnHighlight : clBtnShadow, BevelWidth());
    if (!FShowCaption || Caption().isEmpty())
        return;
    // Indexed by the alignment's value, so the entries must stay in the order of TAlignment.
    static constexpr unsigned horizontal[] = { DT_LEFT, DT_RIGHT, DT_CENTER };
    canvas.Font()->Assign(*Font());
    // With a clear brush the text leaves the fill behind it as it is.
    canvas.Brush()->SetStyle(bsClear);
    QString text = Caption();
    rect.Left += 2;
    rect.Right -= 2;
    canvas.DrawText(text, rect, horizontal[FAlignment] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
