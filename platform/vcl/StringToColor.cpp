/*
 * Tries the colour names first, in upper or lower case, then reads the text as a number; text that
 * is neither gives nothing.
 */
#include "platform/vcl/StringToColor.h"

#include <array>
#include <utility>

std::optional<TColor> StringToColor(const QString& Text)
{
    static constexpr std::array<std::pair<const char*, TColor>, 16> Names{ { { "clBlack", clBlack },
        { "clMaroon", clMaroon }, { "clGreen", clGreen }, { "clOlive", clOlive }, { "clNavy", clNavy },
        { "clPurple", clPurple }, { "clTeal", clTeal }, { "clGray", clGray }, { "clSilver", clSilver },
        { "clRed", clRed }, { "clLime", clLime }, { "clYellow", clYellow }, { "clBlue", clBlue },
        { "clFuchsia", clFuchsia }, { "clAqua", clAqua }, { "clWhite", clWhite } } };
    for (const auto& [name, colour] : Names)
        if (Text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return colour;
    bool ok = false;
    // Read as 64 bits so that values above the signed 32-bit limit, such as $FF000005, still
    // parse.
    const qlonglong value = Text.startsWith(u'$') ? Text.mid(1).toLongLong(&ok, 16) : Text.toLongLong(&ok, 10);
    // Signed and unsigned 32-bit values both pass: -1 and 4294967295 end as the same bits, while
    // 4294967296 is refused.
    if (!ok || value < INT32_MIN || value > UINT32_MAX)
        return std::nullopt;
    return static_cast<TColor>(static_cast<std::uint32_t>(value));
}
