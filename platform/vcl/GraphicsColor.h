#pragma once
#include "platform/vcl/TColor.h"

#include <QColor>

namespace GraphicsColor {

// The opaque colour a drawing call paints for a colour value, system colours
// resolved.
QColor ToQColor(TColor Color);

} // namespace GraphicsColor
