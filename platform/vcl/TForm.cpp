/*
 * Turns Qt's window events into the form's own handlers and keeps track of the control that has
 * the focus. Focus changes arrive by the application's signal and set FActiveControl, which
 * SendCancelMode and WantsKey then send their messages to. Closing runs through CloseQuery and
 * DoClose, and the action that comes back decides what becomes of the window. Keys reach
 * eventFilter, which tries Enter and Escape as dialog keys before OfferKey hands a key to the
 * form.
 */
#include "platform/vcl/TForm.h"

#include "platform/vcl/DialogCodes.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TFormKeyRoute.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    setWindowFlag(Qt::Window);
    SetVisible(false);
    connect(qApp, &QApplication::focusChanged, this, &TForm::FocusChanged);
    TFormKeyRoute::Watch();
}

TForm::~TForm()
{
    // The widgets going with the form move the focus; the form is no longer
    // there to hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, &TForm::FocusChanged);
    if (OnDestroy)
        OnDestroy(this);
    if (Application && Application->MainForm() == this)
        Application->ForgetMainForm();
}

void TForm::SetCaption(const QString& Value)
{
    TWinControl::SetCaption(Value);
    setWindowTitle(Value);
}

void TForm::FocusChanged(QWidget*, QWidget* Now)
{
    // When the focus goes to another window or leaves the program, the form keeps its last active
    // control.
    if (!Now || Now->window() != this)
        return;
    QWidget* widget = Now;
    // Climbs from a Qt widget inside a control to the nearest one FindControl knows. The walk ends
    // at the form at the latest, since Now lies in its window; the form itself counts as no active
    // control.
    while (widget != this && !TWinControl::FindControl(widget))
        widget = widget->parentWidget();
    TWinControl* control = widget == this ? nullptr : TWinControl::FindControl(widget);
    if (control == FActiveControl)
        return;
    // Stored before the message goes out, so whoever handles it already finds the new control.
    FActiveControl = control;
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<intptr_t>(control));
}

void TForm::SendCancelMode(TControl* Sender)
{
    if (FActiveControl)
        FActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<intptr_t>(Sender));
}

void TForm::Show()
{
    SetVisible(true);
    raise();
}

void TForm::Close()
{
    // Leads to closeEvent, so closing from the program asks the same questions as closing the
    // window by hand.
    QWidget::close();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::closeEvent(QCloseEvent* event)
{
    // Ignored first, so every early return below leaves the window open; only the paths that
    // really close it accept the event.
    event->ignore();
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    // For the main form any action but caNone ends the application, caMinimize and caFree
    // included.
    if (Application && Application->MainForm() == this) {
        if (action == caNone)
            return;
        event->accept();
        Application->Terminate();
        return;
    }
    switch (action) {
    case caNone:
        return;
    case caMinimize:
        showMinimized();
        return;
    case caFree:
        // Deletion waits for the event loop, because the form is still handling this event.
        deleteLater();
        [[fallthrough]];
    case caHide:
        event->accept();
        SetVisible(false);
        return;
    }
}

void TForm::showEvent(QShowEvent* event)
{
    TWinControl::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored; it
    // neither places the form nor fires OnShow.
    if (event->spontaneous())
        return;
    // Placed before DoShow, so an OnShow handler finds the form in position and may still move it.
    PlaceAtFirstShow();
    DoShow();
}

void TForm::PlaceAtFirstShow()
{
    if (FShownOnce)
        return;
    // Later shows leave the form where it was last put.
    FShownOnce = true;
    QWidget* centre = nullptr;
    if (FPosition == poMainFormCenter && Application && Application->MainForm() != this)
        centre = Application->MainForm();
    // An owner that is no widget, or no owner, gives null here, and the screen is used instead.
    if (FPosition == poOwnerFormCenter)
        centre = dynamic_cast<QWidget*>(Owner());
    QRect area;
    if (centre && centre->isVisible())
        area = centre->frameGeometry();
    else if (FPosition != poDesigned && screen())
        area = screen()->availableGeometry();
    // On an area from 0 to 1919 across, the centre is 959; a form 400 wide has its own at 199, so
    // it goes to 760. With poDesigned the area stays invalid and the form is not moved.
    if (area.isValid())
        move(area.center() - rect().center());
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::BeforeDestruction()
{
    // DoDestroy runs once, however often this is called.
    if (FDestroying)
        return;
    FDestroying = true;
    DoDestroy();
}

void TForm::DragAcceptFiles(bool Accept)
{
    setAcceptDrops(Accept);
}

void TForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers a drop only where the drag was accepted. Any URL is let in here; dropEvent keeps
    // the local files, so the list it passes on can be empty.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    event->acceptProposedAction();
    DropFiles(files);
}

void TForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TForm::KeyUp(std::uint16_t& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TForm::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    TWinControl::resizeEvent(event);
    Resize();
}

void TForm::changeEvent(QEvent* event)
{
    TWinControl::changeEvent(event);
    // Qt sends this event on gaining and on losing activation; only the loss counts here.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        Deactivate();
}

void TForm::SetFormStyle(TFormStyle Value)
{
    FFormStyle = Value;
    setWindowFlag(Qt::WindowStaysOnTopHint, Value == fsStayOnTop);
}

void TForm::SetConstraints(const TSizeConstraints& Value)
{
    FConstraints = Value;
    setMinimumSize(Value.MinWidth, Value.MinHeight);
    // A maximum of 0 or less means no limit: MaxWidth 0 becomes QWIDGETSIZE_MAX, while 800 stays
    // 800.
    setMaximumSize(Value.MaxWidth > 0 ? Value.MaxWidth : QWIDGETSIZE_MAX,
        Value.MaxHeight > 0 ? Value.MaxHeight : QWIDGETSIZE_MAX);
}

bool TForm::OfferKey(QKeyEvent* Key)
{
    std::uint16_t code = VirtualKeys::FromKeyEvent(*Key);
    if (code == 0)
        return false;
    // A held key repeats its presses only; the system's repeated releases
    // between them are not the key going up.
    if (Key->type() == QEvent::KeyRelease && Key->isAutoRepeat())
        return false;
    const TShiftState shift = TShiftState::FromQt(Key->modifiers());
    if (Key->type() == QEvent::KeyPress)
        KeyDown(code, shift);
    else
        KeyUp(code, shift);
    // A handler that sets the code to 0 has used the key up, and eventFilter then stops the event.
    return code == 0;
}

void TForm::hideEvent(QHideEvent* event)
{
    TWinControl::hideEvent(event);
    // A window hidden by the system, as by minimizing, does not fire OnHide.
    if (OnHide && !event->spontaneous())
        OnHide(this);
}

bool TForm::WantsKey(uintptr_t Key) const
{
    if (!FActiveControl)
        return false;
    // The control can claim this one key, or all keys through its dialog code; either keeps
    // CM_DIALOGKEY from being sent.
    return FActiveControl->Perform(CM_WANTSPECIALKEY, Key, 0) != 0
        || (static_cast<unsigned>(FActiveControl->Perform(WM_GETDLGCODE, 0, 0)) & DLGC_WANTALLKEYS);
}

bool TForm::eventFilter(QObject* Watched, QEvent* Event)
{
    const bool keyEvent = Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease;
    if (!keyEvent || !Watched->isWidgetType() || static_cast<QWidget*>(Watched)->window() != this)
        return TWinControl::eventFilter(Watched, Event);
    auto* key = static_cast<QKeyEvent*>(Event);
    const int qtKey = key->key();
    // The dialog's own keys come before the preview: Enter on a focused
    // button is that button's, whatever the form makes of Enter elsewhere.
    if (Event->type() == QEvent::KeyPress
        && (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Escape)) {
        // Set before the message, which carries the key and its repeat bit but not the modifiers.
        SetKeyShiftState(TShiftState::FromQt(key->modifiers()));
        const uintptr_t vk = qtKey == Qt::Key_Escape ? VK_ESCAPE : VK_RETURN;
        if (!WantsKey(vk) && Perform(CM_DIALOGKEY, vk, key->isAutoRepeat() ? KF_REPEAT_BIT : 0) != 0)
            return true;
    }
    // Without FKeyPreview the form is offered only the keys sent to itself. Enter and Escape come
    // here too when no dialog key handling took them.
    if ((FKeyPreview || Watched == this) && TFormKeyRoute::FirstStep(static_cast<QWidget*>(Watched), key)
        && OfferKey(key))
        return true;
    return TWinControl::eventFilter(Watched, Event);
}
