/*
 * Keeps a fixed table of dial settings by window class name. Find looks up a row and ApplyTo
 * copies it into a gauge, all but Size, which the caller must apply to its window itself.
 */
#include "controls/TGaugeLayout.h"

#include <iterator>

namespace {

constexpr TColor Green = 0x00C000;
// TColor keeps blue in the high byte: 0xFF8000 is blue 255, green 128 and red 0.
constexpr TColor Blue = 0xFF8000;

// TForm1's arc, and the narrower arc of the other dials.
constexpr double WideStart = 135, WideEnd = 405;
constexpr double NarrowStart = 125, NarrowEnd = 415;

const TGaugeLayout Layouts[] = {
    { "TForm1", 300, 0, 10, 10, "x1000 rpm", "0.000", WideStart, WideEnd, { 10, 0, clRed, WideStart, 270 } },
    { "TForm2", 200, 0, 50, 10, "B1 [ms]", "0.00", NarrowStart, NarrowEnd, { 25, 100, clRed, 90, 360 } },
    { "TForm3", 200, 0, 50, 10, "G1 [ms]", "0.0", NarrowStart, NarrowEnd, { 25, 100, Green, 90, 360 } },
    { "TForm4", 250, 0, 100, 10, "%", "0.0", WideStart, WideEnd, { 10, 0, clRed, WideStart, 270 } },
    { "TForm5", 220, 0, 5, 10, "bar", "0.00", NarrowStart, NarrowEnd, { 5, 0, clRed, 125, 290 } },
    { "TForm6", 220, -40, 80, 12, "\u00B0C", "0.0", NarrowStart, NarrowEnd, { -20, 33, Blue, 125, 290 } },
    { "TForm7", 220, 0, 5, 10, "V", "0.00", NarrowStart, NarrowEnd, { 5, 0, clRed, 125, 290 } },
    { "TForm8", 220, 0, 15, 15, "V", "0.00", NarrowStart, NarrowEnd, { 5, 0, clRed, 125, 290 } },
};

} // namespace

const TGaugeLayout* TGaugeLayout::Find(const QString& ClassName)
{
    // Case counts in the comparison. The result points into the static table, so it stays valid
    // and must not be freed.
    for (const TGaugeLayout& layout : Layouts)
        if (ClassName == QLatin1String(layout.ClassName))
            return &layout;
    return nullptr;
}

void TGaugeLayout::ApplyTo(TAdvSmoothGauge& Gauge) const
{
    Gauge.MinimumValue = Minimum;
    Gauge.MaximumValue = Maximum;
    Gauge.DivisionCount = Divisions;
    Gauge.SubDivisionCount = 4;
    Gauge.UnlimitedValue = true;
    // Read as UTF-8, since as Latin-1 the degree sign would come out as two characters.
    Gauge.DialText = QString::fromUtf8(DialText);
    Gauge.ValueFormat = QString::fromLatin1(ValueFormat);
    Gauge.Arc.StartAngle = ArcStart;
    Gauge.Arc.EndAngle = ArcEnd;
    Gauge.Arc.Threshold = Threshold;
    Gauge.update();
}
