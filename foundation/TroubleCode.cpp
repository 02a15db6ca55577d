/*
 * Converts trouble codes between two bytes, or a 16-bit word, and five-character text. Both byte
 * orders end in CodeText, which takes the letter byte first, so the two public variants differ
 * only in the order of their arguments. The word functions put the low byte in code[0] and reuse
 * the byte-pair functions.
 */
#include "foundation/TroubleCode.h"

#include "foundation/MyString.h"

namespace TroubleCode {

namespace {

QString CodeText(uint8_t a, uint8_t b)
{
    QString text(5, QChar());
    // With a = 0x43 and b = 0x01 the top bits 01 select C and the digits are 0, 3, 0, 1, giving
    // C0301.
    text[0] = QChar(TroubleCodeD0s[a >> 6]);
    const int digits[4] = { (a >> 4) & 3, a & 0x0F, b >> 4, b & 0x0F };
    for (int i = 0; i < 4; ++i)
        text[i + 1] = QChar(MyString::IntToHexCharDef(digits[i], '0', true));
    return text;
}

} // namespace

QString TroubleCodeToStr(std::span<const uint8_t, 2> code)
{
    return CodeText(code[1], code[0]);
}

QString TroubleCodeToStrSwapped(std::span<const uint8_t, 2> code)
{
    return CodeText(code[0], code[1]);
}

bool StrToTroubleCode(const QString& text, std::span<uint8_t, 2> code)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 5)
        return false;
    const char16_t letter = trimmed[0].toUpper().unicode();
    int index = 0;
    while (index < 4 && TroubleCodeD0s[index] != letter)
        ++index;
    if (index == 4)
        return false;
    uint8_t& a = code[1];
    uint8_t& b = code[0];
    // Plain assignment clears the six low bits, so the digits can be ORed in; digit 3 does the
    // same for b.
    a = static_cast<uint8_t>(index << 6);
    for (int i = 1; i < 5; ++i) {
        const int digit = MyString::HexCharToIntDef(trimmed[i].toLatin1(), -1);
        if (digit < 0)
            return false;
        switch (i) {
        case 1:
            a |= static_cast<uint8_t>((digit & 3) << 4);
            break;
        case 2:
            a |= static_cast<uint8_t>(digit);
            break;
        case 3:
            b = static_cast<uint8_t>(digit << 4);
            break;
        default:
            b |= static_cast<uint8_t>(digit);
            break;
        }
    }
    return true;
}

QString WordToStr(std::uint16_t Word)
{
    const uint8_t code[2] = { static_cast<uint8_t>(Word), static_cast<uint8_t>(Word >> 8) };
    return TroubleCodeToStr(code);
}

std::optional<std::uint16_t> StrToWord(const QString& text)
{
    // A local pair keeps the partly filled bytes of a refused text away from the caller.
    uint8_t code[2] = {};
    if (!StrToTroubleCode(text, code))
        return std::nullopt;
    return static_cast<std::uint16_t>(code[0] | code[1] << 8);
}

} // namespace TroubleCode
