#pragma once
#include "platform/vcl/TBrush.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TKeyEvent.h"
#include "platform/vcl/TMargins.h"
#include "platform/vcl/TSet.h"

#include <memory>

class TCanvas;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TSet<TBevelEdge>;

// Window styles a control asks for when its window is made.
constexpr unsigned WS_BORDER = 0x00800000;
constexpr unsigned WS_CLIPCHILDREN = 0x02000000;
constexpr unsigned WS_EX_CLIENTEDGE = 0x00000200;
constexpr unsigned CS_VREDRAW = 0x0001;
constexpr unsigned CS_HREDRAW = 0x0002;

struct TCreateParams {
    unsigned Style = 0;
    unsigned ExStyle = 0;
    unsigned WindowClassStyle = CS_HREDRAW | CS_VREDRAW;
};

// A control that can hold other controls. Its child controls are the child
// widgets that are controls, bottom of the z-order first. The frame its
// window styles ask for (WS_BORDER one pixel, WS_EX_CLIENTEDGE a two-pixel
// sunken edge) is its non-client area: contents margins, painted on
// WM_NCPAINT.
class TWinControl : public TControl {
    Q_OBJECT
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // Filled with Color.
    TBrush* Brush() const;

    bool ParentBackground() const { return ControlStyle().Contains(csParentBackground); }
    virtual void SetParentBackground(bool Value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    TBevelKind BevelKind() const { return FBevelKind; }
    // Any kind but bkNone frames the window with an etched line along each
    // of BevelEdges, outside the client area.
    void SetBevelKind(TBevelKind Value);
    TBevelEdges BevelEdges() const { return FBevelEdges; }
    void SetBevelEdges(TBevelEdges Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);

    // A Qt widget always has its window; it is created once it is shown.
    bool HandleAllocated() const { return testAttribute(Qt::WA_WState_Created); }
    // The child controls, bottom of the z-order first.
    int ControlCount() const;
    TControl* Controls(int Index) const;
    // Sends the message to every child control until one answers non-zero.
    void Broadcast(TMessage& Message);
    void NotifyControls(unsigned Msg);
    // Applies CreateParams again: the frame and its margins.
    void RecreateWnd();
    // The control that a widget is, or null.
    static TWinControl* FindControl(QWidget* Widget) { return qobject_cast<TWinControl*>(Widget); }

    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    // The space kept free inside the client area along its edges.
    TPadding* Padding() const { return FPadding.get(); }
    // Lays the child controls out again.
    void Realign() { AlignControl(nullptr); }
    // A child control (or, when null, none in particular) changed what its
    // layout depends on: lays the children out again unless DisableAlign
    // holds the layout back.
    virtual void AlignControl(TControl* AControl);
    void DisableAlign() { ++FAlignLevel; }
    // The layout held back since DisableAlign runs now.
    void EnableAlign();
    bool AlignDisabled() const { return FAlignLevel > 0; }
    // Places one control by its alignment at the edge of Rect (the whole of
    // it for alClient) and takes the room it occupies out of Rect.
    static void AlignControlIn(TControl* Control, TAlign Align, TRect& Rect);
    // The client size that the control's anchors are measured against.
    virtual void UpdateControlOriginalParentSize(TControl* AControl, TPoint& OriginalSize);

    TKeyEvent OnKeyDown;

protected:
    // A key went down in the control: OnKeyDown, whose handler may take the
    // key by setting it to 0.
    virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
    virtual void CreateParams(TCreateParams& Params);
    // The area the children are laid out in, narrowed from the client area.
    virtual void AdjustClientRect(TRect&) const {}
    // Lays the children out in Rect, the client area; AControl is the child
    // that asked, or null.
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    // Where an alCustom control goes; Rect is what is left of the area.
    virtual void CustomAlignPosition(TControl* AControl, int& NewLeft, int& NewTop, int& NewWidth, int& NewHeight,
        TRect& Rect);
    // Whether C1 comes before C2 among the alCustom controls.
    virtual bool CustomAlignInsertBefore(TControl*, TControl*) { return false; }
    void resizeEvent(QResizeEvent* Event) override;
    const TCreateParams& WindowParams() const { return FParams; }

private:
    void PaddingChanged(TObject* Sender);
    void AlignGroup(TControl* AControl, TAlign Align, TRect& Rect);
    bool InsertBefore(TControl* C1, TControl* C2, TAlign Align);
    void AnchorControl(TControl* Control) const;
    void PaintFrame(QPainter& Painter) const;
    void PaintEtchedEdges(TCanvas& Canvas, const TRect& Frame) const;
    // The child controls, found again only once Qt's list of children has
    // changed: Qt copies that list before it changes a shared one, so a list
    // that no longer shares the copy kept here has changed. The list given
    // out is a shared copy, safe to walk while children come and go.
    QList<TControl*> ChildControls() const;
    // A child control going away is no control any more while Qt still
    // lists it.
    friend class TControl;
    void ForgetChildControls() { FChildrenSeen = QObjectList(); }

    mutable std::unique_ptr<TBrush> FBrush;
    TCreateParams FParams;
    bool FDoubleBuffered = false;
    bool FCtl3D = true;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvNone;
    int FBevelWidth = 1;
    TBevelKind FBevelKind = bkNone;
    TBevelEdges FBevelEdges{ beLeft, beTop, beRight, beBottom };
    int FBorderWidth = 0;
    std::unique_ptr<TPadding> FPadding;
    int FAlignLevel = 0;
    bool FAlignPending = false;
    mutable QObjectList FChildrenSeen;
    mutable QList<TControl*> FChildControls;
};
