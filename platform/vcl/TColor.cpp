#include "platform/vcl/TColor.h"

#include <array>

namespace {

// The system colours of a default desktop theme, by index, as 0x00BBGGRR.
constexpr std::array<TColor, 31> SystemColors = {
    0xC8C8C8, // scroll bar
    0x000000, // desktop
    0xD1B499, // active caption
    0xDBCDBF, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xFCF7F4, // inactive border
    0xABABAB, // application workspace
    0xD77800, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // tooltip text
    0xE1FFFF, // tooltip background
    0x000000, // (unused)
    0xCC6600, // hot-tracked item
    0xEAD1B9, // active caption gradient
    0xF2E4D7, // inactive caption gradient
    0xD77800, // menu highlight
    0xF0F0F0, // menu bar
};

} // namespace

TColor ColorToRGB(TColor Color)
{
    if (Color >= 0)
        return Color;
    const auto index = static_cast<std::size_t>(Color & 0xFF);
    return index < SystemColors.size() ? SystemColors[index] : 0;
}
