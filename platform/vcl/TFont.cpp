#include "platform/vcl/TFont.h"

#include <QFontMetrics>
#include <QStringList>
#include <cmath>
#include <map>
#include <utility>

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

// The largest pixel size of the family whose cell still fits Cell pixels:
// the cell grows with the pixel size, not always by one. Every control's font
// asks for the same few, so each is measured once.
int PixelSizeForCell(const QString& Name, int Cell)
{
    static thread_local std::map<std::pair<QString, int>, int> sizes;
    const auto known = sizes.find({ Name, Cell });
    if (known != sizes.end())
        return known->second;
    int size = Cell;
    while (size > 1 && QFontMetrics(FontWithPixelSize(Name, size)).height() > Cell)
        --size;
    sizes.emplace(std::make_pair(Name, Cell), size);
    return size;
}

} // namespace

template <class T>
void TFont::Change(T& Field, const T& Value, bool Shaping)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed(Shaping);
}

void TFont::Changed(bool Shaping)
{
    // The colour, the orientation and the character set leave Qt's font as
    // it is: a canvas that takes a control's font and then its own colour
    // at every paint keeps the font Qt has loaded.
    if (Shaping)
        FFontValid = false;
    if (OnChange)
        OnChange(this);
}

void TFont::SetName(const QString& Value)
{
    Change(FName, Value, true);
}

void TFont::SetHeight(int Value)
{
    Change(FHeight, Value, true);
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
    Change(FColor, Value, false);
}

void TFont::SetStyle(TFontStyles Value)
{
    Change(FStyle, Value, true);
}

void TFont::SetOrientation(int Value)
{
    Change(FOrientation, Value, false);
}

void TFont::SetQuality(TFontQuality Value)
{
    Change(FQuality, Value, true);
}

void TFont::SetCharset(TFontCharset Value)
{
    Change(FCharset, Value, false);
}

void TFont::SetPitch(TFontPitch Value)
{
    Change(FPitch, Value, true);
}

void TFont::Assign(const TFont& Source)
{
    if (&Source == this)
        return;
    const bool sameShape = FName == Source.FName && FHeight == Source.FHeight && FStyle == Source.FStyle
        && FQuality == Source.FQuality && FPitch == Source.FPitch;
    if (sameShape && FColor == Source.FColor && FOrientation == Source.FOrientation && FCharset == Source.FCharset)
        return;
    FName = Source.FName;
    FHeight = Source.FHeight;
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    FOrientation = Source.FOrientation;
    FQuality = Source.FQuality;
    FCharset = Source.FCharset;
    FPitch = Source.FPitch;
    Changed(!sameShape);
}

const QFont& TFont::ToQFont() const
{
    if (FFontValid)
        return FFont;
    if (FHeight < 0)
        FFont = FontWithPixelSize(FName, -FHeight);
    else
        FFont = FontWithPixelSize(FName, PixelSizeForCell(FName, FHeight == 0 ? DefaultCellHeight : FHeight));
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
