#pragma once
#include "controls/TMyCustomControl.h"

namespace Vcl::Morvctrls {

// A progress bar with no behaviour of its own yet.
class TMyCustomProgresBar : public TMyCustomControl {
    Q_OBJECT
public:
    using TMyCustomControl::TMyCustomControl;
};

} // namespace Vcl::Morvctrls
