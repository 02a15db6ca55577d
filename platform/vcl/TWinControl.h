#pragma once
#include "platform/vcl/TControl.h"

// A control that can hold other controls.
class TWinControl : public TControl {
    Q_OBJECT
public:
    using TControl::TControl;
};
