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

template <class T>
void TFont::Change(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

void TFont::Changed()
{
    FFontValid = false;
    if (OnChange)
        OnChange(this);
}

void TFont::SetName(const QString& Value)
{
    Change(FName, Value);
}

void TFont::SetHeight(int Value)
{
    Change(FHeight, Value);
}

int TFont::Size() const
{
    return static_cast<int>(std::lround(-FHeight * double(PointsPerInch) / PixelsPerInch));
}

void TFont::SetSize(int Value)
{
    SetHeight(-static_cast<int>(std::lround(Value * double(PixelsPerInch) / PointsPerInch)));
}

void TFont::SetColor(TColor Value)
{
    Change(FColor, Value);
}

void TFont::SetStyle(TFontStyles Value)
{
    Change(FStyle, Value);
}

void TFont::SetOrientation(int Value)
{
    Change(FOrientation, Value);
}

void TFont::SetQuality(TFontQuality Value)
{
    Change(FQuality, Value);
}

void TFont::SetCharset(TFontCharset Value)
{
    Change(FCharset, Value);
}

void TFont::SetPitch(TFontPitch Value)
{
    Change(FPitch, Value);
}

void TFont::Assign(const TFont& Source)
{
    if (&Source == this)
        return;
    const bool same = FName == Source.FName && FHeight == Source.FHeight && FColor == Source.FColor
        && FStyle == Source.FStyle && FOrientation == Source.FOrientation && FQuality == Source.FQuality
        && FCharset == Source.FCharset && FPitch == Source.FPitch;
    if (same)
        return;
    FName = Source.FName;
    FHeight = Source.FHeight;
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    FOrientation = Source.FOrientation;
    FQuality = Source.FQuality;
    FCharset = Source.FCharset;
    FPitch = Source.FPitch;
    Changed();
}

const QFont& TFont::ToQFont() const
{
    if (FFontValid)
        return FFont;
    if (FHeight < 0) {
        FFont = FontWithPixelSize(FName, -FHeight);
    } else {
        // The cell grows with the pixel size, not always by one: take the
        // largest size whose cell still fits.
        const int cell = FHeight == 0 ? DefaultCellHeight : FHeight;
        int size = cell;
        FFont = FontWithPixelSize(FName, size);
        while (size > 1 && QFontMetrics(FFont).height() > cell)
            FFont = FontWithPixelSize(FName, --size);
    }
    FFont.setBold(FStyle.Contains(fsBold));
    FFont.setItalic(FStyle.Contains(fsItalic));
    FFont.setUnderline(FStyle.Contains(fsUnderline));
    FFont.setStrikeOut(FStyle.Contains(fsStrikeOut));
    FFont.setFixedPitch(FPitch == fpFixed);
    if (FQuality == fqNonAntialiased || FQuality == fqDraft)
        FFont.setStyleStrategy(QFont::NoAntialias);
    FFontValid = true;
    return FFont;
}
