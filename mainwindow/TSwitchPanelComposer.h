#pragma once
// The RGB switch panel's picture composed from one layer set: the base
// picture, the button mask and the four LED masks, and in the large set also
// the highlight masks of the same five parts. The layers never change once
// loaded, so they are prepared once: the base in the picture's format, the
// masks as grey levels, and for each part the stretch of every line that
// its masks reach. Composing then copies the base and works only on those
// stretches; everything else of the base stays as it is.
#include "mainwindow/SwitchPanelCompositing.h"

#include <QImage>

#include <cstdint>
#include <vector>

class TSwitchPanelComposer {
public:
    explicit TSwitchPanelComposer(const TSwitchPanelLayers& Layers);

    // The picture of the panel at a level (0 nothing lit, 1 reserve, 2 to 5
    // one to four level LEDs) and a button state (0 petrol, 1 gas), coloured
    // from the settings block when one is given, else in the panel's standard
    // colours; a null picture when the layers are missing or of unequal
    // sizes.
    QImage Render(const TSwitchPanelHighlights* Highlights, const std::uint8_t* Block, int Level, int State) const;

private:
    // The pixels First to Last of line Y.
    struct TStretch {
        int Y, First, Last;
    };
    struct TPart {
        QImage Mask;
        QImage Marks;                 // null without a highlight mask
        std::vector<TStretch> Plain;  // where the mask is not 0
        std::vector<TStretch> Marked; // where the mask or the highlight mask is not 0
    };

    // The stretches of each line where the mask, or with Marks the mask or
    // the highlight mask, is not 0.
    static std::vector<TStretch> Stretches(const QImage& Mask, const QImage& Marks);

    QImage FBase;
    std::vector<TPart> FParts;
    // Highlight masks of another size than the base refuse a highlighted
    // picture.
    bool FMarksFit = true;
};
