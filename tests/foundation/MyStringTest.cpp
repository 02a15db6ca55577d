/*
 * Checks the MyString text helpers against tables of inputs and expected results, covering
 * hexadecimal digits, dumps and parsing, token cutting, ordering and the extraction of numbers.
 * The tests share no state, so they can run in any order. Inside the token tests the order counts,
 * because a successful call moves the position that the next call starts from. Refused input is
 * checked both for the value returned and for what is left in the caller's variables.
 */
#include "foundation/MyString.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace MyString;

TEST(MyStringDigits, ReadAndWriteHexadecimalDigits)
{
    // The refused characters sit right at the edges of the accepted ranges: '/' and ':' surround
    // the decimal digits in ASCII, and 'g' and 'G' follow the last hexadecimal letters. char(0xE1)
    // is negative where char is signed, so a table lookup indexed by the plain char would go
    // wrong.
    const struct {
        char C;
        bool Upper;
        bool Lower;
        int Value;
        // clang-format off
    } digits[] = {
        {'0', true, true, 0},    {'9', true, true, 9},    {'a', false, true, 10}, {'f', false, true, 15},
        {'A', true, false, 10},  {'F', true, false, 15},  {'g', false, false, -1}, {'G', false, false, -1},
        {'/', false, false, -1}, {':', false, false, -1}, {'\0', false, false, -1}, {char(0xE1), false, false, -1},
    };
    // clang-format on
    for (const auto& d : digits) {
        EXPECT_EQ(isCharUpperHexDigit(d.C), d.Upper) << d.C;
        EXPECT_EQ(isCharLowerHexDigit(d.C), d.Lower) << d.C;
        EXPECT_EQ(HexCharToIntDef(d.C, -1), d.Value) << d.C;
    }
    EXPECT_EQ(IntToHexCharDef(0, '?', true), '0');
    EXPECT_EQ(IntToHexCharDef(10, '?', true), 'A');
    EXPECT_EQ(IntToHexCharDef(15, '?', false), 'f');
    EXPECT_EQ(IntToHexCharDef(16, '?', true), '?');
    EXPECT_EQ(IntToHexCharDef(-1, '?', true), '?');
    // The smallest int catches a range check that negates its argument, since its negation does
    // not fit in an int.
    EXPECT_EQ(IntToHexCharDef(std::numeric_limits<int>::min(), '?', true), '?');
}

TEST(MyStringDumps, WriteTwoDigitsPerByte)
{
    const unsigned char bytes[] = { 0x01, 0xAB, 0x5F };
    EXPECT_EQ(Bin2HexA(bytes, 3, false, true), QByteArray("01AB5F"));
    // The third argument reverses the order of the bytes, not of the two digits within a byte; the
    // fourth chooses upper case.
    EXPECT_EQ(Bin2HexA(bytes, 3, true, false), QByteArray("5fab01"));
    EXPECT_EQ(ByteString2HexA(bytes, 2, '-', false, true), QByteArray("01-AB"));
    EXPECT_EQ(ByteString2HexA(bytes, 2, '-', false, false), QByteArray("01-ab"));
    EXPECT_EQ(ByteString2HexA(bytes, 2, '-', true, true), QByteArray("AB-01"));
    EXPECT_EQ(ByteString2HexW(bytes, 3, u' ', false, true), QStringLiteral("01 AB 5F"));
    EXPECT_EQ(ByteString2HexW(bytes, 1, u'·', false, true), QStringLiteral("01"));
    EXPECT_EQ(ByteString2HexW(bytes, 2, u'·', false, true), QString::fromUtf8("01·AB"));
    for (qsizetype length : { qsizetype(0), qsizetype(-3) }) {
        EXPECT_TRUE(Bin2HexA(bytes, length, false, true).isEmpty());
        EXPECT_TRUE(ByteString2HexA(bytes, length, '-', false, true).isEmpty());
        EXPECT_TRUE(ByteString2HexW(bytes, length, u'-', false, true).isEmpty());
    }
    // A null pointer gives an empty text even though the length claims 4 bytes.
    EXPECT_TRUE(ByteString2HexW(nullptr, 4, u'-', false, true).isEmpty());
}

TEST(MyStringHex2Bin, StoresEachGroupLeastSignificantByteFirst)
{
    // Result is -1 when the whole text was read, otherwise the index of the character refused.
    // Digits are paired from the right end of a group, so "12345" gives 45, 23, 01. On failure the
    // array keeps a size based on the text and the unfinished group stays zero: "AB x" stops at
    // index 3 with AB stored and 00 after it.
    const struct {
        QString Text;
        qsizetype Result;
        QByteArray Bytes;
    } cases[] = {
        { QStringLiteral("1234 AB"), -1, QByteArray::fromHex("3412AB") },
        { QStringLiteral("1 23"), -1, QByteArray::fromHex("0123") },
        { QStringLiteral("12345"), -1, QByteArray::fromHex("452301") },
        { QStringLiteral("\t ff\r\n0a  "), -1, QByteArray::fromHex("ff0a") },
        { QString(), -1, QByteArray() },
        { QStringLiteral("   "), -1, QByteArray() },
        { QStringLiteral("12G4"), 2, QByteArray(2, '\0') }, // keeps its full size
        { QStringLiteral("AB x"), 3, QByteArray::fromHex("AB00") },
        { QStringLiteral("1") + QChar(0x0100), 1, QByteArray(1, '\0') },
    };
    for (const auto& c : cases) {
        // Starts with old content to show that it is replaced, also by an empty text.
        QByteArray bytes("stale");
        EXPECT_EQ(Hex2Bin(c.Text, bytes), c.Result) << c.Text.toStdString();
        EXPECT_EQ(bytes, c.Bytes) << c.Text.toStdString();
    }
}

TEST(MyStringTokens, CutAtTheDelimiterAndMoveThePosition)
{
    const QString text = QStringLiteral("a,b,,c");
    std::vector<QString> tokens;
    QString token;
    qsizetype position = 0;
    while (StringToken0(text, token, position, u','))
        tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<QString>{ "a", "b", "", "c" }));
    // The last token has no delimiter after it, so the position stops at the end of the text, 6,
    // and the next call returns false.
    EXPECT_EQ(position, text.size());

    tokens.clear();
    position = 1;
    while (StringToken1(text, token, position, u','))
        tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<QString>{ "a", "b", "", "c" }));
    EXPECT_EQ(position, text.size() + 1);

    // A length of 0 here is an empty token, not a refusal: the position still moves past the
    // delimiter, from 2 to 3.
    position = 2;
    EXPECT_EQ(StringLengthToken0(QStringLiteral("ab,cde,f"), position, u','), 0); // at the delimiter
    EXPECT_EQ(position, 3);
    EXPECT_EQ(StringLengthToken0(QStringLiteral("ab,cde,f"), position, u','), 3);
    EXPECT_EQ(position, 7);
    // The assignment yields position itself, so it can be set and passed by reference in one
    // expression. Counted from 1, position 4 is the 'c'.
    EXPECT_EQ(StringToken1(QStringLiteral("ab,cde"), position = 4, u','), QStringLiteral("cde"));
    EXPECT_EQ(StringLengthToken(QStringLiteral("abc;d"), u';'), 3);
    EXPECT_EQ(StringToken(QStringLiteral("abc;d"), u';'), QStringLiteral("abc"));
    EXPECT_EQ(StringToken(QStringLiteral("abc"), u';'), QStringLiteral("abc"));
}

TEST(MyStringTokens, RefuseAPositionOutsideTheText)
{
    const QString text = QStringLiteral("ab,c");
    QString token = QStringLiteral("kept");
    for (qsizetype start : { qsizetype(-1), qsizetype(4), qsizetype(100) }) {
        qsizetype position = start;
        EXPECT_EQ(StringLengthToken0(text, position, u','), 0);
        EXPECT_EQ(StringToken0(text, position, u','), QString());
        EXPECT_FALSE(StringToken0(text, token, position, u','));
        // An unmoved position is what tells a refusal from an empty token when only a length or a
        // text is returned.
        EXPECT_EQ(position, start);
    }
    for (qsizetype start : { qsizetype(0), qsizetype(5), qsizetype(-7) }) {
        qsizetype position = start;
        EXPECT_EQ(StringLengthToken1(text, position, u','), 0);
        EXPECT_FALSE(StringToken1(text, token, position, u','));
        EXPECT_EQ(position, start);
    }
    EXPECT_EQ(token, QStringLiteral("kept"));
    // An empty text holds no token at all, while ",x" begins with an empty one.
    EXPECT_FALSE(StringToken(QString(), token, u','));
    EXPECT_TRUE(StringToken(QStringLiteral(",x"), token, u','));
    EXPECT_EQ(token, QString());
}

TEST(MyStringCompare, OrdersByCaseAndDigitRuns)
{
    // Result 1 puts A first, 2 means equal and 3 puts B first. With flag 0x08 runs of digits
    // compare as numbers, so "item9" precedes "item10"; without it '9' against '1' decides the
    // other way. "x0x1F" equals "x31" because 0x1F is 31, and "x010" precedes "x9" because octal
    // 010 is 8. Without flags lower case goes before upper case, unlike ASCII order.
    const struct {
        const char* A;
        const char* B;
        unsigned Flags;
        int Result;
        // clang-format off
    } cases[] = {
        {"item9", "item10", 0x08, 1},
        {"item9", "item10", 0, 3},
        {"COM2", "COM10", 0x08, 1},
        {"COM10", "COM2", 0x08, 3},
        {"COM10", "COM10", 0x08, 2},
        {"Abc", "abc", 0x01, 2},
        {"Abc", "abc", 0x10, 2},
        {"abc", "Abc", 0, 1},
        {"Abc", "abc", 0, 3},
        {"abc", "ABD", 0x01, 1},
        {"a", "ab", 0, 1},
        {"ab", "a", 0, 3},
        {"", "", 0, 2},
        {"", "a", 0x08, 1},
        {"1abc", "abc", 0x08, 1},   // only a holds a number
        {"abc", "1abc", 0x08, 3},
        {"x0x1F", "x31", 0x08, 2},  // hexadecimal after 0x
        {"x010", "x9", 0x08, 1},    // octal after 0
        {"x-5", "x3", 0x08, 1},
        {"x 5", "x5", 0x08, 2},     // blanks before a number are read with it
        {"x5a", "x05b", 0x08, 1},   // equal values continue after both numbers
        {"99999999999999999999999a", "99999999999999999999999b", 0x08, 1},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(StringCompare(QString::fromUtf8(c.A), QString::fromUtf8(c.B), c.Flags), c.Result)
            << c.A << " vs " << c.B << " flags " << c.Flags;

    // A long run of blanks is read once, not once per position.
    const QString blanks = QString(200000, u' ');
    // Rescanning from every blank would take about 200000 * 200000 / 2, or 20 billion, steps, so a
    // regression shows up as a very slow test.
    EXPECT_EQ(StringCompare(blanks + u'a', blanks + u'b', 0x08), 1);
}

TEST(MyStringRetrieveFloat, TakesTheNumberPart)
{
    const TFormatSettings dot;
    const TFormatSettings comma{ u',', u' ' };
    // Settings is a reference, so dot and comma must outlive the table. A leading sign is left out
    // of the number, a leading blank yields nothing, and an exponent without digits is cut off, as
    // "5e+" gives "5".
    const struct {
        const char* Text;
        const TFormatSettings& Settings;
        const char* Number;
    } cases[] = {
        { "12.5 V", dot, "12.5" },
        { "-3.2e-4x", dot, "3.2e-4" },
        { " 7", dot, "" },
        { "", dot, "" },
        { "abc", dot, "" },
        { "1,234.5 kg", dot, "1,234.5" },
        { "+.5", dot, ".5" },
        { "5e+", dot, "5" },
        { "12,5 V", comma, "12,5" },
        { "1 234,5 zł", comma, "1 234,5" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextRetrieveFloatW(QString::fromUtf8(c.Text), c.Settings), QString::fromUtf8(c.Number)) << c.Text;
        EXPECT_EQ(TextRetrieveFloatA(QByteArray(c.Text), c.Settings), QByteArray(c.Number)) << c.Text;
    }
}
