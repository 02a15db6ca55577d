/*
 * Converts colours between the TColor layout and 0xAARRGGBB and between values and texts, and
 * answers a few system queries. The colour texts rest on one name-sorted table: a value is looked
 * up front to back, a name by binary search, and a text that is no name falls through to a strict
 * integer parser that raises EConvertError. Lookups report a miss by null or false and leave the
 * caller's output as it was. The spin count, the counter and the clock scale are function-local
 * statics built on first call, the scale from the counter's frequency.
 */
#include "foundation/MySystem.h"

#include "foundation/MyString.h"
#include "platform/system/SystemMessageTable.h"
#include "platform/vcl/EConvertError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <thread>

namespace MySystem {

namespace {

// Entries must stay in case-insensitive name order, because the search by name is a binary one and
// could miss an entry out of place. Two values occur twice, 0xFF00FFFF as Aqua and Cyan and
// 0xFFFF00FF as Fuchsia and Magenta; the search by value gives the earlier name. The entry count
// is part of the type, so adding a colour also changes the header's declaration.
constexpr std::array<TColorNameValue, 142> colorTable = { {
    { 0xFFF0F8FF, u"AliceBlue" },
    { 0xFFFAEBD7, u"AntiqueWhite" },
    { 0xFF00FFFF, u"Aqua" },
    { 0xFF7FFFD4, u"Aquamarine" },
    { 0xFFF0FFFF, u"Azure" },
    { 0xFFF5F5DC, u"Beige" },
    { 0xFFFFE4C4, u"Bisque" },
    { 0xFF000000, u"Black" },
    { 0xFFFFEBCD, u"BlanchedAlmond" },
    { 0xFF0000FF, u"Blue" },
    { 0xFF8A2BE2, u"BlueViolet" },
    { 0xFFA52A2A, u"Brown" },
    { 0xFFDEB887, u"BurlyWood" },
    { 0xFF5F9EA0, u"CadetBlue" },
    { 0xFF7FFF00, u"Chartreuse" },
    { 0xFFD2691E, u"Chocolate" },
    { 0xFFFF7F50, u"Coral" },
    { 0xFF6495ED, u"CornflowerBlue" },
    { 0xFFFFF8DC, u"Cornsilk" },
    { 0xFFDC143C, u"Crimson" },
    { 0xFF00FFFF, u"Cyan" },
    { 0xFF00008B, u"DarkBlue" },
    { 0xFF008B8B, u"DarkCyan" },
    { 0xFFB8860B, u"DarkGoldenrod" },
    { 0xFFA9A9A9, u"DarkGray" },
    { 0xFF006400, u"DarkGreen" },
    { 0xFFBDB76B, u"DarkKhaki" },
    { 0xFF8B008B, u"DarkMagenta" },
    { 0xFF556B2F, u"DarkOliveGreen" },
    { 0xFFFF8C00, u"DarkOrange" },
    { 0xFF9932CC, u"DarkOrchid" },
    { 0xFF8B0000, u"DarkRed" },
    { 0xFFE9967A, u"DarkSalmon" },
    { 0xFF8FBC8F, u"DarkSeaGreen" },
    { 0xFF483D8B, u"DarkSlateBlue" },
    { 0xFF2F4F4F, u"DarkSlateGray" },
    { 0xFF00CED1, u"DarkTurquoise" },
    { 0xFF9400D3, u"DarkViolet" },
    { 0xFFFF1493, u"DeepPink" },
    { 0xFF00BFFF, u"DeepSkyBlue" },
    { 0xFF696969, u"DimGray" },
    { 0xFF1E90FF, u"DodgerBlue" },
    { 0xFFB22222, u"Firebrick" },
    { 0xFFFFFAF0, u"FloralWhite" },
    { 0xFF228B22, u"ForestGreen" },
    { 0xFFFF00FF, u"Fuchsia" },
    { 0xFFDCDCDC, u"Gainsboro" },
    { 0xFFF8F8FF, u"GhostWhite" },
    { 0xFFFFD700, u"Gold" },
    { 0xFFDAA520, u"Goldenrod" },
    { 0xFF808080, u"Gray" },
    { 0xFF008000, u"Green" },
    { 0xFFADFF2F, u"GreenYellow" },
    { 0xFFF0FFF0, u"Honeydew" },
    { 0xFFFF69B4, u"HotPink" },
    { 0xFFCD5C5C, u"IndianRed" },
    { 0xFF4B0082, u"Indigo" },
    { 0xFFFFFFF0, u"Ivory" },
    { 0xFFF0E68C, u"Khaki" },
    { 0xFFE6E6FA, u"Lavender" },
    { 0xFFFFF0F5, u"LavenderBlush" },
    { 0xFF7CFC00, u"LawnGreen" },
    { 0xFFFFFACD, u"LemonChiffon" },
    { 0xFFADD8E6, u"LightBlue" },
    { 0xFFF08080, u"LightCoral" },
    { 0xFFE0FFFF, u"LightCyan" },
    { 0xFFFAFAD2, u"LightGoldenrodYellow" },
    { 0xFFD3D3D3, u"LightGray" },
    { 0xFF90EE90, u"LightGreen" },
    { 0xFFFFB6C1, u"LightPink" },
    { 0xFFFFA07A, u"LightSalmon" },
    { 0xFF20B2AA, u"LightSeaGreen" },
    { 0xFF87CEFA, u"LightSkyBlue" },
    { 0xFF778899, u"LightSlateGray" },
    { 0xFFB0C4DE, u"LightSteelBlue" },
    { 0xFFFFFFE0, u"LightYellow" },
    { 0xFF00FF00, u"Lime" },
    { 0xFF32CD32, u"LimeGreen" },
    { 0xFFFAF0E6, u"Linen" },
    { 0xFFFF00FF, u"Magenta" },
    { 0xFF800000, u"Maroon" },
    { 0xFF66CDAA, u"MediumAquamarine" },
    { 0xFF0000CD, u"MediumBlue" },
    { 0xFFBA55D3, u"MediumOrchid" },
    { 0xFF9370DB, u"MediumPurple" },
    { 0xFF3CB371, u"MediumSeaGreen" },
    { 0xFF7B68EE, u"MediumSlateBlue" },
    { 0xFF00FA9A, u"MediumSpringGreen" },
    { 0xFF48D1CC, u"MediumTurquoise" },
    { 0xFFC71585, u"MediumVioletRed" },
    { 0xFF191970, u"MidnightBlue" },
    { 0xFFF5FFFA, u"MintCream" },
    { 0xFFFFE4E1, u"MistyRose" },
    { 0xFFFFE4B5, u"Moccasin" },
    { 0xFFFFDEAD, u"NavajoWhite" },
    { 0xFF000080, u"Navy" },
    { 0x00000000, u"None" },
    { 0xFFFDF5E6, u"OldLace" },
    { 0xFF808000, u"Olive" },
    { 0xFF6B8E23, u"OliveDrab" },
    { 0xFFFFA500, u"Orange" },
    { 0xFFFF4500, u"OrangeRed" },
    { 0xFFDA70D6, u"Orchid" },
    { 0xFFEEE8AA, u"PaleGoldenrod" },
    { 0xFF98FB98, u"PaleGreen" },
    { 0xFFAFEEEE, u"PaleTurquoise" },
    { 0xFFDB7093, u"PaleVioletRed" },
    { 0xFFFFEFD5, u"PapayaWhip" },
    { 0xFFFFDAB9, u"PeachPuff" },
    { 0xFFCD853F, u"Peru" },
    { 0xFFFFC0CB, u"Pink" },
    { 0xFFDDA0DD, u"Plum" },
    { 0xFFB0E0E6, u"PowderBlue" },
    { 0xFF800080, u"Purple" },
    { 0xFFFF0000, u"Red" },
    { 0xFFBC8F8F, u"RosyBrown" },
    { 0xFF4169E1, u"RoyalBlue" },
    { 0xFF8B4513, u"SaddleBrown" },
    { 0xFFFA8072, u"Salmon" },
    { 0xFFF4A460, u"SandyBrown" },
    { 0xFF2E8B57, u"SeaGreen" },
    { 0xFFFFF5EE, u"SeaShell" },
    { 0xFFA0522D, u"Sienna" },
    { 0xFFC0C0C0, u"Silver" },
    { 0xFF87CEEB, u"SkyBlue" },
    { 0xFF6A5ACD, u"SlateBlue" },
    { 0xFF708090, u"SlateGray" },
    { 0xFFFFFAFA, u"Snow" },
    { 0xFF00FF7F, u"SpringGreen" },
    { 0xFF4682B4, u"SteelBlue" },
    { 0xFFD2B48C, u"Tan" },
    { 0xFF008080, u"Teal" },
    { 0xFFD8BFD8, u"Thistle" },
    { 0xFFFF6347, u"Tomato" },
    { 0x00FFFFFF, u"Transparent" },
    { 0xFF40E0D0, u"Turquoise" },
    { 0xFFEE82EE, u"Violet" },
    { 0xFFF5DEB3, u"Wheat" },
    { 0xFFFFFFFF, u"White" },
    { 0xFFF5F5F5, u"WhiteSmoke" },
    { 0xFFFFFF00, u"Yellow" },
    { 0xFF9ACD32, u"YellowGreen" },
} };

// Serves both the binary search and its final equality test, so the two agree with the order of
// the table.
int compareNames(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

// The run-time library's integer conversion: optional leading blanks and
// sign, then decimal digits, or hexadecimal digits after "$" or "0x". A
// decimal value must fit a signed 32-bit integer; a hexadecimal one may use
// all 32 bits. Anything else raises EConvertError.
std::uint32_t textToInteger(const QString& text)
{
    // Only builds the exception; the places below throw it. The message quotes the whole text,
    // blanks and sign included.
    const auto fail = [&text] { return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text)); };
    const QStringView t(text);
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    unsigned base = 10;
    if (t.sliced(i).startsWith(u'$')) {
        base = 16;
        i += 1;
    } else if (t.sliced(i).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    }
    // An empty text, blanks alone, or a bare sign or prefix such as "-" or "$" has no digits left;
    // without this test the loop would be skipped and 0 returned.
    if (i == t.size())
        throw fail();
    // A negative decimal reaches one further than a positive one: "-2147483648" is accepted,
    // "2147483648" is not. For hexadecimal the sign makes no difference to the limit.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t value = 0;
    for (; i < t.size(); ++i) {
        // toLatin1 gives 0 for a character outside Latin-1, which is no digit and so fails too.
        // The base test below turns away A to F in a decimal text.
        const int digit = MyString::HexCharToIntDef(t[i].toLatin1(), -1);
        if (digit < 0 || unsigned(digit) >= base)
            throw fail();
        value = value * base + static_cast<unsigned>(digit);
        // Tested after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit arithmetic cannot overflow, however long the text is.
        if (value > limit)
            throw fail();
    }
    const auto result = static_cast<std::uint32_t>(value);
    // Unsigned subtraction wraps to the two's complement pattern: "-1" gives 0xFFFFFFFF.
    return negative ? 0u - result : result;
}

} // namespace

// A copy of a compile-time constant, so it is filled before any dynamic initialisation runs and
// other static objects can use it.
const std::array<TColorNameValue, 142> GdiPlusColorTable = colorTable;

ARGBColor TColor2ARGB(TColor Color)
{
    // ColorToRGB must come first, since a system colour holds an index and not colour bytes.
    // Example: 0x00FF8000 (blue FF, green 80, red 00) becomes 0xFF0080FF.
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(Color));
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

TColor ARGB2TColor(ARGBColor Color)
{
    // The way back for the same example: 0xFF0080FF gives 0x00FF8000. Without its alpha,
    // Transparent (0x00FFFFFF) becomes the same TColor as White.
    return static_cast<TColor>(((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF));
}

const TColorNameValue* ARGBColorToNameValue(ARGBColor Color)
{
    // A linear search, as the table is not ordered by value. Alpha takes part in the comparison,
    // so 0x80FF0000 is not found as Red.
    const auto it = std::find_if(GdiPlusColorTable.begin(), GdiPlusColorTable.end(),
        [Color](const TColorNameValue& e) { return e.Value == Color; });
    return it == GdiPlusColorTable.end() ? nullptr : &*it;
}

const TColorNameValue* ARGBIdentToNameValue(const QString& Name)
{
    const auto it = std::lower_bound(GdiPlusColorTable.begin(), GdiPlusColorTable.end(), Name,
        [](const TColorNameValue& e, const QString& n) { return compareNames(e.Name, n) < 0; });
    // lower_bound stops at the first name not less than the wanted one, which on a miss is just a
    // neighbour: "Grey" lands on Honeydew. Hence the second comparison.
    return it != GdiPlusColorTable.end() && compareNames(it->Name, Name) == 0 ? &*it : nullptr;
}

bool ARGBColorToIdent(ARGBColor Color, QString& Name)
{
    const TColorNameValue* e = ARGBColorToNameValue(Color);
    if (e)
        Name = e->Name.toString();
    return e != nullptr;
}

bool IdentToARGBColor(const QString& Name, ARGBColor& Color)
{
    const TColorNameValue* e = ARGBIdentToNameValue(Name);
    if (e)
        Color = e->Value;
    return e != nullptr;
}

QString ARGBColorToString(ARGBColor Color)
{
    QString name;
    if (ARGBColorToIdent(Color, name))
        return name;
    // Only the digits are upper-cased, so the prefix keeps its small x; padding keeps leading
    // zeros, 0x12 giving "0x00000012". StringToARGBColor reads both this form and the names back
    // to the same value.
    return QStringLiteral("0x") + QString::number(Color, 16).toUpper().rightJustified(8, u'0');
}

ARGBColor StringToARGBColor(const QString& Text)
{
    ARGBColor color = 0;
    if (IdentToARGBColor(Text, color))
        return color;
    // The integer is taken as it stands, with no alpha added: "$FF0000" gives 0x00FF0000, whereas
    // "Red" gives 0xFFFF0000.
    return textToInteger(Text);
}

QString FormatMessageEx(std::uint32_t Flags, const void* /*Source*/, std::uint32_t MessageId, std::uint32_t LanguageId)
{
    constexpr std::uint32_t fromSystem = 0x1000;
    constexpr std::uint32_t maxWidthMask = 0xFF;
    constexpr std::uint32_t primaryLanguageMask = 0x3FF;
    constexpr std::uint32_t langNeutral = 0x00;
    constexpr std::uint32_t langEnglish = 0x09;

    // The low ten bits hold the primary language, so every regional variant of English passes:
    // 0x0409 and 0x0809 both give 0x09.
    const std::uint32_t language = LanguageId & primaryLanguageMask;
    if (!(Flags & fromSystem) || (language != langNeutral && language != langEnglish))
        return {};
    QString text = SystemMessageTable::Text(MessageId);
    // Any nonzero width has the same effect; the number is not used to wrap lines. A line break at
    // the end of the text also becomes a space.
    if (Flags & maxWidthMask)
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}

bool IsHandleValid(int Handle)
{
    // errno is read only after fcntl has returned -1, as a successful call need not reset it. A
    // failure other than EBADF still counts as an open descriptor.
    return Handle >= 0 && (fcntl(Handle, F_GETFD) != -1 || errno != EBADF);
}

std::uint32_t DefaultSpinCount()
{
    // hardware_concurrency may return 0 when the number is unknown; max then makes it one
    // processor and 256 spins. Eight processors give 2048.
    static const std::uint32_t count = std::max(1u, std::thread::hardware_concurrency()) * 256u;
    return count;
}

const TSystemCounter& StaticCounter()
{
    static const TSystemCounter counter;
    return counter;
}

const TSystemCounterScale& SystemCounter()
{
    // The first call also creates the counter if nothing has used it yet. With a frequency of
    // 1,000,000,000 the factor is 0.01, so a reading of 250 becomes 2 units after truncation.
    static const TSystemCounterScale scale = [] {
        constexpr long double unitsPerSecond = 10'000'000.0L;
        return TSystemCounterScale{ unitsPerSecond,
            unitsPerSecond / static_cast<long double>(StaticCounter().Frequency()) };
    }();
    return scale;
}

} // namespace MySystem
