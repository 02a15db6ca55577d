/*
 * Paints a panel's background, bevels and caption, and keeps its children clear of the frame.
 * Paint fills the background if the panel has its own, then PaintFace draws the bevels, which
 * shrink the rectangle left for the caption. AdjustClientRect takes off the same bevels plus the
 * border width. Setters that affect the look repaint only when the value really changes.
 */
#include "platform/vcl/TCustomPanel.h"

#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/Frame3D.h"

#include <utility>

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(ControlStyle() << csAcceptsControls << csReplicatable << csParentBackground);
    resize(185, 41);
    SetBevelOuter(bvRaised);
    SetColor(clBtnFace);
    // Matches the Qt attribute to the starting ParentBackground; SetParentBackground keeps the two
    // in step later.
    UpdateComposition();
}

TCustomPanel::~TCustomPanel() = default;

void TCustomPanel::SetAlignment(TAlignment Value)
{
    if (std::exchange(FAlignment, Value) != Value)
        Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment Value)
{
    if (std::exchange(FVerticalAlignment, Value) != Value)
        Invalidate();
}

void TCustomPanel::SetShowCaption(bool Value)
{
    if (std::exchange(FShowCaption, Value) != Value)
        Invalidate();
}

void TCustomPanel::SetParentBackground(bool Value)
{
    TCustomControl::SetParentBackground(Value);
    UpdateComposition();
}

// A panel over its parent's background leaves its background to Qt.
void TCustomPanel::UpdateComposition()
{
    // The attribute promises Qt that every pixel gets painted, which holds only when Paint fills
    // the background itself.
    setAttribute(Qt::WA_OpaquePaintEvent, !ParentBackground());
}

void TCustomPanel::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_TEXTCHANGED)
        Invalidate();
    TCustomControl::Dispatch(Message);
}

void TCustomPanel::DrawBevels(TCanvas& Canvas, TRect& Rect, TBevelCut Outer, TBevelCut Inner, int Width)
{
    for (TBevelCut cut : { Outer, Inner }) {
        if (cut == bvNone)
            continue;
        const bool lowered = cut == bvLowered;
        // Frame3D moves Rect inwards, so the inner bevel lands inside the outer one.
        Frame3D(Canvas, Rect, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, Width);
    }
}

void TCustomPanel::AdjustClientRect(TRect& Rect) const
{
    TCustomControl::AdjustClientRect(Rect);
    // Each comparison counts as 0 or 1: border 3 with both bevels of width 1 gives 3 + 2 * 1 = 5
    // on each side.
    const int inset = BorderWidth() + ((BevelOuter() != bvNone) + (BevelInner() != bvNone)) * BevelWidth();
    Rect = { Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset };
}

void TCustomPanel::Paint()
{
    if (!ParentBackground()) {
        // The face's caption leaves the brush clear.
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
    PaintFace();
}

void TCustomPanel::PaintFace()
{
    TCanvas& canvas = *Canvas();
    TRect r = ClientRect();
    DrawBevels(canvas, r, BevelOuter(), BevelInner(), BevelWidth());
    if (!FShowCaption || Caption().isEmpty())
        return;
    // Indexed by the enum values, so the order must follow TAlignment and TVerticalAlignment.
    static constexpr unsigned horizontal[] = { DT_LEFT, DT_RIGHT, DT_CENTER };
    static constexpr unsigned vertical[] = { DT_TOP, DT_BOTTOM, DT_VCENTER };
    canvas.Font()->Assign(*Font());
    canvas.Brush()->SetStyle(bsClear);
    QString text = Caption();
    if (!FWordWrap) {
        // The vertical flags work only together with DT_SINGLELINE, so wrapped text is placed by
        // hand below.
        canvas.DrawText(text, r, horizontal[FAlignment] | vertical[FVerticalAlignment] | DT_SINGLELINE);
        return;
    }
    // Several lines are placed as a block: measured first, then moved.
    TRect block = r;
    // DT_CALCRECT draws nothing and sets block to the size of the text.
    canvas.DrawText(text, block, horizontal[FAlignment] | DT_WORDBREAK | DT_CALCRECT);
    const int room = r.Height() - block.Height();
    // With 40 pixels of height and 26 of text, room is 14: the shift is 0 at the top, 14 at the
    // bottom and 7 in the centre.
    const int shift = FVerticalAlignment == taAlignTop ? 0 : FVerticalAlignment == taAlignBottom ? room : room / 2;
    // Keeps the full width of r, since the measured block may be narrower and would spoil right or
    // centred alignment.
    TRect lines{ r.Left, r.Top + shift, r.Right, r.Top + shift + block.Height() };
    canvas.DrawText(text, lines, horizontal[FAlignment] | DT_WORDBREAK);
}

void TCustomPanel::SetWordWrap(bool Value)
{
    if (std::exchange(FWordWrap, Value) != Value)
        Invalidate();
}
