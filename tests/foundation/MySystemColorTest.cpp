/*
 * Checks the colour table and the conversions built on it: names to values and back, text to
 * colour, and the swap between TColor and ARGB byte order. The order of the table is tested first
 * because the lookup relies on it, and the order also decides which of two names for one value is
 * given back. Failed lookups must leave the caller's variable alone, while StringToARGBColor
 * throws.
 */
#include "foundation/MySystem.h"
#include "platform/vcl/EConvertError.h"

#include <gtest/gtest.h>

#include <set>

using namespace MySystem;

TEST(MySystemColorTable, SortedWithoutRegardToCaseForTheBinarySearch)
{
    // The strict comparison also rules out two names that differ only in letter case.
    for (std::size_t i = 1; i < GdiPlusColorTable.size(); ++i)
        EXPECT_LT(GdiPlusColorTable[i - 1].Name.compare(GdiPlusColorTable[i].Name, Qt::CaseInsensitive), 0)
            << GdiPlusColorTable[i].Name.toString().toStdString();
    // Every name is found again, in any letter case.
    for (const TColorNameValue& e : GdiPlusColorTable) {
        // Compares addresses, not contents, so the lookup must return the table's own entry; e
        // therefore has to be a reference.
        EXPECT_EQ(ARGBIdentToNameValue(e.Name.toString().toUpper()), &e);
        EXPECT_EQ(ARGBIdentToNameValue(e.Name.toString().toLower()), &e);
    }
    std::set<ARGBColor> values;
    for (const TColorNameValue& e : GdiPlusColorTable)
        values.insert(e.Value);
    EXPECT_EQ(values.size(), GdiPlusColorTable.size() - 2); // Aqua/Cyan and Fuchsia/Magenta share
}

TEST(MySystemColorNames, ToAndFromText)
{
    struct Case {
        ARGBColor value;
        const char* text;
    };
    // Each row is checked in both directions, so it can only hold the exact text that the colour
    // is written as.
    const Case cases[] = {
        { 0xFF00FFFF, "Aqua" }, // not Cyan: the first in table order wins
        { 0xFFFF00FF, "Fuchsia" },
        { 0x00000000, "None" },
        { 0x00FFFFFF, "Transparent" },
        { 0xFF9ACD32, "YellowGreen" },
        { 0xFFF0F8FF, "AliceBlue" },
        { 0x80FF0000, "0x80FF0000" },
        { 0x0000000A, "0x0000000A" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ARGBColorToString(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(StringToARGBColor(QString::fromLatin1(c.text)), c.value) << c.text;
    }
    QString name = "kept";
    EXPECT_FALSE(ARGBColorToIdent(0x12345678, name));
    EXPECT_EQ(name, "kept");
    ARGBColor color = 7;
    EXPECT_FALSE(IdentToARGBColor("Blu", color));
    EXPECT_EQ(color, 7u);
    // Cyan can still be looked up by name, although its value is written as Aqua.
    EXPECT_EQ(ARGBIdentToNameValue("Cyan")->Value, 0xFF00FFFFu);
    EXPECT_EQ(ARGBIdentToNameValue(""), nullptr);
    EXPECT_EQ(ARGBIdentToNameValue("Zzz"), nullptr);
}

TEST(MySystemColorNames, StringToARGBColorReadsNamesAndIntegers)
{
    struct Case {
        const char* text;
        ARGBColor value;
    };
    const Case cases[] = {
        { "cornflowerblue", 0xFF6495ED },
        { "0xFF102030", 0xFF102030 },
        { "0Xff102030", 0xFF102030 },
        { "$FF102030", 0xFF102030 },
        { "255", 255 },
        { "-1", 0xFFFFFFFF },
        { "2147483647", 0x7FFFFFFF },
        { "-2147483648", 0x80000000 },
        { " 16", 16 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToARGBColor(QString::fromLatin1(c.text)), c.value) << c.text;

    // Decimal input is held to the signed 32-bit range, so 2147483648 is refused although
    // hexadecimal 0xFF102030 is accepted. A blank is allowed before the number but not after it.
    const char* bad[] = { "Blu", "", "0x", "$", "-", "12a", "0x1FFFFFFFF", "2147483648", "1 ", "0xG0" };
    for (const char* text : bad)
        EXPECT_THROW(StringToARGBColor(QString::fromLatin1(text)), EConvertError) << text;
}

TEST(MySystemColorConversion, SwapsRedAndBlue)
{
    EXPECT_EQ(TColor2ARGB(0x000000FF), 0xFFFF0000u);
    // TColor keeps red in the low byte: 0x00123456 has blue 12, green 34 and red 56, which gives
    // FF 56 34 12 in ARGB.
    EXPECT_EQ(TColor2ARGB(0x00123456), 0xFF563412u);
    EXPECT_EQ(TColor2ARGB(0), 0xFF000000u); // never 0: alpha is set
    // TColor has no place for the alpha of 0x80, so it is lost on the way back.
    EXPECT_EQ(ARGB2TColor(0x80FF0000), 0x000000FF);
    EXPECT_EQ(ARGB2TColor(0xFF563412), 0x00123456);
    // System colours resolve to RGB first.
    EXPECT_EQ(TColor2ARGB(clWindow), 0xFFFFFFFFu);
    EXPECT_EQ(TColor2ARGB(clWindowText), 0xFF000000u);
    EXPECT_EQ(TColor2ARGB(clBtnFace), 0xFFF0F0F0u);
    EXPECT_EQ(TColor2ARGB(clHighlight), 0xFF0078D7u);
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000005u)), 0x00FFFFFF); // the low byte is the index
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF0000FFu)), 0);          // no such system colour
}
