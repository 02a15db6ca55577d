#pragma once
#include "controls/TMyCustomButton.h"

namespace Vcl::Morvctrls {

// The push button as the windows place it.
class TMyButton : public TMyCustomButton {
    Q_OBJECT
public:
    using TMyCustomButton::TMyCustomButton;
};

} // namespace Vcl::Morvctrls
