/*
 * Provides a bevelled container with a caption, built on the owner-drawn control. Painting draws
 * the bevels first and then the caption in the area they leave, while child alignment uses a
 * client area reduced by the border size. Docking into an auto-sized panel that has collapsed to
 * nothing first opens it to the docked size, with auto-sizing held off meanwhile.
 */
#include "controls/TMyCustomPanel.h"

#include "platform/vcl/TCustomPanel.h"

namespace Vcl::Morvctrls {

TMyCustomPanel::TMyCustomPanel(TComponent* AOwner) : TMyCustomControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style << csAcceptsControls << csReplicatable << csPannable;
    SetControlStyle(style);
    resize(185, 41);
    SetBevelOuter(bvRaised);
    SetBevelInner(bvNone);
    SetColor(clBtnFace);
    SetParentBackground(true);
}

TMyCustomPanel::~TMyCustomPanel() = default;

bool TMyCustomPanel::CanAutoSize(int& NewWidth, int& NewHeight)
{
    // While CMDockClient opens the panel, auto-sizing is refused, as it could shrink the still
    // empty panel back.
    return !FDocking && TMyCustomControl::CanAutoSize(NewWidth, NewHeight);
}

void TMyCustomPanel::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_DOCKCLIENT)
        CMDockClient(Message);
    else
        TMyCustomControl::Dispatch(Message);
}

void TMyCustomPanel::CMDockClient(TMessage& Message)
{
    // Only a panel with zero extent across its aligned edge is opened; one that already has a size
    // keeps it.
    if (AutoSize() && Message.LParam) {
        const TRect& dock = *reinterpret_cast<const TRect*>(Message.LParam);
        FDocking = true;
        try {
            switch (Align()) {
            case alTop:
                if (Height() == 0)
                    SetBounds(Left(), Top(), Width(), dock.Height());
                break;
            case alBottom:
                // The top moves up by the same amount so that the bottom edge stays put: Top 300
                // with a dock height of 100 becomes Top 200, Height 100.
                if (Height() == 0)
                    SetBounds(Left(), Top() - dock.Height(), Width(), dock.Height());
                break;
            case alLeft:
                if (Width() == 0)
                    SetBounds(Left(), Top(), dock.Width(), Height());
                break;
            case alRight:
                if (Width() == 0)
                    SetBounds(Left() - dock.Width(), Top(), dock.Width(), Height());
                break;
            default:
                break;
            }
        } catch (...) {
            // Left set, the flag would keep auto-sizing off for good.
            FDocking = false;
            throw;
        }
        FDocking = false;
    }
    TMyCustomControl::Dispatch(Message);
}

void TMyCustomPanel::AdjustClientRect(TRect& Rect) const
{
    TMyCustomControl::AdjustClientRect(Rect);
    // An inset of 2 turns (0, 0, 185, 41) into (2, 2, 183, 39).
    const int inset = GetClientBorderSize();
    Rect = { Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset };
}

void TMyCustomPanel::Paint()
{
    TRect r = ClientRect();
    TCustomPanel::DrawBevels(*Canvas(), r, BevelOuter(), BevelInner(), BevelWidth());
    // The caption is laid out in and clipped to the area inside the bevels.
    const TRect inside = r;
    // DrawText moves r to the text's rectangle, so the bounds are passed as a separate copy that
    // stays fixed.
    DrawText(inside, r);
}

} // namespace Vcl::Morvctrls
