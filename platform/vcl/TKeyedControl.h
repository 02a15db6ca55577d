#pragma once
// A custom control that takes the keys pressed on it as KeyDown with their
// virtual key code, as a windowed control of its own gets them, and paints
// again when it gains or loses the focus (which it shows).
#include "platform/vcl/TCustomControl.h"

class TKeyedControl : public TCustomControl {
    Q_OBJECT
public:
    using TCustomControl::TCustomControl;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
};
