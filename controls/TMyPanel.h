#pragma once
#include "controls/TMyCustomPanel.h"

namespace Vcl::Morvctrls {

// The panel as the windows place it.
class TMyPanel : public TMyCustomPanel {
    Q_OBJECT
public:
    using TMyCustomPanel::TMyCustomPanel;
};

} // namespace Vcl::Morvctrls
