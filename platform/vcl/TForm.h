#pragma once
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TWinControl.h"

#include <QPointer>

enum TCloseAction { caNone, caHide, caFree, caMinimize };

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

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Enter and Esc pressed anywhere in the form are offered to its controls
    // as CM_DIALOGKEY first; a control that answers takes the key.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FocusChanged(QWidget* Old, QWidget* Now);

    QPointer<TWinControl> FActiveControl;
    int FModalResult = 0;
};
