#pragma once

#include <QByteArray>
#include <QString>

#include "platform/rtl/TFormatSettings.h"

// Text helpers: hexadecimal digits and dumps, tokens, a comparison that can
// order runs of digits by value, hexadecimal text to bytes, the number part of
// a text, and the picture formatter SprintFloat. Functions whose name ends in
// A work on 8-bit texts.
namespace MyString {
inline constexpr char HexMapLowerCase[] = "0123456789abcdef";
inline constexpr char HexMapUpperCase[] = "0123456789ABCDEF";

// Digits.
bool isCharUpperHexDigit(char c);
bool isCharLowerHexDigit(char c);
// 0 to 15 for 0-9, a-f and A-F; otherwise `Default`.
int HexCharToIntDef(char c, int Default);
// The digit of a value 0 to 15; otherwise `Default`.
char IntToHexCharDef(int value, char Default, bool upper);

// Hexadecimal dumps: two digits per byte; `reverse` writes the bytes from
// last to first. The separated forms put the separator between bytes only.
QByteArray Bin2HexA(const void* data, qsizetype length, bool reverse, bool upper);
QByteArray ByteString2HexA(const void* data, qsizetype length, char separator, bool reverse, bool upper);
QString ByteString2HexW(const void* data, qsizetype length, QChar separator, bool reverse, bool upper);

// Groups of hexadecimal digits separated by characters up to the blank; each
// group is one number stored least significant byte first in (digits + 1) / 2
// bytes. Returns -1 when the whole text was read (the bytes are those
// written), else the 0-based index of the first other character (the bytes
// keep the size (length + 1) / 2).
qsizetype Hex2Bin(const QString& text, QByteArray& bytes);

// Tokens cut at `delimiter`. Functions ending in 0 take a 0-based position,
// those ending in 1 a 1-based one; the position moves past the delimiter (or
// to the end). A position outside the text gives 0 / an empty token and stays.
qsizetype StringLengthToken0(const QString& text, qsizetype& position, QChar delimiter);
qsizetype StringLengthToken1(const QString& text, qsizetype& position, QChar delimiter);
qsizetype StringLengthToken(const QString& text, QChar delimiter);
QString StringToken0(const QString& text, qsizetype& position, QChar delimiter);
QString StringToken1(const QString& text, qsizetype& position, QChar delimiter);
QString StringToken(const QString& text, QChar delimiter);
// False when no token starts at the position (at or past the end) or, for
// StringToken, when the text is empty.
bool StringToken0(const QString& text, QString& token, qsizetype& position, QChar delimiter);
bool StringToken1(const QString& text, QString& token, qsizetype& position, QChar delimiter);
bool StringToken(const QString& text, QString& token, QChar delimiter);

// Comparison flags.
inline constexpr unsigned CompareIgnoreCase = 0x01;
inline constexpr unsigned CompareDigitsAsNumbers = 0x08;
inline constexpr unsigned CompareLinguisticIgnoreCase = 0x10;
// 1 when a sorts first, 2 when equal, 3 when a sorts after. Without a case
// flag a case difference decides, lower case first.
int StringCompare(const QString& a, const QString& b, unsigned flags);

// The number part of a text: from the first digit or decimal separator to the
// last one before the first character that is none of these, a sign, an
// exponent letter or the thousand separator.
QByteArray TextRetrieveFloatA(const QByteArray& text, const TFormatSettings& settings);
QByteArray TextRetrieveFloatA(const QByteArray& text);
QString TextRetrieveFloatW(const QString& text, const TFormatSettings& settings);
QString TextRetrieveFloatW(const QString& text);

// Picture formatting of a number (see SprintFloat.cpp for the pattern).
QString SprintFloat(const QString& pattern, long double value, const TFormatSettings& settings);
QString SprintFloat(const QString& pattern, long double value);
}
