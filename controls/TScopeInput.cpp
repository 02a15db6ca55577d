/*
 * Turns keys, wheel and mouse into scrolling, zooming, cursors and marked spans, and saves the
 * picture. Qt events enter through event(), which sends wanted keys to KeyDown and the wheel to
 * DoMouseWheel. A right-button drag builds FPendingSpan across MouseDown, MouseMove and MouseUp,
 * while FDragging and FLastDragX track a left-button drag. Span and cursor changes call Repaint,
 * which marks the picture stale; a plain crosshair move leaves it valid.
 */
#include "controls/TScope.h"

#include "platform/vcl/DialogCodes.h"
#include "platform/vcl/EFCreateError.h"
#include "platform/vcl/TJPEGImage.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/VirtualKeys.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QWheelEvent>

namespace {

constexpr std::uint16_t VK_F6 = VK_F1 + 5;
constexpr std::uint16_t VK_F7 = VK_F1 + 6;
constexpr std::uint16_t VK_F8 = VK_F1 + 7;

} // namespace

void TScope::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // event() asks for this answer through Perform before it passes an arrow key to KeyDown.
        Message.Result = DLGC_WANTARROWS;
        return;
    case CM_WANTSPECIALKEY:
        Message.Result = 0;
        return;
    case CM_INVALIDATE:
        // A repaint asked for from outside may follow any change.
        FChartStale = true;
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

bool TScope::event(QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        std::uint16_t vk = VirtualKeys::FromKeyEvent(*key);
        const bool arrow = vk >= VK_LEFT && vk <= VK_DOWN;
        const bool dialogKey = vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE;
        const auto wanted = static_cast<unsigned>(Perform(WM_GETDLGCODE, 0, 0));
        // With only DLGC_WANTARROWS answered, Tab, Return and Escape go to the base class, as do
        // keys without a code.
        if (vk == 0 || (dialogKey && !(wanted & (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
            || (arrow && !(wanted & DLGC_WANTARROWS)))
            return TCustomControl::event(Event);
        KeyDown(vk, TShiftState::FromQt(key->modifiers()));
        Event->accept();
        return true;
    }
    if (Event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(Event);
        const int delta = wheel->angleDelta().y();
        // A purely sideways wheel turn has a delta of 0 here and ends without a zoom.
        if (delta != 0 && DoMouseWheel(TShiftState::FromQt(wheel->modifiers()), delta, wheel->position().toPoint()))
            Event->accept();
        return true;
    }
    return TCustomControl::event(Event);
}

void TScope::resizeEvent(QResizeEvent* Event)
{
    TCustomControl::resizeEvent(Event);
    Resize();
}

void TScope::Resize()
{
    // The picture takes the new size when it is next drawn.
    Repaint();
}

void TScope::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const int zone = HitTest(X, Y);
    if (Button == mbLeft && zone == 1) {
        ScrollToX(X);
        FDragging = true;
    } else if (Button == mbLeft && zone == 2) {
        if (Shift.Contains(ssDouble))
            ClearTimeSpans();
        FDragging = true;
    } else if (Button == mbRight && zone == 2) {
        const int record = XToRecord(X);
        // Both ends start on the same record; a Level of 0 or more marks the span as under way.
        FPendingSpan = { record, record, YToLevel(Y) };
        Repaint();
    }
    FLastDragX = X;
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TScope::MoveCrosshair(int X, int Y)
{
    const int w = Width(), h = Height();
    const bool inFrame = X >= 10 && X < w - 140 && Y >= 40 && Y < h - 40;
    const bool wasInPlot = FCrosshairX >= 11 && FCrosshairX < w - 141 && FCrosshairY >= 41 && FCrosshairY < h - 41;
    // A crosshair inside the plot follows the pointer out and is clamped to the edge: at width
    // 640, a move from 480 to 600 leaves it at 499, where it stays until the pointer is back in
    // the frame.
    if (inFrame || wasInPlot) {
        FCrosshairX = X;
        FCrosshairY = Y;
    }
    // The inner max keeps the bounds in order on a narrow control, as std::clamp requires.
    FCrosshairX = std::clamp(FCrosshairX, 11, std::max(11, w - 141));
    FCrosshairY = std::clamp(FCrosshairY, 41, std::max(41, h - 41));
}

void TScope::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FPendingSpan.Level >= 0 && SpansActive()) {
        FPendingSpan.End = XToRecord(X);
        Repaint();
    }
    if (FBrowsing) {
        MoveCrosshair(X, Y);
        UpdatePositionFromCrosshair();
        if (FDragging) {
            const int zone = HitTest(X, Y);
            if (zone == 1) {
                ScrollToX(X);
                TCustomControl::MouseMove(Shift, X, Y);
                return;
            }
            if (zone == 2) {
                const int sign = (FLastDragX > X) - (FLastDragX < X);
                // Only the direction of the move counts: from 300 to 290 at zoom 4 asks for 40
                // more, however far the pointer went.
                SetScrollOffset(FScrollOffset + sign * FZoom * 10);
                FLastDragX = X;
                TCustomControl::MouseMove(Shift, X, Y);
                return;
            }
        }
        // Only the legend and the crosshair change.
        FCrosshairOnly = true;
        // Repaint would mark the chart stale and cost a full drawing, so update() is called
        // directly.
        update();
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TScope::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
        FDragging = false;
    if (Button == mbRight) {
        if (FPendingSpan.Level >= 0 && SpansActive())
            AddTimeSpan(FPendingSpan.Start, XToRecord(X), FPendingSpan.Level);
        // A negative Level means no span is pending, also when the release added none.
        FPendingSpan.Level = -1;
        Repaint();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TScope::DoMouseWheel(TShiftState Shift, int WheelDelta, QPoint MousePos)
{
    (void)Shift;
    (void)MousePos;
    if (WheelDelta < 0)
        ZoomOut();
    else if (WheelDelta > 0)
        ZoomIn();
    return true;
}

void TScope::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    // The owner's key event comes first and may take the key.
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
        // Ten columns a press, so the step in records grows with the zoom.
        if (SpansActive())
            SetScrollOffset(FScrollOffset + (Key == VK_LEFT ? 10 : -10) * FZoom);
        break;
    case VK_UP:
        ZoomOut();
        break;
    case VK_DOWN:
        ZoomIn();
        break;
    case VK_F6:
    case VK_F7:
        // A cursor goes where the crosshair is; with none there is no place.
        if (FBrowsing && FCrosshairX != -1) {
            if (Key == VK_F6)
                FCursor1 = XToRecord(FCrosshairX);
            else
                FCursor2 = XToRecord(FCrosshairX);
            // The value 1 stands for the first cursor and 2 for the second; both together, 3, make
            // DrawTimeCursors add their difference.
            FCursorFlags |= Key == VK_F6 ? 1 : 2;
            Repaint();
        }
        break;
    case VK_F8:
        // The cursor records stay as they are; without flags they are not drawn.
        FCursorFlags = 0;
        Repaint();
        break;
    default:
        break;
    }
}

void TScope::Click()
{
    // The focus brings key presses to event().
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
    TCustomControl::Click();
}

void TScope::SavePicture(const QString& FileName)
{
    // After a hide or a change not yet painted, the picture is drawn here first.
    if (FChartStale)
        DrawChart();
    // Ends the drawing, so the copies below take the whole picture.
    FBackBuffer.Picture();
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        TPngImage png;
        png.Assign(FBackBuffer);
        png.SaveToFile(FileName);
    } else if (suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpg")) {
        TJPEGImage jpeg;
        jpeg.Assign(FBackBuffer);
        jpeg.SaveToFile(FileName);
    } else {
        FBackBuffer.SaveToFile(FileName);
    }
}
