/*
 * Paints one line of text without a background of its own. The setters and the color and font
 * messages handled in Dispatch ask for a repaint, and Paint reads the current caption, font and
 * alignment.
 */
#include "platform/vcl/TLabel.h"

#include "platform/vcl/DrawTextFlags.h"

TLabel::TLabel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(true);
    resize(65, 17);
}

void TLabel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TLabel::SetCaption(const QString& Value)
{
    if (Value == Caption())
        return;
    TCustomControl::SetCaption(Value);
    Invalidate();
}

void TLabel::Dispatch(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    if (Message.Msg == CM_COLORCHANGED || Message.Msg == CM_FONTCHANGED || Message.Msg == CM_PARENTCOLORCHANGED)
        Invalidate();
}

void TLabel::Paint()
{
    // Indexed by the alignment's value, so the order must follow TAlignment.
    static constexpr unsigned horizontal[] = { DT_LEFT, DT_RIGHT, DT_CENTER };
    TCanvas& canvas = *Canvas();
    TRect rect = ClientRect();
    canvas.Font()->Assign(*Font());
    canvas.Brush()->SetStyle(bsClear);
    QString text = Caption();
    // DT_VCENTER needs DT_SINGLELINE to work; DT_NOPREFIX keeps an ampersand as plain text.
    canvas.DrawText(text, rect, horizontal[FAlignment] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
