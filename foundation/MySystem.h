#pragma once
#include "foundation/TSystemCounter.h"
#include "platform/vcl/TColor.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

// Base services: colours with alpha and their names, the system's error
// texts, handle checks, the clock behind the program's time stamps and the
// default spin count of locks.
namespace MySystem {

// 0xAARRGGBB: alpha in the top byte, then red, green, blue.
using ARGBColor = std::uint32_t;

struct TColorNameValue {
    ARGBColor Value;
    QStringView Name;
};

// The named colours (web colour names and values, Transparent, and None for
// 0), sorted by name without regard to letter case.
extern const std::array<TColorNameValue, 142> GdiPlusColorTable;

// System colours resolved to RGB, red and blue swapped, alpha 0xFF.
ARGBColor TColor2ARGB(TColor Color);
// Red and blue swapped, alpha dropped.
TColor ARGB2TColor(ARGBColor Color);

// The first entry with exactly this value, or null.
const TColorNameValue* ARGBColorToNameValue(ARGBColor Color);
// The entry of this name in any letter case, or null.
const TColorNameValue* ARGBIdentToNameValue(const QString& Name);
bool ARGBColorToIdent(ARGBColor Color, QString& Name);
bool IdentToARGBColor(const QString& Name, ARGBColor& Color);

// The colour's name, or "0x" and eight hexadecimal digits.
QString ARGBColorToString(ARGBColor Color);
// A colour name, or an integer (decimal, or hexadecimal after "$" or "0x");
// anything else raises EConvertError.
ARGBColor StringToARGBColor(const QString& Text);

// The system's text for a message: Flags must ask for a system message
// (0x1000); the low byte, when not 0, turns the text's line breaks into
// spaces. LanguageId 0 lets the system choose; only English (and neutral)
// texts exist. Empty when there is no text. Source is not used for system
// messages, and the texts have no inserts.
QString FormatMessageEx(std::uint32_t Flags, const void* Source, std::uint32_t MessageId, std::uint32_t LanguageId);

// Whether the file descriptor is open.
bool IsHandleValid(int Handle);

// Logical processors × 256, computed once.
std::uint32_t DefaultSpinCount();

// The counter behind the program-wide clock.
const TSystemCounter& StaticCounter();

// How the program-wide clock turns counter readings into 100-ns units:
// units = truncate(reading × Factor).
struct TSystemCounterScale {
    long double UnitsPerSecond;
    long double Factor; // UnitsPerSecond / counter frequency
};
const TSystemCounterScale& SystemCounter();

} // namespace MySystem
