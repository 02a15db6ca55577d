#pragma once
// A colour dragged in the switch panel's settings, from a palette colour, a
// cell of the colour grid or a part of the large picture: a square of the
// colour follows the pointer, which hides while a target takes the colour.
#include "platform/vcl/TDragControlObject.h"

#include <cstdint>

class TDragColorObject : public TDragControlObject {
public:
    // Where the colour came from; -1 where it does not apply.
    struct TSource {
        int Palette = -1;
        int Column = -1, Row = -1;
        int Part = -1;
    };
    // Colour: 0x00BBGGRR.
    TDragColorObject(QWidget* Control, std::uint32_t Colour, TSource Source);

    std::uint32_t Colour() const { return FColour; }
    const TSource& Source() const { return FSource; }
    Qt::CursorShape GetDragCursor(bool Accepted, int X, int Y) const override;
    // 16 pixels at 96 dots an inch, as many more as the screen has.
    QImage GetDragImages() const override;

private:
    std::uint32_t FColour;
    TSource FSource;
};
