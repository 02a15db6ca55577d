#pragma once
#include "platform/vcl/TWinControl.h"

// A control whose face is one Qt widget filling its client area; the
// widget follows the control's font, enabled state and size.
class TEmbeddedWidget : public TWinControl {
    Q_OBJECT
public:
    TEmbeddedWidget(TComponent* AOwner, QWidget* Inner);

    void Dispatch(TMessage& Message) override;

protected:
    QWidget* Inner() const { return FInner; }
    void resizeEvent(QResizeEvent* Event) override;

private:
    QWidget* FInner;
};
