#pragma once
// The RGB switch panel's layer sets (a base picture, the button mask and the
// four LED masks, and in the large set also the highlight masks of the same
// five parts), the highlights a picture can carry, and the part of the large
// picture under a point.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TPngImage;

using TSwitchPanelLayers = std::vector<std::unique_ptr<TPngImage>>;
// The parts, the button and LEDs 1 to 4, each with a mask after the base
// picture; the highlight masks of a large set follow in the same order.
constexpr std::size_t SwitchPanelParts = 5;
// One highlight per part: alpha in the top byte, then blue, green, red; 0
// for none.
using TSwitchPanelHighlights = std::array<std::uint32_t, SwitchPanelParts>;

// The marked part of the large preview.
constexpr std::uint32_t SwitchPanelMarkColour = 0x80DBC27E;

// The part of the large picture at a point given as fractions of the shown
// picture from the top and from the left: 0 the button, 1 to 4 an LED, -1
// none.
int SwitchPictureHitTest(const TSwitchPanelLayers& LargeLayers, double Y, double X);
