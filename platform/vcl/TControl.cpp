#include "platform/vcl/TControl.h"

#include "platform/vcl/DoubleClick.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/MouseKeys.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TFocusCues.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TWinControl.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWindow>
#include <algorithm>
#include <unordered_set>

std::uint32_t TControl::FMessageTime = 0;
TShiftState TControl::FKeyShiftState;

namespace {

// Qt announces every tool tip set, also an unchanged one, and the setting
// editors set theirs again at every refresh.
void SetToolTipIfChanged(QWidget& Widget, const QString& Tip)
{
    if (Tip != Widget.toolTip())
        Widget.setToolTip(Tip);
}

// The message of a button going down, up or double-clicked: the left, right
// and middle buttons take three codes each from their down code; the extra
// buttons share theirs and tell themselves apart by the high word of WParam.
unsigned ButtonMessage(Qt::MouseButton Button, int Action, bool NonClient)
{
    unsigned first;
    switch (Button) {
    case Qt::LeftButton:
        first = WM_LBUTTONDOWN;
        break;
    case Qt::RightButton:
        first = WM_RBUTTONDOWN;
        break;
    case Qt::MiddleButton:
        first = WM_MBUTTONDOWN;
        break;
    case Qt::XButton1:
    case Qt::XButton2:
        first = WM_XBUTTONDOWN;
        break;
    default:
        return 0;
    }
    const unsigned message = first + static_cast<unsigned>(Action);
    return NonClient ? message - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN) : message;
}

uintptr_t MouseKeys(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers)
{
    uintptr_t keys = 0;
    keys |= (Buttons & Qt::LeftButton) ? MK_LBUTTON : 0;
    keys |= (Buttons & Qt::RightButton) ? MK_RBUTTON : 0;
    keys |= (Modifiers & Qt::ShiftModifier) ? MK_SHIFT : 0;
    keys |= (Modifiers & Qt::ControlModifier) ? MK_CONTROL : 0;
    keys |= (Buttons & Qt::MiddleButton) ? MK_MBUTTON : 0;
    keys |= (Buttons & Qt::XButton1) ? MK_XBUTTON1 : 0;
    keys |= (Buttons & Qt::XButton2) ? MK_XBUTTON2 : 0;
    return keys;
}

// Controls made without a parent whose colour waits to be shown; see
// ShowColor.
std::unordered_set<const QWidget*>& WaitingColours()
{
    static std::unordered_set<const QWidget*> waiting;
    return waiting;
}

// The palette's marks of a Window colour set, in every colour group.
QPalette::ResolveMask WindowBits()
{
    static const QPalette::ResolveMask bits = [] {
        QPalette mark;
        mark.setColor(QPalette::Window, Qt::black);
        return mark.resolveMask();
    }();
    return bits;
}

// Whether the widget's palette sets a Window colour of its own.
bool HasOwnColour(const QWidget& Widget)
{
    return (Widget.palette().resolveMask() & WindowBits()) != 0;
}

// Qt fills a window's background with its palette's Window colour, and its
// styles draw frames from it: the widget's palette shows the control's
// colour once it was set. A palette set on a widget makes its every
// reparenting, and every resolving of its children's palettes, cost more,
// and most controls are made without a parent and show their parent's
// colour; so a colour taken from a parent whose widget shows it already is
// inherited, not set, and a control without a parent waits with its colour
// until it is polished to show as a window, or, unless it takes its parent's
// colour, until it holds other widgets.
void ShowColor(QWidget& Widget, TColor Color, bool FromParent)
{
    const QPalette::ResolveMask windowBits = WindowBits();
    const QWidget* parent = Widget.parentWidget();
    if (!parent && !Widget.testAttribute(Qt::WA_WState_Polished)) {
        const QObjectList& children = Widget.children();
        if (FromParent
            || std::none_of(children.begin(), children.end(), [](QObject* Child) { return Child->isWidgetType(); })) {
            WaitingColours().insert(&Widget);
            return;
        }
    }
    WaitingColours().erase(&Widget);
    const QColor colour = GraphicsColor::ToQColor(Color);
    const auto shows = [&colour](const QPalette& Colors) {
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            if (Colors.color(group, QPalette::Window) != colour)
                return false;
        return true;
    };
    QPalette colors = Widget.palette();
    const bool own = (colors.resolveMask() & windowBits) != 0;
    if (FromParent && parent && shows(parent->palette())) {
        if (own) {
            colors.setResolveMask(colors.resolveMask() & ~windowBits);
            Widget.setPalette(colors);
        }
        return;
    }
    if (own && shows(colors))
        return;
    colors.setColor(QPalette::Window, colour);
    Widget.setPalette(colors);
}

} // namespace

TControl::TControl(TComponent* AOwner)
    : QWidget(nullptr)
    , TComponent(AOwner)
    , WindowProc(this, &TControl::WndProc)
    , FMargins(std::make_unique<TMargins>(3))
    , FFont(std::make_unique<TFont>())
{
    FMargins->OnChange = TNotifyEvent(this, &TControl::MarginsChanged);
    FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    TFocusCues::Watch();
}

TControl::~TControl()
{
    WaitingColours().erase(this);
    if (auto* parent = qobject_cast<TWinControl*>(parentWidget()))
        parent->ForgetChildControls();
}

void TControl::SetName(const QString& NewName)
{
    TComponent::SetName(NewName);
    setObjectName(NewName);
}

void TControl::SetParent(TWinControl* AParent)
{
    FParent = AParent;
    setParent(AParent);
    if (!AParent)
        return;
    UpdateAnchorRules();
    QWidget::setVisible(FVisible);
    // A control put into a parent takes what it inherits from there.
    Perform(CM_PARENTCOLORCHANGED, 0, 0);
    Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetVisible(bool Value)
{
    const bool changed = FVisible != Value;
    FVisible = Value;
    if (FParent || isWindow())
        QWidget::setVisible(Value);
    // An aligned control that comes or goes moves its neighbours: the
    // parent lays its edges out again, as it does when an alignment changes.
    if (changed && FParent && FAlign != alNone)
        FParent->AlignControl(this);
}

void TControl::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    setEnabled(Value);
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetCaption(const QString& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetHint(const QString& Value)
{
    FHint = Value;
    SetToolTipIfChanged(*this, FShowHint ? FHint : QString());
}

void TControl::SetShowHint(bool Value)
{
    FShowHint = Value;
    SetToolTipIfChanged(*this, FShowHint ? FHint : QString());
}

void TControl::SetColor(TColor Value)
{
    FParentColor = false;
    if (FColor == Value)
        return;
    FColor = Value;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value)
{
    if (FParentColor == Value)
        return;
    FParentColor = Value;
    if (Value)
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value)
{
    if (FParentFont == Value)
        return;
    FParentFont = Value;
    if (Value)
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::AssignParentFont(const TFont& Source)
{
    FFont->Assign(Source);
    FParentFont = true;
}

void TControl::SetDesktopFont(bool Value)
{
    // Taking the icon font is a change of the font, which clears the flag.
    if (Value)
        FFont->Assign(*Screen().IconFont());
    FDesktopFont = Value;
}

void TControl::SetStyleElements(TStyleElements Value)
{
    if (FStyleElements == Value)
        return;
    FStyleElements = Value;
    UpdateStyleElements();
}

QRegion TControl::UpdateRegion() const
{
    if (!FQtEvent || FQtEvent->type() != QEvent::Paint)
        return QRegion();
    return static_cast<QPaintEvent*>(FQtEvent)->region();
}

void TControl::FontChanged(TObject*)
{
    FParentFont = false;
    FDesktopFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

intptr_t TControl::Perform(unsigned Msg, uintptr_t WParam, intptr_t LParam)
{
    TMessage message{ Msg, WParam, LParam, 0 };
    WindowProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message)
{
    // The left button's state is kept before any handler sees the message.
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)
        FControlState << csLButtonDown;
    else if (Message.Msg == WM_LBUTTONUP)
        FControlState >> csLButtonDown;
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_PARENTFONTCHANGED:
        if (FParentFont && (Message.WParam || FParent)) {
            AssignParentFont(Message.WParam ? *reinterpret_cast<const TFont*>(Message.LParam) : *FParent->Font());
        }
        return;
    case CM_PARENTCOLORCHANGED:
        if (!FParentColor || !FParent)
            return;
        // The colour stays taken from the parent while the change is told.
        if (FColor != FParent->Color()) {
            FColor = FParent->Color();
            Perform(CM_COLORCHANGED, 0, 0);
        } else if (WaitingColours().count(this) || HasOwnColour(*this)) {
            // A new parent may show the same colour from a palette of its own.
            ShowColor(*this, FColor, true);
        }
        return;
    case CM_COLORCHANGED:
        ShowColor(*this, FColor, FParentColor);
        Invalidate();
        return;
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
        Invalidate();
        return;
    case CM_INVALIDATE:
        if (Message.WParam == 0)
            update();
        return;
    default:
        DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage& Message)
{
    if (Message.Msg == WM_QUERYUISTATE) {
        Message.Result = TFocusCues::Hidden(this) ? UISF_HIDEFOCUS : 0;
        return;
    }
    if (Message.Msg == WM_NCHITTEST) {
        const QPoint at = mapFromGlobal(QPoint(LParamX(Message.LParam), LParamY(Message.LParam)));
        Message.Result = contentsRect().contains(at) ? HTCLIENT : rect().contains(at) ? HTBORDER : HTNOWHERE;
        return;
    }
    if (Message.Msg == WM_NCLBUTTONDOWN && static_cast<intptr_t>(Message.WParam) == HTCAPTION) {
        // A press on a caption moves the window that holds the control.
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
        return;
    }
    if (&Message == FQtMessage && FQtEvent)
        Message.Result = QWidget::event(FQtEvent) ? 1 : 0;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if ((AWidth != width() || AHeight != height()) && !CanResize(AWidth, AHeight)) {
        AWidth = width();
        AHeight = height();
    }
    FExplicitWidth = AWidth;
    FExplicitHeight = AHeight;
    setGeometry(ALeft, ATop, AWidth, AHeight);
    UpdateAnchorRules();
    if (FParent)
        FParent->AlignControl(this);
}

void TControl::SetAlignedBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FExplicitWidth = ExplicitWidth();
    FExplicitHeight = ExplicitHeight();
    setGeometry(ALeft, ATop, AWidth, AHeight);
}

void TControl::SetAlign(TAlign Value)
{
    if (Value == FAlign)
        return;
    FAlign = Value;
    if (FParent)
        FParent->AlignControl(this);
}

void TControl::SetAnchors(TAnchors Value)
{
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    FOriginalParentSize = {};
    if (!FParent || FAnchors == TAnchors{ akLeft, akTop })
        return;
    const auto rule = [](bool Near, bool Far, int Position, int Size) {
        if (Far)
            return Near ? Size : Position;
        return Position + Size / 2;
    };
    FAnchorRules = { rule(FAnchors.Contains(akLeft), FAnchors.Contains(akRight), Left(), Width()),
        rule(FAnchors.Contains(akTop), FAnchors.Contains(akBottom), Top(), Height()) };
    const TRect client = FParent->ClientRect();
    TPoint size{ client.Width(), client.Height() };
    FParent->UpdateControlOriginalParentSize(this, size);
    FOriginalParentSize = size;
}

void TControl::SetAlignWithMargins(bool Value)
{
    if (Value == FAlignWithMargins)
        return;
    FAlignWithMargins = Value;
    if (FParent)
        FParent->AlignControl(this);
}

void TControl::MarginsChanged(TObject*)
{
    if (FAlignWithMargins && FParent)
        FParent->AlignControl(this);
}

void TControl::ChangeScale(int M, int D)
{
    if (D == 0)
        return;
    const auto scale = [M, D](int Value) { return static_cast<int>((static_cast<long long>(Value) * M + D / 2) / D); };
    SetBounds(scale(Left()), scale(Top()), scale(Width()), scale(Height()));
}

bool TControl::CanAutoSize(int&, int&)
{
    return true;
}

bool TControl::CanResize(int&, int&)
{
    return true;
}

void TControl::Invalidate()
{
    Perform(CM_INVALIDATE, 0, 0);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

bool TControl::DispatchMouse(const TMessage& Message)
{
    const int x = LParamX(Message.LParam), y = LParamY(Message.LParam);
    TShiftState shift = KeysToShiftState(Message.WParam);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A control that takes double clicks sees the second press of one
        // as a double click, as the system delivers it.
        const std::uint32_t time = MessageTime();
        const bool second = ControlStyle().Contains(csDoubleClicks)
            && (Message.Msg == WM_LBUTTONDBLCLK
                || (FLastLeftPress
                    && DoubleClick::Continues(x - FLastLeftPressAt.X, y - FLastLeftPressAt.Y,
                        time - FLastLeftPressTime)));
        FLastLeftPress = !second;
        FLastLeftPressAt = { x, y };
        FLastLeftPressTime = time;
        // Only a single press clicks when it is released.
        if (ControlStyle().Contains(csClickEvents) && !second)
            FControlState << csClicked;
        else
            FControlState >> csClicked;
        if (second && ControlStyle().Contains(csClickEvents))
            DblClick();
        MouseDown(mbLeft, second ? shift << ssLeft << ssDouble : shift << ssLeft, x, y);
        return true;
    }
    case WM_RBUTTONDOWN:
        MouseDown(mbRight, shift << ssRight, x, y);
        return true;
    case WM_RBUTTONDBLCLK:
        MouseDown(mbRight, shift << ssRight << ssDouble, x, y);
        return true;
    case WM_LBUTTONUP: {
        const bool clicked = FControlState.Contains(csClicked);
        FControlState >> csClicked;
        MouseUp(mbLeft, shift, x, y);
        if (clicked && rect().contains(x, y))
            Click();
        return true;
    }
    case WM_RBUTTONUP:
        MouseUp(mbRight, shift, x, y);
        return true;
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        return true;
    default:
        return false;
    }
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

// --- Qt's events as messages ----------------------------------------------

bool TControl::event(QEvent* Event)
{
    TMessage message;
    switch (Event->type()) {
    case QEvent::Paint:
        message.Msg = WM_PAINT;
        break;
    case QEvent::Leave:
        message.Msg = WM_MOUSELEAVE;
        break;
    case QEvent::FocusIn:
        message.Msg = WM_SETFOCUS;
        break;
    case QEvent::FocusOut:
        // By now the application names the widget that takes the focus.
        message.Msg = WM_KILLFOCUS;
        message.WParam = reinterpret_cast<uintptr_t>(QApplication::focusWidget());
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(Event);
        message.WParam = VirtualKeys::FromKeyEvent(*key);
        if (message.WParam == 0)
            return QWidget::event(Event);
        message.Msg = Event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
        FKeyShiftState = TShiftState::FromQt(key->modifiers());
        message.LParam = key->isAutoRepeat() || Event->type() == QEvent::KeyRelease ? KF_REPEAT_BIT : 0;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // A greyed control is deaf to the mouse, as Qt's own widgets are:
        // Qt turns the event away and it goes on to the parent.
        if (!isEnabled())
            return QWidget::event(Event);
        switch (TranslateMouse(Event, message)) {
        case mtMessage:
            break;
        case mtCounted:
            // Qt's own handlers still see it; the parent does not.
            QWidget::event(Event);
            Event->accept();
            return true;
        case mtFallThrough:
            return false;
        case mtQtOnly:
            return QWidget::event(Event);
        }
        break;
    case QEvent::ParentChange:
    case QEvent::Polish:
    case QEvent::ChildAdded: {
        // A colour waiting to be shown, once Qt has polished the widget;
        // within SetParent the parent's colour comes next, as a message.
        const bool handled = QWidget::event(Event);
        if (WaitingColours().count(this) && !(FParentColor && FParent && FParent == parentWidget()))
            ShowColor(*this, FColor, FParentColor);
        return handled;
    }
    default:
        return QWidget::event(Event);
    }
    return DispatchQtEvent(Event, message);
}

bool TControl::DispatchQtEvent(QEvent* Event, TMessage& Message)
{
    QEvent* const outerEvent = std::exchange(FQtEvent, Event);
    TMessage* const outerMessage = std::exchange(FQtMessage, &Message);
    try {
        WindowProc(Message);
    } catch (...) {
        // Nothing may leave an event handler: the application shows the
        // exception once this event is over.
        if (Application)
            Application->HandleExceptionLater(this, std::current_exception());
    }
    FQtEvent = outerEvent;
    FQtMessage = outerMessage;
    return true;
}

TControl::TMouseTranslation TControl::TranslateMouse(QEvent* Event, TMessage& Message)
{
    auto* mouse = static_cast<QMouseEvent*>(Event);
    FMessageTime = static_cast<std::uint32_t>(mouse->timestamp());
    FKeyShiftState = TShiftState::FromQt(mouse->modifiers());
    const QPoint at = mouse->position().toPoint();
    const QPoint client = at - contentsRect().topLeft();
    Message.WParam = MouseKeys(mouse->buttons(), mouse->modifiers());
    Message.LParam = PointToLParam(client.x(), client.y());
    if (Event->type() == QEvent::MouseMove) {
        Message.Msg = WM_MOUSEMOVE;
        return mtMessage;
    }
    const bool down = Event->type() != QEvent::MouseButtonRelease;
    const bool doubleClick = Event->type() == QEvent::MouseButtonDblClick;
    if (doubleClick && FLastQtPress == std::pair{ mouse->button(), mouse->timestamp() }) {
        // Qt follows a press with a double-click event of its own: the
        // press has been counted already.
        return mtCounted;
    }
    if (down && !doubleClick)
        FLastQtPress = { mouse->button(), mouse->timestamp() };
    intptr_t hit = HTCLIENT;
    if (down) {
        const QPoint global = mouse->globalPosition().toPoint();
        hit = Perform(WM_NCHITTEST, 0, PointToLParam(global.x(), global.y()));
        if (hit == HTTRANSPARENT) {
            // The press falls through to the control beneath.
            Event->ignore();
            return mtFallThrough;
        }
    } else if (!contentsRect().contains(at) && rect().contains(at)) {
        hit = HTBORDER;
    }
    const bool nonClient = hit != HTCLIENT;
    const int action = doubleClick ? 2 : down ? 0 : 1;
    Message.Msg = ButtonMessage(mouse->button(), action, nonClient);
    if (Message.Msg == 0)
        return mtQtOnly;
    if (nonClient) {
        const QPoint global = mouse->globalPosition().toPoint();
        Message.WParam = static_cast<uintptr_t>(hit);
        Message.LParam = PointToLParam(global.x(), global.y());
    }
    if (mouse->button() == Qt::XButton1 || mouse->button() == Qt::XButton2)
        Message.WParam |= static_cast<uintptr_t>(mouse->button() == Qt::XButton1 ? 1 : 2) << 16;
    return mtMessage;
}
