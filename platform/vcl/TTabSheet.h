#pragma once
#include "platform/vcl/TWinControl.h"

// One page of a page control; its caption is the text of its tab.
class TTabSheet : public TWinControl {
public:
    using TWinControl::TWinControl;
};
