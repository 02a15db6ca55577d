#pragma once
// The pixels of a picture, or of an area of it, painted exactly in one colour.
#include <QImage>
#include <QRect>

inline int PixelsIn(const QImage& Image, QRgb Colour, QRect Area)
{
    Area &= Image.rect();
    int count = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            count += Image.pixel(x, y) == Colour;
    return count;
}

inline int PixelsIn(const QImage& Image, QRgb Colour)
{
    return PixelsIn(Image, Colour, Image.rect());
}
