#pragma once
#include <QColor>
#include <QImage>

// The marks that tell the link's state on the selected port's icon: a grey,
// an amber and a green ring in the lower right corner of a clear 16 x 16
// picture, drawn over the port's class icon.
namespace TPortRingPictures {

constexpr int Size = 16;
// Ring 0 grey (closed), 1 amber (open), 2 green (connected).
QColor Colour(int Ring);
QImage Picture(int Ring);

} // namespace TPortRingPictures
