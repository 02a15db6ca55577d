/*
 * Fills its box with its colour and draws the caption over it, wrapped at words.
 */
#include "platform/vcl/TStaticText.h"

#include "platform/vcl/DrawTextFlags.h"

TStaticText::TStaticText(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(true);
    resize(65, 17);
}

void TStaticText::SetCaption(const QString& Value)
{
    if (Value == Caption())
        return;
    TCustomControl::SetCaption(Value);
    Invalidate();
}

void TStaticText::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect rect = ClientRect();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(rect);
    canvas.Font()->Assign(*Font());
    // With the box filled, the text needs no background of its own.
    canvas.Brush()->SetStyle(bsClear);
    QString text = Caption();
    // DT_NOPREFIX shows an ampersand as itself.
    canvas.DrawText(text, rect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}
