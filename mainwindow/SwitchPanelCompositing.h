#pragma once
// The RGB switch panel's picture composed from its layers: a base picture,
// the button mask and the four LED masks, and in the large set also the
// highlight masks of the same five parts; and the part of the large picture
// under a point.
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TPngImage;

using TSwitchPanelLayers = std::vector<std::unique_ptr<TPngImage>>;
// One highlight per part (button, LEDs 1 to 4): alpha in the top byte, then
// blue, green, red; 0 for none.
using TSwitchPanelHighlights = std::array<std::uint32_t, 5>;

// The marked part of the large preview.
constexpr std::uint32_t SwitchPanelMarkColour = 0x80DBC27E;

// The picture of the panel at a level (0 nothing lit, 1 reserve, 2 to 5 one
// to four level LEDs) and a button state (0 petrol, 1 gas), coloured from
// the settings block when one is given, else in the panel's standard
// colours; a null picture when the layers are missing or of unequal sizes.
QImage RenderSwitchPanelImage(const TSwitchPanelLayers& Layers, const TSwitchPanelHighlights* Highlights,
    const std::uint8_t* Block, int Level, int State);

// The part of the large picture at a point given as fractions of the shown
// picture from the top and from the left: 0 the button, 1 to 4 an LED, -1
// none.
int SwitchPictureHitTest(const TSwitchPanelLayers& LargeLayers, double Y, double X);
