#pragma once
#include <QRect>

#include <vector>

class TControl;
class TCustomGridPanel;

// A control's bounds as its window was built, kept on the control the first
// time they are asked for: every fit lays the control out from its design
// again, whatever an earlier fit at another size made of it.
namespace TDesignedGeometry {

QRect Of(TControl* Control);
// A grid panel's column shares as built, in percent of its width.
std::vector<double> ColumnShares(TCustomGridPanel* Grid);

} // namespace TDesignedGeometry
