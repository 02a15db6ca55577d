/*
 * Splits a resolved colour into its bytes, red lowest: 0x0000FF becomes pure red.
 */
#include "platform/vcl/GraphicsColor.h"

namespace GraphicsColor {

QColor ToQColor(TColor Color)
{
    const TColor rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

} // namespace GraphicsColor
