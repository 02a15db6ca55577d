#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TSize.h"

#include <QString>

class TCanvas;

// Texts and cell colours shared by the map chart's tables.
namespace MapTableText {

// Format, sample and unit of a table axis.
struct TAxisText {
    const char* Format;
    const char* Sample;
    const char* Unit;
    double Scale;
};

inline constexpr const char* HeaderSample = "0000";
// The smallest font (its cell height) a column heading of a table takes,
// and the heading row that holds it.
inline constexpr int SmallestHeadingFont = 10;
inline constexpr int HeadingRowHeight = SmallestHeadingFont + 2;
inline constexpr const char* CellSample = "-00";
inline constexpr TAxisText PercentAxis{ "%2.0f", "00", "%", 100 };
inline constexpr TAxisText BarAxis{ "%4.2f", "0.00", "Bar", 1 };
inline constexpr TAxisText TwoBarAxis{ "%4.2f", "0.00", "Bar", 2 };
inline constexpr TAxisText InjectionAxis{ "%4.1f", "10.0", "ms", 20.0 };

// The colour of an RPM-correction cell of Percent: white at 0, towards red
// above and towards blue below, each channel kept within 0..255.
TColor CorrectionCellColor(int Percent);

// Picks the variant that fits the box (W, H) best, narrower than the box
// before wider, and sets the canvas font height for it (never below
// MinHeight); Extent is the chosen variant's extent at that height.
int FitText(TCanvas* Canvas, TSize Box, const QString* Variants, int Count, int MinHeight, TSize& Extent);

} // namespace MapTableText
