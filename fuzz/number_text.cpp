// Number texts from arbitrary patterns and values (any 80-bit encoding,
// invalid ones included) and the text helpers on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/MyString.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t ValueBytes = 10;
    // The first ten bytes are the value and the rest is UTF-8 text; returning here also keeps size
    // - ValueBytes from wrapping below zero.
    if (size < ValueBytes)
        return 0;
    long double value = 0;
    std::memcpy(&value, data, ValueBytes);
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char*>(data + ValueBytes), qsizetype(size - ValueBytes));
    const TFormatSettings settings{ u',', u' ' };

    // The same text serves as pattern for the formatters and as input for the parsers; results are
    // dropped, since faults alone matter here.
    MyString::SprintFloat(text, value, settings);
    SysUtils::FormatFloat(text, value, settings);
    SysUtils::FloatToStr(value, settings);
    MyString::TextRetrieveFloatW(text, settings);

    QByteArray bytes;
    MyString::Hex2Bin(text, bytes);
    const qsizetype half = text.size() / 2;
    MyString::StringCompare(text.left(half), text.mid(half), 0x08);
    qsizetype position = 0;
    QString token;
    // Ends when StringToken0 returns false, so a position that stops advancing would show as a
    // hang.
    while (MyString::StringToken0(text, token, position, u';')) {}
    return 0;
}
