#pragma once
#include "platform/vcl/TAlign.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TControlStyle.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMargins.h"
#include "platform/vcl/TMessage.h"
#include "platform/vcl/TMouseEvent.h"
#include "platform/vcl/TMouseMoveEvent.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TRect.h"
#include "platform/vcl/TShiftState.h"
#include "platform/vcl/TStyleServices.h"

#include <QWidget>
#include <memory>
#include <utility>

class TWinControl;

using TWndMethod = TClosure<void(TMessage& Message)>;

// A visible control: a widget in the owner tree. The parent widget frees its
// child controls, like a parent control does; `Name` is the widget's object
// name so that tests can find controls by name.
//
// Messages: Perform hands a message to WindowProc, which is WndProc unless
// someone hooked it; WndProc passes it to Dispatch, whose handlers end in
// DefaultHandler. Qt's events enter that path once, in `event`, as the window
// messages they stand for; DefaultHandler of such a message runs Qt's own
// handling of the event.
class TControl : public QWidget, public TComponent {
    Q_OBJECT
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    void SetName(const QString& NewName) override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // Bounds a parent's layout gives the control: they leave the size the
    // control was given itself (ExplicitWidth, ExplicitHeight) as it was,
    // the size it had before the first layout when SetBounds gave none.
    void SetAlignedBounds(int ALeft, int ATop, int AWidth, int AHeight);
    int ExplicitWidth() const { return FExplicitWidth < 0 ? width() : FExplicitWidth; }
    int ExplicitHeight() const { return FExplicitHeight < 0 ? height() : FExplicitHeight; }
    TRect BoundsRect() const { return { x(), y(), x() + width(), y() + height() }; }
    // The client area in client coordinates: inside the contents margins.
    TRect ClientRect() const { return { 0, 0, contentsRect().width(), contentsRect().height() }; }

    TAlign Align() const { return FAlign; }
    // A new alignment asks the parent to lay its children out again.
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    // Records where the control stands against its parent's client size,
    // the measure its anchors keep it to when the parent is resized: for
    // each direction its width (both edges anchored), its near edge (the far
    // one), or its centre (neither).
    void UpdateAnchorRules();
    TPoint AnchorRules() const { return FAnchorRules; }
    // The parent's client size when the rules were taken; 0 when the
    // control keeps its place.
    TPoint OriginalParentSize() const { return FOriginalParentSize; }
    // The space kept free around the control when it aligns with margins.
    TMargins* Margins() const { return FMargins.get(); }
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    // Whether the control may take the size it asks for; it may change it.
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
    // Whether the control may take a new size SetBounds gives it; it may
    // change it.
    virtual bool CanResize(int& NewWidth, int& NewHeight);

    bool Visible() const { return isWindow() ? isVisible() : FVisible; }
    void SetVisible(bool Value);
    bool Showing() const { return isVisible(); }
    // This control's own setting; a control under a disabled parent keeps it.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    QString Caption() const { return FCaption; }
    // Stores the text and tells the control (CM_TEXTCHANGED).
    virtual void SetCaption(const QString& Value);

    // The hint shows as the control's tool tip while ShowHint is on.
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    TColor Color() const { return FColor; }
    // Stores the colour, clears ParentColor and tells the control and its
    // children (CM_COLORCHANGED).
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    TFont* Font() const { return FFont.get(); }
    // Any change of the font clears ParentFont and tells the control and its
    // children (CM_FONTCHANGED, then CM_PARENTFONTCHANGED to each child).
    void SetFont(const TFont& Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    // Takes the parent's font: one font change, and ParentFont stays on
    // without asking for the parent's font once more.
    void AssignParentFont(const TFont& Source);

    // On: the font is the desktop's icon font, and stays so when the desktop
    // changes it (CM_SYSFONTCHANGED).
    bool DesktopFont() const { return FDesktopFont; }
    void SetDesktopFont(bool Value);

    TStyleElements StyleElements() const { return FStyleElements; }
    void SetStyleElements(TStyleElements Value);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }

    // Whether the control holds the mouse for its buttons. Qt grabs the mouse
    // for the pressed widget by itself; this keeps the flag.
    bool MouseCapture() const { return FMouseCapture; }
    void SetMouseCapture(bool Value) { FMouseCapture = Value; }

    intptr_t Perform(unsigned Msg, uintptr_t WParam, intptr_t LParam);
    TWndMethod WindowProc;
    virtual void WndProc(TMessage& Message);
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // Asks for a repaint (CM_INVALIDATE).
    void Invalidate();

    // The area that the paint event now being handled asks for, in widget
    // coordinates; empty outside a paint event.
    QRegion UpdateRegion() const;

    // The time stamp (ms, wrapping at 32 bits) of the input event whose
    // message is being handled, as the system's message time.
    static std::uint32_t MessageTime() { return FMessageTime; }
    // The shift keys held during the key or mouse event whose message is
    // being handled, as the system's key state at the message's time.
    static TShiftState KeyShiftState() { return FKeyShiftState; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    virtual void UpdateStyleElements() { Invalidate(); }
    // Scales position and size by M / D, rounding to the nearest pixel.
    virtual void ChangeScale(int M, int D);
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);

    // Hands a client mouse message to MouseDown, MouseUp or MouseMove with
    // the shift state of its keys, a press adding its button. A control that
    // takes double clicks sees the second left press of one as a double
    // click: DblClick (for a control with click events), then MouseDown with
    // ssDouble. A left release inside the client area clicks a control with
    // click events unless it ends a double click. False for any other
    // message.
    bool DispatchMouse(const TMessage& Message);

    // The Qt event that the message now being handled stands for, or null.
    QEvent* QtEvent() const { return FQtEvent; }
    bool event(QEvent* Event) override;
    static void SetKeyShiftState(TShiftState Value) { FKeyShiftState = Value; }

private:
    // What becomes of a Qt mouse event: a message, nothing more (Qt's
    // double click after the press it came with), a press for the control
    // beneath (HTTRANSPARENT), or Qt's own handling (buttons with no message).
    enum TMouseTranslation { mtMessage, mtCounted, mtFallThrough, mtQtOnly };
    bool DispatchQtEvent(QEvent* Event, TMessage& Message);
    TMouseTranslation TranslateMouse(QEvent* Event, TMessage& Message);
    void FontChanged(TObject* Sender);
    void MarginsChanged(TObject* Sender);

    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    int FExplicitWidth = -1;
    int FExplicitHeight = -1;
    TAnchors FAnchors{ akLeft, akTop };
    TPoint FAnchorRules;
    TPoint FOriginalParentSize;
    std::unique_ptr<TMargins> FMargins;
    bool FAlignWithMargins = false;
    bool FAutoSize = false;
    bool FVisible = true;
    bool FEnabled = true;
    QString FCaption;
    QString FHint;
    bool FShowHint = false;
    TColor FColor = clWindow;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FDesktopFont = false;
    TStyleElements FStyleElements{ seFont, seClient, seBorder };
    // What every control does unless its class says otherwise.
    TControlStyle FControlStyle{ csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks };
    TControlState FControlState;
    bool FMouseCapture = false;
    QEvent* FQtEvent = nullptr;
    TMessage* FQtMessage = nullptr;
    std::pair<Qt::MouseButton, quint64> FLastQtPress{ Qt::NoButton, 0 };
    // The last left press that may begin a double click.
    bool FLastLeftPress = false;
    TPoint FLastLeftPressAt;
    std::uint32_t FLastLeftPressTime = 0;
    static std::uint32_t FMessageTime;
    static TShiftState FKeyShiftState;
};
