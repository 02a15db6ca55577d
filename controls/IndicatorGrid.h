#pragma once

class TCustomGridPanel;
class TWinControl;

namespace Vcl::Morvctrls {

// The grid that fills an indicator panel: named "grid", client-aligned,
// without bevel or caption.
TCustomGridPanel* NewIndicatorGrid(TWinControl* Panel);

} // namespace Vcl::Morvctrls
