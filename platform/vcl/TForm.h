#pragma once
#include "platform/vcl/TKeyEvent.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TWinControl.h"

#include <QPointer>
#include <QStringList>

class QKeyEvent;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
// Where a form opens the first time it is shown.
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsStayOnTop };

// The smallest and largest size a form may take; 0 leaves a side free.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

using TCloseEvent = TClosure<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TClosure<void(TObject* Sender, bool& CanClose)>;

// A top-level window. Closing the application's main form ends the
// application's message loop.
class TForm : public TWinControl {
    Q_OBJECT
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    void SetCaption(const QString& Value) override;

    // The control inside the form that has the keyboard focus, or null. It
    // follows Qt's focus; every change sends CM_FOCUSCHANGED through the form
    // with the control in LParam.
    TWinControl* ActiveControl() const { return FActiveControl.data(); }
    // Tells the active control that Sender takes the mouse (CM_CANCELMODE).
    void SendCancelMode(TControl* Sender);

    void Show();
    void Close();
    virtual bool CloseQuery();

    // Set by a button that closes a dialog; 0 while none did.
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }

    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    const TSizeConstraints& Constraints() const { return FConstraints; }
    void SetConstraints(const TSizeConstraints& Value);
    // On: the form sees the keys of its controls first (KeyDown, KeyUp).
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }

    // The creation step: the application runs it once the constructor of a
    // form it creates has returned.
    virtual void DoCreate();
    // Runs the destruction step (DoDestroy) once, while the whole form still
    // exists: the application calls it before it frees its forms, a form's
    // own destructor when nobody did.
    void BeforeDestruction();

    // Whether files dragged from the desktop may be dropped on the form;
    // a drop reaches DropFiles.
    void DragAcceptFiles(bool Accept);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnResize;
    TNotifyEvent OnDeactivate;
    TKeyEvent OnKeyUp;

protected:
    virtual void DoShow();
    virtual void DoClose(TCloseAction& Action);
    virtual void DoDestroy() {}
    // The local files of a drop, in the order dropped; the drop is over when
    // it returns, whatever it did.
    virtual void DropFiles(const QStringList& Files) { Q_UNUSED(Files); }
    // A key went up in the form, or in one of its controls while KeyPreview
    // is on (KeyDown: the same for a key going down); setting Key to 0 keeps
    // the control from it.
    virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
    virtual void Resize();
    virtual void Deactivate();
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Enter and Esc pressed anywhere in the form are offered to its controls
    // as CM_DIALOGKEY first, unless the focused control wants the key for
    // itself (CM_WANTSPECIALKEY or WM_GETDLGCODE); a control that answers
    // takes the key. Every key of the form's window comes here through
    // TFormKeyRoute.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    friend class TFormKeyRoute;

private:
    void FocusChanged(QWidget* Old, QWidget* Now);

    // Whether the focused control takes the virtual key Key for itself.
    bool WantsKey(uintptr_t Key) const;
    // The key event for KeyDown or KeyUp; true when the handler took it.
    bool OfferKey(QKeyEvent* Key);
    void PlaceAtFirstShow();

    QPointer<TWinControl> FActiveControl;
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TSizeConstraints FConstraints;
    bool FKeyPreview = false;
    bool FShownOnce = false;
    bool FDestroying = false;
    int FModalResult = 0;
};
