#pragma once
// OBD diagnostic trouble codes as the usual five characters: a letter (P, C,
// B, U) and four hexadecimal digits, from the two bytes the OBD protocol
// carries. In the protocol's order the first byte A holds the letter (bits
// 7-6) and the first two digits (bits 5-4, 3-0), the second byte B the last
// two digits.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace TroubleCode {

// The letters by the two-bit value of A's top bits.
inline constexpr char16_t TroubleCodeD0s[4] = { u'P', u'C', u'B', u'U' };

// The pair as a little-endian 16-bit code: A is code[1], B is code[0].
QString TroubleCodeToStr(std::span<const uint8_t, 2> code);
// The pair in the order of the wire: A is code[0], B is code[1].
QString TroubleCodeToStrSwapped(std::span<const uint8_t, 2> code);

// The inverse of TroubleCodeToStr: blanks around the text are ignored, the
// letter and digits may be of either case; the first digit counts with its two
// low bits only (P4301 reads as P0301). False for any other text, with code
// holding the fields accepted before the fault.
bool StrToTroubleCode(const QString& text, std::span<uint8_t, 2> code);

// The code as the 16-bit word the code lists keep (A in the high byte), and
// back; no word for text that is no valid code.
QString WordToStr(std::uint16_t Word);
std::optional<std::uint16_t> StrToWord(const QString& text);

} // namespace TroubleCode
