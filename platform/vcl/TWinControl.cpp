/*
 * Lays out child controls, passes messages down to them and paints the frame around the client
 * area. A resize, a padding change or a child's request leads to AlignControl, which notes the
 * request while layout is held back, or else has AlignControls pass one shrinking rectangle
 * through the alignment groups and then place the anchored children. ChildControls supplies the
 * cached list that both the layout and Broadcast walk. RecreateWnd turns styles and bevels into
 * contents margins, and PaintFrame draws in the room they reserve.
 */
#include "platform/vcl/TWinControl.h"

#include "platform/vcl/Frame3D.h"
#include "platform/vcl/TCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FPadding(std::make_unique<TPadding>(0))
{
    FPadding->OnChange = TNotifyEvent(this, &TWinControl::PaddingChanged);
}

void TWinControl::PaddingChanged(TObject*)
{
    Realign();
}

TWinControl::~TWinControl() = default;

TBrush* TWinControl::Brush() const
{
    if (!FBrush)
        FBrush = std::make_unique<TBrush>();
    // The colour is set again on each call, so a colour given to the returned brush lasts only
    // until the next call.
    FBrush->SetColor(Color());
    return FBrush.get();
}

void TWinControl::SetParentBackground(bool Value)
{
    if (ParentBackground() == Value)
        return;
    TControlStyle style = ControlStyle();
    SetControlStyle(Value ? style << csParentBackground : style >> csParentBackground);
    Invalidate();
}

void TWinControl::SetCtl3D(bool Value)
{
    if (FCtl3D == Value)
        return;
    FCtl3D = Value;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetBevelInner(TBevelCut Value)
{
    FBevelInner = Value;
    Invalidate();
}

void TWinControl::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    Invalidate();
}

void TWinControl::SetBevelWidth(int Value)
{
    FBevelWidth = Value;
    Invalidate();
}

void TWinControl::SetBorderWidth(int Value)
{
    FBorderWidth = Value;
    Invalidate();
}

void TWinControl::AlignControl(TControl* AControl)
{
    if (AlignDisabled()) {
        // Requests made while layout is held back merge into this one flag; which control asked is
        // forgotten, and EnableAlign lays out everything.
        FAlignPending = true;
        return;
    }
    TRect rect = ClientRect();
    AlignControls(AControl, rect);
}

void TWinControl::EnableAlign()
{
    // The level drops first, and the flag is cleared only when it reaches 0. After two
    // DisableAlign calls the first EnableAlign goes from 2 to 1 and returns with the request still
    // pending.
    if (--FAlignLevel > 0 || !std::exchange(FAlignPending, false))
        return;
    Realign();
}

// The platform's order: the edges top, bottom, left and right, each taking
// its room from what is left, then the client control, the custom ones, and
// last the anchored controls that have no alignment.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    AdjustClientRect(Rect);
    Rect = { Rect.Left + FPadding->Left(), Rect.Top + FPadding->Top(), Rect.Right - FPadding->Right(),
        Rect.Bottom - FPadding->Bottom() };
    for (TAlign align : { alTop, alBottom, alLeft, alRight, alClient, alCustom })
        AlignGroup(AControl, align, Rect);
    const QList<TControl*> children = ChildControls();
    // These are measured against the whole client area, not against what is left of Rect, and
    // hidden ones are placed too.
    for (TControl* control : children)
        if (control->Align() == alNone)
            AnchorControl(control);
}

void TWinControl::AlignGroup(TControl* AControl, TAlign Align, TRect& Rect)
{
    // The control that asked goes first among equals; the others keep
    // their order on the edge they align to.
    QList<TControl*> group;
    if (AControl && AControl->Align() == Align && AControl->Visible() && AControl->parentWidget() == this)
        group.append(AControl);
    const QList<TControl*> children = ChildControls();
    for (TControl* control : children) {
        // A hidden control is left out and so takes no room from Rect.
        if (control == AControl || control->Align() != Align || !control->Visible())
            continue;
        qsizetype at = 0;
        while (at < group.size() && !InsertBefore(control, group[at], Align))
            ++at;
        group.insert(at, control);
    }
    for (TControl* control : group) {
        if (Align != alCustom) {
            AlignControlIn(control, Align, Rect);
            continue;
        }
        // CustomAlignPosition works on bounds that include the margins; they are taken off again
        // before the control is placed. It also gets Rect by reference, so an override can take
        // room from it for the controls that follow.
        const TRect room = control->Margins()->ControlBounds(control->BoundsRect(), control->AlignWithMargins());
        int left = room.Left;
        int top = room.Top;
        int width = room.Width();
        int height = room.Height();
        CustomAlignPosition(control, left, top, width, height, Rect);
        const TRect inside
            = control->Margins()->ControlInside({ left, top, left + width, top + height }, control->AlignWithMargins());
        control->SetAlignedBounds(inside.Left, inside.Top, std::max(0, inside.Width()), std::max(0, inside.Height()));
    }
}

bool TWinControl::InsertBefore(TControl* C1, TControl* C2, TAlign Align)
{
    // The first control of a group gets the outermost room. Bottom and right groups therefore
    // compare far edges, largest first: of two alBottom controls ending at 100 and 80, the one
    // ending at 100 is placed first.
    switch (Align) {
    case alTop:
        return C1->Top() < C2->Top();
    case alBottom:
        return C1->Top() + C1->Height() >= C2->Top() + C2->Height();
    case alLeft:
        return C1->Left() < C2->Left();
    case alRight:
        return C1->Left() + C1->Width() >= C2->Left() + C2->Width();
    case alCustom:
        return CustomAlignInsertBefore(C1, C2);
    // Controls with alClient are never moved ahead of one another, so they are appended in child
    // order.
    default:
        return false;
    }
}

void TWinControl::AlignControlIn(TControl* Control, TAlign Align, TRect& Rect)
{
    const bool useMargins = Control->AlignWithMargins();
    // The size starts from the explicit one rather than the current one, so a stretch from an
    // earlier layout is not carried into this one.
    const TRect room
        = Control->Margins()->ControlBounds({ 0, 0, Control->ExplicitWidth(), Control->ExplicitHeight() }, useMargins);
    // Left and right controls keep their own width and the others fill what is left. If earlier
    // controls took more than there was, the remainder is negative and the control's own width is
    // used; heights follow the same rule.
    int width = Rect.Width();
    if (width < 0 || Align == alLeft || Align == alRight)
        width = room.Width();
    int height = Rect.Height();
    if (height < 0 || Align == alTop || Align == alBottom)
        height = room.Height();
    int left = Rect.Left;
    int top = Rect.Top;
    // With Rect at 0, 0, 200, 100, an alBottom control 20 high moves Rect.Bottom to 80 and sits
    // from 80 to 100. The default case leaves Rect as it is, so several alClient controls share
    // the same area.
    switch (Align) {
    case alTop:
        Rect.Top += height;
        break;
    case alBottom:
        Rect.Bottom -= height;
        top = Rect.Bottom;
        break;
    case alLeft:
        Rect.Left += width;
        break;
    case alRight:
        Rect.Right -= width;
        left = Rect.Right;
        break;
    default:
        break;
    }
    const TRect inside = Control->Margins()->ControlInside({ left, top, left + width, top + height }, useMargins);
    Control->SetAlignedBounds(inside.Left, inside.Top, std::max(0, inside.Width()), std::max(0, inside.Height()));
}

// The base version changes nothing, so an alCustom child stays where it is unless an override
// moves it.
void TWinControl::CustomAlignPosition(TControl*, int&, int&, int&, int&, TRect&)
{
}

void TWinControl::UpdateControlOriginalParentSize(TControl*, TPoint&)
{
}

void TWinControl::AnchorControl(TControl* Control) const
{
    const TPoint original = Control->OriginalParentSize();
    const TPoint rules = Control->AnchorRules();
    const TAnchors anchors = Control->Anchors();
    const TRect client = ClientRect();
    // One direction: the new position and size for the parent's new size.
    const auto follow = [](bool Near, bool Far, int Rule, int Original, int Parent, int& Position, int& Size) {
        // Without an original parent size there is nothing to measure from, so this direction
        // stays as it is.
        if (Original <= 0)
            return;
        // With both anchors Rule acts as a size, with only the far one as a position, and with
        // neither as a centre. For an original parent of 200 now 260 wide, Rule 50 gives size 110
        // and Rule 150 gives position 210. A centre of 100 moves to 130, less half the size. With
        // only the near anchor nothing changes.
        if (Far) {
            if (Near)
                Size = Parent - (Original - Rule);
            else
                Position = Parent - (Original - Rule);
        } else if (!Near) {
            Position = static_cast<int>(std::llround(static_cast<double>(Rule) * Parent / Original)) - Size / 2;
        }
    };
    int left = Control->Left();
    int top = Control->Top();
    int width = Control->ExplicitWidth();
    int height = Control->ExplicitHeight();
    follow(anchors.Contains(akLeft), anchors.Contains(akRight), rules.X, original.X, client.Width(), left, width);
    follow(anchors.Contains(akTop), anchors.Contains(akBottom), rules.Y, original.Y, client.Height(), top, height);
    if (original.X <= 0 && original.Y <= 0)
        return;
    Control->SetAlignedBounds(left, top, std::max(0, width), std::max(0, height));
}

void TWinControl::resizeEvent(QResizeEvent* Event)
{
    TControl::resizeEvent(Event);
    Realign();
}

QList<TControl*> TWinControl::ChildControls() const
{
    const QObjectList& now = children();
    if (now.constData() != FChildrenSeen.constData() || now.size() != FChildrenSeen.size()) {
        FChildrenSeen = now;
        FChildControls.clear();
        for (QObject* child : now)
            if (auto* control = qobject_cast<TControl*>(child))
                FChildControls.append(control);
    }
    return FChildControls;
}

int TWinControl::ControlCount() const
{
    return static_cast<int>(ChildControls().size());
}

TControl* TWinControl::Controls(int Index) const
{
    // Index must be from 0 to ControlCount() - 1, as QList::at does not accept others.
    return ChildControls().at(Index);
}

void TWinControl::Broadcast(TMessage& Message)
{
    const QList<TControl*> children = ChildControls();
    for (TControl* child : children) {
        child->WindowProc(Message);
        // Result must be 0 on entry, or the walk ends after the first child.
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(unsigned Msg)
{
    TMessage message{ Msg, 0, 0, 0 };
    Broadcast(message);
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    // Wipes the whole structure, so an override has to call this before it adds its own style
    // bits.
    Params = TCreateParams{};
}

void TWinControl::SetBevelKind(TBevelKind Value)
{
    FBevelKind = Value;
    RecreateWnd();
}

void TWinControl::SetBevelEdges(TBevelEdges Value)
{
    FBevelEdges = Value;
    RecreateWnd();
}

void TWinControl::RecreateWnd()
{
    CreateParams(FParams);
    const int frame = ((FParams.Style & WS_BORDER) ? 1 : 0) + ((FParams.ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
    const int bevel = FBevelKind == bkNone ? 0 : 2;
    // The bevel adds to the frame only on the chosen edges: WS_EX_CLIENTEDGE with a bevel on the
    // top alone gives 4 at the top and 2 elsewhere.
    const auto edge = [&](TBevelEdge Edge) { return frame + (FBevelEdges.Contains(Edge) ? bevel : 0); };
    // Changed margins make Qt send a resize event, and that lays the children out again.
    setContentsMargins(edge(beLeft), edge(beTop), edge(beRight), edge(beBottom));
    update();
}

void TWinControl::Dispatch(TMessage& Message)
{
    // A colour change is handled by the base class before the children hear of it, while a font
    // change, a focus change and a dialog key do not reach the base class from here.
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTFONTCHANGED);
        return;
    case CM_COLORCHANGED:
        TControl::Dispatch(Message);
        NotifyControls(CM_PARENTCOLORCHANGED);
        return;
    case CM_FOCUSCHANGED:
    case CM_DIALOGKEY:
        Broadcast(Message);
        return;
    default:
        TControl::Dispatch(Message);
    }
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    // WParam holds a painter only for the two messages tested below; for others the pointer is
    // meaningless and must not be used.
    auto* painter = reinterpret_cast<QPainter*>(Message.WParam);
    if (Message.Msg == WM_ERASEBKGND && painter) {
        // The window class's brush: the control's colour.
        TCanvas canvas;
        canvas.SetHandle(painter);
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(canvas.ClipRect());
        Message.Result = 1;
        return;
    }
    if (Message.Msg == WM_NCPAINT && painter) {
        PaintFrame(*painter);
        return;
    }
    TControl::DefaultHandler(Message);
}

void TWinControl::PaintFrame(QPainter& Painter) const
{
    TCanvas canvas;
    canvas.SetHandle(&Painter);
    // Drawing goes from the outside in and counts on Frame3D shrinking this rectangle, so that the
    // bevel lands inside the border, matching the margins set by RecreateWnd.
    TRect frame{ 0, 0, width(), height() };
    if (FParams.ExStyle & WS_EX_CLIENTEDGE) {
        Frame3D(canvas, frame, clBtnShadow, clBtnHighlight, 1);
        Frame3D(canvas, frame, cl3DDkShadow, cl3DLight, 1);
    } else if (FParams.Style & WS_BORDER) {
        Frame3D(canvas, frame, clWindowFrame, clWindowFrame, 1);
    }
    if (FBevelKind != bkNone)
        PaintEtchedEdges(canvas, frame);
}

void TWinControl::PaintEtchedEdges(TCanvas& Canvas, const TRect& Frame) const
{
    // A sunken outer line and a raised inner one: shadow then highlight
    // going inwards on the top and left, highlight then shadow on the
    // bottom and right.
    const auto line = [&Canvas](TColor Color, const TRect& R) {
        Canvas.Brush()->SetColor(Color);
        Canvas.FillRect(R);
    };
    const TRect& f = Frame;
    // Where edges meet, the later one covers the corner: left over top, bottom over left, and
    // right over top and bottom.
    if (FBevelEdges.Contains(beTop)) {
        line(clBtnShadow, { f.Left, f.Top, f.Right, f.Top + 1 });
        line(clBtnHighlight, { f.Left, f.Top + 1, f.Right, f.Top + 2 });
    }
    if (FBevelEdges.Contains(beLeft)) {
        line(clBtnShadow, { f.Left, f.Top, f.Left + 1, f.Bottom });
        line(clBtnHighlight, { f.Left + 1, f.Top, f.Left + 2, f.Bottom });
    }
    // Right and bottom are exclusive: with f.Bottom at 50, the shadow is row 48 and the highlight
    // row 49.
    if (FBevelEdges.Contains(beBottom)) {
        line(clBtnShadow, { f.Left, f.Bottom - 2, f.Right, f.Bottom - 1 });
        line(clBtnHighlight, { f.Left, f.Bottom - 1, f.Right, f.Bottom });
    }
    if (FBevelEdges.Contains(beRight)) {
        line(clBtnShadow, { f.Right - 2, f.Top, f.Right - 1, f.Bottom });
        line(clBtnHighlight, { f.Right - 1, f.Top, f.Right, f.Bottom });
    }
}
