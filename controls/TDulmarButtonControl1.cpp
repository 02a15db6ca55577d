/*
 * Paints a pill-shaped button and keeps its image size and window mask in step with its bounds.
 * Paint hands the client area to DrawClient, which fills the pill and its icon segment and gives
 * back the caption and image areas; image, caption and focus frame then follow in that order.
 * Colours come from GetButtonColor, which falls back step by step where the scheme has none.
 * resizeEvent and SetTransparent both renew the mask through UpdateWindowRegion.
 */
#include "controls/TDulmarButtonControl1.h"

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TScreen.h"

#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace Vcl::Morvctrls {

TDulmarButtonControl1::TDulmarButtonControl1(TComponent* AOwner)
    : TMyCustomButton(AOwner)
    , FColorScheme(std::make_unique<TButtonColorScheme>())
{
    FColorScheme->OnChange = TNotifyEvent(this, &TDulmarButtonControl1::ImageListChange);
    // Without seFont here, GetCurrentFontColor answers from the colour scheme, not from the base
    // class.
    SetStyleElements({});
    SetAlignment(taLeftJustify);
    SetParentBackground(true);
}

TDulmarButtonControl1::~TDulmarButtonControl1() = default;

ARGBColor TDulmarButtonControl1::GetButtonColor(TButtonColorScheme::TButtonComponent Component, bool Checked,
    TButtonStateID State) const
{
    ARGBColor color = FColorScheme->GetButtonColor(Component, Checked, State);
    // Zero means that the scheme has no colour, so a fully transparent black cannot be chosen
    // there.
    if (color == 0 && Checked)
        color = FColorScheme->GetButtonColor(Component, false, State);
    if (color != 0)
        return color;
    switch (Component) {
    case TButtonColorScheme::bcFace:
        return MySystem::TColor2ARGB(Color());
    case TButtonColorScheme::bcFont:
        return MySystem::TColor2ARGB(Font()->Color());
    default: {
        // The recursion ends after one step, as face and font return above. Each channel is
        // averaged by itself and alpha is forced to opaque: face 0xFFFFFFFF with font 0xFF000000
        // gives (255 + 0) / 2 = 127, so 0xFF7F7F7F.
        const ARGBColor face = GetButtonColor(TButtonColorScheme::bcFace, Checked, State);
        const ARGBColor font = GetButtonColor(TButtonColorScheme::bcFont, Checked, State);
        const auto mean
            = [face, font](int Shift) { return ((((face >> Shift) & 0xFF) + ((font >> Shift) & 0xFF)) / 2) << Shift; };
        return 0xFF000000u | mean(16) | mean(8) | mean(0);
    }
    }
}

void TDulmarButtonControl1::DrawClient(TCanvas* Canvas, TRect& Rect, TRect& ImageRect)
{
    const int W = Rect.Width();
    const int H = Rect.Height();
    // Nothing to draw in an empty area, and its caps would turn inside out.
    if (W < 1 || H < 1) {
        ImageRect = { Rect.Left, Rect.Top, Rect.Left, Rect.Top };
        return;
    }
    const bool checked = GetChecked();
    const TButtonStateID state = GetCurrentState();
    const int m = std::min(W, H);
    const float d = static_cast<float>(m - 1);
    const float W1 = static_cast<float>(W - 1);
    const float H1 = static_cast<float>(H - 1);
    const float L = static_cast<float>(Rect.Left);
    const float T = static_cast<float>(Rect.Top);
    const QRectF leftCap(L, T, d, H1);
    const QRectF rightCap(L + W1 - d, T, d, H1);
    const float s = Images() ? 0.2f : 0.0f;
    const float c = checked ? s + 0.25f : s;
    const float xr = static_cast<float>(W + Rect.Left - m / 2);
    // x1 is the slanted edge's top end, x2 its bottom end. At 120 by 30 without an image d is 29,
    // so the edge runs from 14.5 to about 30.2, and from 21.75 to about 37.5 when checked. In a
    // narrow button xr stops both ends at the middle of the right cap.
    const float x1 = std::min(L + d + (c - 0.5f) * d, xr);
    const float x2 = std::min(L + d + (c + 0.042857f) * d, xr);

    ImageRect = { Rect.Left, Rect.Top,
        Rect.Left + std::min(static_cast<int>(static_cast<float>(W) * (0.5f + 0.042857f)), H), Rect.Bottom };
    const int captionLeft = std::min(static_cast<int>(static_cast<float>(H) * (1.0f + s + 0.228571f)),
        static_cast<int>(static_cast<float>(W) * 0.671429f));
    Rect.Left = captionLeft;
    // At 120 by 30 the caption runs from 36, or 42 with an image, to 108. In a button too narrow
    // for that the right side is held at the left one, so the width becomes 0, not negative.
    Rect.Right = std::max(captionLeft, Rect.Right - static_cast<int>(H * 0.4));

    // Angles run counter-clockwise on screen; the caps are drawn from the
    // bottom over the left and from the top over the right.
    QPainterPath pill;
    pill.arcMoveTo(leftCap, -90);
    pill.arcTo(leftCap, -90, -180);
    // arcTo first draws a straight line to the start of its arc, which gives the top edge; closing
    // the path gives the bottom one.
    pill.arcTo(rightCap, 90, -180);
    pill.closeSubpath();
    Canvas->FillPath(pill, GetButtonColor(TButtonColorScheme::bcFace, checked, state));

    QPainterPath segment;
    segment.arcMoveTo(leftCap, -90);
    segment.arcTo(leftCap, -90, -180);
    segment.lineTo(x1, T);
    segment.lineTo(x2, T + H1);
    segment.closeSubpath();
    Canvas->FillPath(segment, GetButtonColor(TButtonColorScheme::bcIcon, checked, state));
}

TColor TDulmarButtonControl1::GetCurrentFontColor() const
{
    if (StyleElements().Contains(seFont))
        return TMyCustomButton::GetCurrentFontColor();
    return MySystem::ARGB2TColor(GetButtonColor(TButtonColorScheme::bcFont, GetChecked(), GetCurrentState()));
}

void TDulmarButtonControl1::SetTransparent(bool Value)
{
    TMyCustomButton::SetTransparent(Value);
    // True lifts the old mask once the button is no longer see-through enough to need one.
    UpdateWindowRegion(true);
}

void TDulmarButtonControl1::UpdateWindowRegion(bool Clear)
{
    if (GetTransparencyLevel() > 2 && Width() > 0 && Height() > 0) {
        const TRect r = ClientRect();
        const int ellipseWidth = r.Height() - 1;
        const int ellipseHeight = std::min(r.Width(), r.Height()) - 1;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(r.Left, r.Top, r.Width() + 1, r.Height() + 1), ellipseWidth / 2.0,
            ellipseHeight / 2.0);
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    } else if (Clear) {
        clearMask();
    }
}

void TDulmarButtonControl1::resizeEvent(QResizeEvent* Event)
{
    const int h = Height();
    const int vertical = 11 * h / 70;
    const int horizontal = 13 * h / 70;
    ImageMargins()->SetMargins(horizontal, vertical, horizontal, vertical);
    // At a height of 70 the margins are 11 and 13 and the image is 48 square. A low button asks
    // for at least 16 but gets no more than its height: at 12 the image is 12.
    const int size = std::min(std::max(16, h - 2 * vertical), h);
    SetImageSize(size, size);
    UpdateWindowRegion(false);
    TMyCustomButton::resizeEvent(Event);
}

void TDulmarButtonControl1::Paint()
{
    const TRect r = ClientRect();
    TRect a = r;
    TRect imageArea;
    DrawClient(Canvas(), a, imageArea);
    if (Images()) {
        const TButtonStateID state = GetCurrentState();
        const int index = GetStateImageIndex(state);
        if (index >= 0 && index < Images()->Count()) {
            TRect image{ 0, 0, ImageWidth(), ImageHeight() };
            GetImageRect(imageArea, image);
            TMyCustomButton::DrawImage(Canvas(), image, Images(), index, state != bsiDisabled);
        }
    }
    TMyCustomControl::DrawText(r, a);
    if (ShowFocusRect() && a.Width() > 0 && a.Height() > 0 && ShowsFocusCue()) {
        // Three pixels at 96 per inch, rounded to the nearest: 144 per inch gives 480 / 96 = 5.
        const int e = (3 * Screen().PixelsPerInch() + 48) / 96;
        // The frame reaches at least to the middle of the right cap, however short the caption
        // area is.
        a.Right = std::max(a.Right + e, r.Right - std::min(r.Width(), r.Height()) / 2);
        a.Left -= e;
        DrawFocusRect(a);
    }
}

} // namespace Vcl::Morvctrls
