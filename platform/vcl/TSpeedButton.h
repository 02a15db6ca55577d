#pragma once
#include "platform/vcl/TControl.h"

// A flat tool button that shows a picture; its text is only its hint.
class TSpeedButton : public TControl {
public:
    using TControl::TControl;
};
