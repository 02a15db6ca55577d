#include "controls/TMyCustomPanel.h"

#include "platform/vcl/Frame3D.h"

namespace Vcl::Morvctrls {

namespace {

TColor BevelTopColor(TBevelCut Cut)
{
    return Cut == bvLowered ? clBtnShadow : clBtnHighlight;
}

TColor BevelBottomColor(TBevelCut Cut)
{
    return Cut == bvLowered ? clBtnHighlight : clBtnShadow;
}

} // namespace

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
            FDocking = false;
            throw;
        }
        FDocking = false;
    }
    TMyCustomControl::Dispatch(Message);
}

void TMyCustomPanel::Paint()
{
    TRect r = ClientRect();
    TCanvas& canvas = *Canvas();
    if (BevelOuter() != bvNone)
        Frame3D(canvas, r, BevelTopColor(BevelOuter()), BevelBottomColor(BevelOuter()), BevelWidth());
    if (BevelInner() != bvNone)
        Frame3D(canvas, r, BevelTopColor(BevelInner()), BevelBottomColor(BevelInner()), BevelWidth());
    // The caption is laid out in and clipped to the area inside the bevels.
    const TRect inside = r;
    DrawText(inside, r);
}

} // namespace Vcl::Morvctrls
