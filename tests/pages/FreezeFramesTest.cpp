// Freeze frames decoded into their grid, in metric and US units.
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "pages/TEventTexts.h"
#include "pages/TFreezeFrameGrid.h"
#include "platform/vcl/TAdvStringGrid.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Encodes freeze frames byte by byte, puts them in the controller model and reads back the text
// that the grid filler writes. Column 0 holds the names and each frame has a column after it,
// while the number of rows follows the cylinder count stored in the model. Frames, cylinder count
// and unit system must be set before Fill, which carries them into the grid. The language has to
// be loaded first, since the expected texts are looked up in the same module.
class FreezeFrames : public testing::Test {
protected:
    void SetUp() override
    {
        // Asserted because the expected strings come from this module too.
        ASSERT_TRUE(Language.LoadLanguage(TModulJezyka::LanguageRussian));
        SetCylinders(4);
    }
    void SetCylinders(int Count) { Model.ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = Count; }
    // A frame: reason 2, version 7, 300:05:09 on gas, 1000 rpm, pressures
    // 1.00 and 2.50 bar, lambdas, reducer -8 °C, gas 20 °C, load 55 %,
    // cylinder n: petrol 250 steps (1.00 ms), gas 40 steps (4.00 ms).
    static ECUFreezeFrame1_t_ Frame(int Reason)
    {
        ECUFreezeFrame1_t_ frame;
        // Two-byte values stand high byte first: 0x01, 0x2C is 300 hours, and 0x00, 0x64 is 100,
        // shown times ten as 1000 rpm. Temperatures are stored with 128 added, so 0x78, which is
        // 120, reads -8 and 148 reads 20.
        const std::uint8_t head[]
            = { static_cast<std::uint8_t>(Reason), 7, 0x01, 0x2C, 5, 9, 0x00, 0x64, 100, 250, 100, 200, 0x78, 148, 55 };
        std::copy(std::begin(head), std::end(head), frame.Bytes.begin());
        for (int n = 0; n < 8; ++n) {
            // Cylinders lie four bytes apart. The last one, n = 7, fills bytes 60 and 62.
            frame.Bytes[32 + 4 * n] = 250;
            frame.Bytes[34 + 4 * n] = 40;
        }
        return frame;
    }
    // Builds a new filler for each call, so what carries over from one call to the next is in the
    // grid and the model.
    bool Fill() { return TFreezeFrameGrid(Grid, Model, Texts).Fill(); }
    // Puts the locale's decimal point into the expected text, so the tests also hold where a comma
    // is used.
    QString Number(const char* Text) const { return QString::fromLatin1(Text).replace('.', QLocale().decimalPoint()); }

    TModulJezyka Language;
    // Built from Language, so it must be declared after it: members are initialised in the order
    // of declaration.
    TEventTexts Texts{ Language };
    TSterownik Model{ TControllerEventHandler() };
    TAdvStringGrid Grid{ nullptr };
};

TEST_F(FreezeFrames, AFrameIsDecodedWithItsUnits)
{
    Model.Vehicle().FreezeFrames = { Frame(2), Frame(0) };
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_EQ(Grid.RowCount(), 20);
    EXPECT_EQ(Grid.Cells(1, 0), Language.GetExtraText(60) + QStringLiteral(": 1"));
    // A reason's text is log event 253 plus the reason, so reason 2 gives 255. Reason 0 shows just
    // its number in brackets.
    EXPECT_EQ(Grid.Cells(1, 1), QStringLiteral("2: ") + Language.GetLogEventText(255));
    EXPECT_EQ(Grid.Cells(2, 1), QStringLiteral("0: (0)"));
    EXPECT_EQ(Grid.Cells(1, 2), QStringLiteral("7"));
    EXPECT_EQ(Grid.Cells(1, 3), QStringLiteral(" 300:05:09"));
    // Numbers in these rows are padded to five characters, hence the leading blanks; the injection
    // times further down are not padded.
    EXPECT_EQ(Grid.Cells(1, 4), QStringLiteral(" 1000 ") + Language.GetUnitText(1));
    EXPECT_EQ(Grid.Cells(1, 5), Number(" 1.00 ") + Language.GetUnitText(2));
    EXPECT_EQ(Grid.Cells(1, 7), Number(" 0.50 ") + Language.GetUnitText(5));
    EXPECT_EQ(Grid.Cells(1, 9), QStringLiteral("   -8 ") + Language.GetUnitText(4));
    EXPECT_EQ(Grid.Cells(1, 11), QStringLiteral("   55 %"));
    // Petrol counts steps of 4 µs, 250 of them making 1.00 ms. Gas counts steps of 100 µs, 40 of
    // them making 4.00 ms.
    EXPECT_EQ(Grid.Cells(1, 12), Number("1.00 ") + Language.GetUnitText(6));
    EXPECT_EQ(Grid.Cells(1, 13), Number("4.00 ") + Language.GetUnitText(6));
    // The maximum is a full byte, 255 steps of 0.01 bar.
    EXPECT_EQ(Grid.Cells(0, 5), Language.GetLiveParamName(3) + Number(" (Max. 2.55 ") + Language.GetUnitText(2) + ")");
    EXPECT_EQ(Grid.Cells(0, 19), Language.GetLiveParamName(20));
}

TEST_F(FreezeFrames, UsUnitsGivePsiAndFahrenheit)
{
    Model.UnitSystem = 1;
    Model.Vehicle().FreezeFrames = { Frame(1) };
    ASSERT_TRUE(Fill());
    // -8 °C is 17.6 °F, rounded to 18.
    EXPECT_EQ(Grid.Cells(1, 9), QStringLiteral("   18 ") + Language.GetUnitText(26));
    EXPECT_EQ(Grid.Cells(1, 6), Number("36.26 ") + Language.GetUnitText(27)) << "2.50 bar";
    EXPECT_TRUE(Grid.Cells(0, 5).contains(Number("36.98"))) << Grid.Cells(0, 5).toStdString();
}

TEST_F(FreezeFrames, RowsFollowTheCylindersAndAFrameHoldsEight)
{
    Model.Vehicle().FreezeFrames = { Frame(1) };
    // Twelve rows are fixed and each cylinder adds a petrol and a gas row: 12 + 2 * 8 = 28. Ten
    // cylinders come last because the checks after the loop read that grid.
    for (const auto& [cylinders, rows] : { std::pair{ 8, 28 }, { 4, 20 }, { 10, 32 } }) {
        SetCylinders(cylinders);
        ASSERT_TRUE(Fill());
        EXPECT_EQ(Grid.RowCount(), rows) << cylinders;
    }
    // Row 27 is the gas row of cylinder 8, the last one a frame holds. Cylinder 9 starts at row 28
    // and gets names but no values.
    EXPECT_FALSE(Grid.Cells(1, 27).isEmpty()) << "cylinder 8";
    EXPECT_TRUE(Grid.Cells(1, 28).isEmpty()) << "cylinder 9 is not in the frame";
    EXPECT_TRUE(Grid.Cells(1, 31).isEmpty());
    EXPECT_EQ(Grid.Cells(0, 31), Language.GetLiveParamName(32));
}

TEST_F(FreezeFrames, WithoutFramesTheNamesStayAndTheFrameColumnEmpties)
{
    // Two frames first, so that the empty fill has a column to remove and old values to wipe.
    Model.Vehicle().FreezeFrames = { Frame(1), Frame(1) };
    ASSERT_TRUE(Fill());
    Model.Vehicle().FreezeFrames.clear();
    EXPECT_FALSE(Fill());
    EXPECT_EQ(Grid.ColCount(), 2);
    EXPECT_EQ(Grid.Cells(0, 0), Language.GetExtraText(61));
    for (int row = 0; row < Grid.RowCount(); ++row)
        EXPECT_EQ(Grid.Cells(1, row), QString()) << row;
}

TEST_F(FreezeFrames, TheReasonReadsInFull)
{
    Model.Vehicle().FreezeFrames = { Frame(1), Frame(0) };
    ASSERT_TRUE(Fill());
    // A filler made after the fill must still find the reasons, so they cannot depend on the
    // object that did the filling.
    TFreezeFrameGrid grid(Grid, Model, Texts);
    EXPECT_EQ(grid.ReasonText(1), Texts.EventText(254));
    EXPECT_EQ(grid.ReasonText(2), Language.GetLogEventText(253) + QStringLiteral(": (0)"));
    // Frame columns count from 1: 0 is the name column and 3 lies past the second frame.
    for (const int outside : { 0, 3, -1 })
        EXPECT_EQ(grid.ReasonText(outside), QString()) << outside;
}

} // namespace
