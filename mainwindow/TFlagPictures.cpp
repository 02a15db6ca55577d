#include "mainwindow/TFlagPictures.h"

#include "foundation/TModulJezyka.h"

#include <QPainter>

#include <vector>

namespace TFlagPictures {

namespace {

// Horizontal stripes of equal height inside a thin grey frame, below a
// clear top and bottom row so that the flag reads as a 3 : 2 picture.
QImage Stripes(const std::vector<QColor>& Colours)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int top = 2, height = Size - 2 * top;
    const int count = static_cast<int>(Colours.size());
    for (int stripe = 0; stripe < count; ++stripe) {
        const int from = top + height * stripe / count, to = top + height * (stripe + 1) / count;
        painter.fillRect(0, from, Size, to - from, Colours[static_cast<std::size_t>(stripe)]);
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, top, Size - 1, height - 1);
    return image;
}

} // namespace

QImage Picture(int LanguageId)
{
    switch (LanguageId) {
    case TModulJezyka::LanguageRussian:
        return Stripes({ QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E) });
    case TModulJezyka::LanguageUkrainian:
        return Stripes({ QColor(0x00, 0x57, 0xB7), QColor(0xFF, 0xD7, 0x00) });
    default: {
        QImage clear(Size, Size, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }
    }
}

} // namespace TFlagPictures
