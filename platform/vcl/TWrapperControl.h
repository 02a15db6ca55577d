#pragma once
#include "platform/vcl/TWinControl.h"

// A control whose work a Qt widget does: the widget fills the client area,
// shows the control's font and font colour, and takes the focus for it.
class TWrapperControl : public TWinControl {
    Q_OBJECT
public:
    TWrapperControl(TComponent* AOwner, QWidget* Inner);
    ~TWrapperControl() override;

    QWidget* Inner() const { return FInner; }
    void SetFocus();
    bool Focused() const;
    bool CanFocus() const;

    void Dispatch(TMessage& Message) override;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void ApplyFont();

private:
    QWidget* FInner;
};
