#include "platform/vcl/TFont.h"

#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace {

constexpr int PixelsPerInch = 96;
constexpr int PointsPerInch = 72;
// Height 0 asks for the default: the cell of the default 8-point font.
constexpr int DefaultCellHeight = 13;
// Where a font named by the program is missing (Tahoma on Linux), this one
// stands in.
const QString FallbackFamily = QStringLiteral("DejaVu Sans");

QFont FontWithPixelSize(const QString& Name, int PixelSize)
{
    QFont font(Name);
    font.setFamilies(QStringList{ Name, FallbackFamily });
    font.setPixelSize(PixelSize < 1 ? 1 : PixelSize);
    return font;
}

} // namespace

void TFont::SetName(const QString& Value)
{
    name_ = Value;
    fontValid_ = false;
}

void TFont::SetHeight(int Value)
{
    height_ = Value;
    fontValid_ = false;
}

int TFont::Size() const
{
    return static_cast<int>(std::lround(-height_ * double(PointsPerInch) / PixelsPerInch));
}

const QFont& TFont::ToQFont() const
{
    if (fontValid_)
        return font_;
    if (height_ < 0) {
        font_ = FontWithPixelSize(name_, -height_);
    } else {
        // The cell grows with the pixel size, not always by one: take the
        // largest size whose cell still fits.
        const int cell = height_ == 0 ? DefaultCellHeight : height_;
        int size = cell;
        font_ = FontWithPixelSize(name_, size);
        while (size > 1 && QFontMetrics(font_).height() > cell)
            font_ = FontWithPixelSize(name_, --size);
    }
    fontValid_ = true;
    return font_;
}
