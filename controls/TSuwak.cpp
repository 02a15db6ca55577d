/*
 * Draws and runs a vertical slider with a scale on both sides and its value below. Mouse and keys
 * both end in SetPosition, which stores the value, reports it and asks for a repaint; Paint then
 * places the knob from FPosition. PositionToY and YToPosition are each other's inverse and share
 * the track's fixed margins, 24 above and 34 below, with Paint and MouseDown, so these numbers
 * must change together.
 */
#include "controls/TSuwak.h"

#include "platform/rtl/Format.h"
#include "platform/vcl/DialogCodes.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TMessage.h"
#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

TColor Shade(TColor Color, int Delta)
{
    // A system colour such as clBtnFace is an index, so it is resolved to real channels first.
    const TColor rgb = ColorToRGB(Color);
    TColor shaded = 0;
    // Each 8-bit channel is clamped by itself, so that none carries into its neighbour: 248 + 16
    // becomes 255 and 8 - 16 becomes 0.
    for (int shift = 0; shift <= 16; shift += 8)
        shaded |= std::clamp(static_cast<int>((rgb >> shift) & 0xFF) + Delta, 0, 255) << shift;
    return shaded;
}

// The bevel colours of the slider's frame and knob.
const TColor BevelLight = Shade(clBtnFace, 16);
const TColor BevelDark = Shade(clBtnFace, -16);

} // namespace

TSuwak::TSuwak(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetAlign(alRight);
    // A width of 74 leaves 4 pixels on each side of the 66-pixel frame in Paint.
    SetBounds(Left(), Top(), 74, Height());
    SetParentFont(false);
    SetParentColor(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TSuwak::SetPosition(int Value)
{
    // An unchanged value is not reported, which also ends the recursion when a handler sets the
    // same position again. The value is not limited here; TrackTo and KeyDown do that before
    // calling.
    if (Value == FPosition)
        return;
    FPosition = Value;
    DoChange();
    Invalidate();
}

void TSuwak::SetRange(int Min, int Max)
{
    FMin = Min;
    FMax = Max;
    Invalidate();
}

// Writes FPosition directly, so the return to 0 does not call FOnChange.
void TSuwak::SetTag(intptr_t Value)
{
    TCustomControl::SetTag(Value);
    FPosition = 0;
    Invalidate();
}

void TSuwak::DoChange()
{
    if (FOnChange)
        FOnChange(this);
}

// Counts up from the track's bottom, adding half the range to round to the nearest pixel. With a
// height of 208, FMin 0, a range of 100 and a travel of 150, position 33 gives 174 - 5000 / 100 =
// 124. Range() must not be 0.
int TSuwak::PositionToY(int Position) const
{
    const int range = Range();
    return (Height() - 34) - ((Position - FMin) * Travel() + (range >> 1)) / range;
}

// The way back: in the same example Y 124 gives (5000 + 75) / 150 = 33. Without travel there is
// nothing to divide by, and the position stays. A Y beyond the track gives a value outside the
// range, which TrackTo clamps.
int TSuwak::YToPosition(int Y) const
{
    if (Travel() <= 0)
        return FPosition;
    return ((Height() - 34 - Y) * Range() + (Travel() >> 1)) / Travel() + FMin;
}

void TSuwak::TrackTo(int Y)
{
    if (FDragging && Travel() > 0)
        SetPosition(std::clamp(YToPosition(Y), FMin, FMax));
}

void TSuwak::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    // These two queries return at once, so the base class cannot replace the answer; the enabled
    // change goes on to it.
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS;
        return;
    case CM_WANTSPECIALKEY:
        Message.Result = 0;
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

bool TSuwak::event(QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        std::uint16_t vk = VirtualKeys::FromKeyEvent(*key);
        // Up and Down are taken before the base class sees them, and accepting them keeps them
        // from the parent widget.
        if (vk == VK_UP || vk == VK_DOWN) {
            KeyDown(vk, TShiftState::FromQt(key->modifiers()));
            Event->accept();
            return true;
        }
    }
    return TCustomControl::event(Event);
}

void TSuwak::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_UP && FPosition < FMax)
        SetPosition(FPosition + 1);
    else if (Key == VK_DOWN && FPosition > FMin)
        SetPosition(FPosition - 1);
    TCustomControl::KeyDown(Key, Shift);
}

void TSuwak::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        if (focusPolicy() != Qt::NoFocus && isEnabled())
            setFocus();
        const int left = (Width() - 30) >> 1;
        // The track answers 6 pixels beyond its sides and ends. At a width of 74 that is X from 16
        // to 57. TrackTo below then brings the knob to the pointer at once.
        if (X >= left - 6 && X < left + 30 + 6 && Y >= 24 - 6 && Y < Height() - 34 + 6)
            FDragging = true;
    }
    TrackTo(Y);
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TSuwak::MouseMove(TShiftState Shift, int X, int Y)
{
    TrackTo(Y);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TSuwak::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FDragging = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TSuwak::focusInEvent(QFocusEvent* Event)
{
    TCustomControl::focusInEvent(Event);
    Invalidate();
}

void TSuwak::focusOutEvent(QFocusEvent* Event)
{
    TCustomControl::focusOutEvent(Event);
    // The release may not arrive once the focus is gone, so the drag ends here too.
    FDragging = false;
    Invalidate();
}

// Paints from back to front, each layer covering the last: background, frame, scale lines, groove,
// knob. The value comes last.
void TSuwak::Paint()
{
    TCanvas* canvas = Canvas();
    const int w = Width(), h = Height();
    const bool enabled = Enabled(), focused = hasFocus();
    canvas->Pen()->SetColor(clWhite);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Rectangle(0, 0, w, h);

    const int frameLeft = (w - 66) >> 1;
    const TRect frame{ frameLeft, 4, frameLeft + 66, h - 4 };
    canvas->Pen()->SetColor(clGray);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->RoundRect(frame.Left, frame.Top, frame.Right, frame.Bottom, 5, 5);
    const TRect bevel{ frame.Left + 2, frame.Top + 2, frame.Right - 3, frame.Bottom - 3 };
    canvas->Pen()->SetWidth(3);
    canvas->Pen()->SetColor(BevelLight);
    // One continuous line: the light pen draws top and left, and the dark one goes on from the
    // corner it reached for bottom and right.
    canvas->MoveTo(bevel.Right, bevel.Top);
    canvas->LineTo(bevel.Left, bevel.Top);
    canvas->LineTo(bevel.Left, bevel.Bottom);
    canvas->Pen()->SetColor(BevelDark);
    canvas->LineTo(bevel.Right, bevel.Bottom);
    canvas->LineTo(bevel.Right, bevel.Top);

    const int trackLeft = (w - 30) >> 1;
    const TRect track{ trackLeft, 24, trackLeft + 30, h - 34 };
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(clNavy);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetStyle({});
    canvas->Font()->SetHeight(12);
    canvas->Font()->SetColor(clNavy);
    // The scale has a line at every tenth position, labelled with a tenth of it: 0 to 120 gives 0
    // to 12. The larger of the two limits makes the loop run at least once.
    for (int i = FMin / 10; i <= std::max(FMin, FMax) / 10; ++i) {
        const QString text = Format(QStringLiteral("% i"), { std::int64_t(i) });
        const int y = PositionToY(10 * i);
        canvas->MoveTo(track.Left, y);
        canvas->LineTo(track.Right, y);
        const int textWidth = canvas->TextWidth(text);
        // Taking off the text's width aligns the labels at their right ends, 4 pixels before the
        // track and 12 after it.
        canvas->TextOut(track.Left - textWidth - 4, y - 7, text);
        canvas->TextOut(track.Right - textWidth + 12, y - 7, text);
    }

    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(enabled ? clGray : clBtnFace);
    const int grooveLeft = (w - 6) / 2;
    // Rectangle leaves out its bottom row, so the extra 1 covers the line of the lowest position.
    canvas->Rectangle(grooveLeft, track.Top, grooveLeft + 6, track.Bottom + 1);

    // 7 rows above and 7 below centre the 15-pixel knob on its position.
    const int knobLeft = (w - 28) >> 1, knobTop = PositionToY(FPosition) - 7;
    const TRect knob{ knobLeft, knobTop, knobLeft + 28, knobTop + 15 };
    canvas->Pen()->SetColor(enabled ? 0 : clGray);
    canvas->Brush()->SetColor(!enabled ? clBtnFace : focused ? 0xCCECFF : clWhite);
    canvas->RoundRect(knob.Left, knob.Top, knob.Right, knob.Bottom, 5, 5);
    if (enabled) {
        TRect grip{ knob.Left + 6, knob.Top + 2, knob.Right - 6, knob.Bottom - 2 };
        canvas->Pen()->SetWidth(2);
        canvas->Pen()->SetColor(BevelLight);
        canvas->MoveTo(grip.Left, grip.Top);
        canvas->LineTo(grip.Right, grip.Top);
        canvas->Pen()->SetColor(BevelDark);
        canvas->MoveTo(grip.Left, grip.Bottom);
        canvas->LineTo(grip.Right, grip.Bottom);
        grip.Top += 2;
        grip.Bottom -= 2;
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetColor(0);
        canvas->Brush()->SetColor(focused ? 0xA0FF : 0x800080);
        canvas->Rectangle(grip);
    }

    // Positions are tenths: 37 shows as 3.7. The text ends 8 pixels right of the middle whatever
    // its length, so the decimals stay in place.
    const QString value = Format(QStringLiteral("% 4.1f"), { FPosition * 0.1 });
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Font()->SetStyle({ fsBold });
    canvas->TextOut(w / 2 - canvas->TextWidth(value) + 8, track.Bottom + 10, value);
    canvas->Font()->SetStyle({});
}
