#pragma once
#include <QRect>

class TControl;

// A control's bounds as its window was built, kept on the control the first
// time they are asked for: every fit lays the control out from its design
// again, whatever an earlier fit at another size made of it.
namespace TDesignedGeometry {

QRect Of(TControl* Control);

} // namespace TDesignedGeometry
