/*
 * Finds the part under a point, first by the button's circle, then by comparing the red levels of
 * the LED masks.
 */
#include "mainwindow/SwitchPanelCompositing.h"

#include "platform/vcl/TPngImage.h"

#include <algorithm>
#include <cmath>

int SwitchPictureHitTest(const TSwitchPanelLayers& LargeLayers, double Y, double X)
{
    // The radius is about 0.253 of the picture, so the button wins over any LED mask there.
    if ((0.5 - X) * (0.5 - X) + (0.5 - Y) * (0.5 - Y) <= 0.064)
        return 0;
    if (X < 0 || X > 1 || Y < 0 || Y > 1)
        return -1;
    int result = -1;
    int best = 0;
    for (unsigned led = 1; led <= 4; ++led) {
        // LED 1 is at index 7: base 0, masks 1 to 5, button highlight 6.
        const std::size_t index = SwitchPanelParts + 1 + led;
        if (index >= LargeLayers.size() || !LargeLayers[index] || LargeLayers[index]->Empty())
            break;
        const QImage& mask = LargeLayers[index]->Image();
        // At X = 1 the rounded position equals the width, one past the last pixel.
        const int px = std::min(static_cast<int>(std::lround(X * mask.width())), mask.width() - 1);
        const int py = std::min(static_cast<int>(std::lround(Y * mask.height())), mask.height() - 1);
        const int v = qRed(mask.pixel(px, py));
        // On equal levels the later LED wins; the first weaker one after a hit ends the search.
        if (v > 0 && v >= best) {
            result = static_cast<int>(led);
            best = v;
        } else if (result >= 0) {
            break;
        }
    }
    return result;
}
