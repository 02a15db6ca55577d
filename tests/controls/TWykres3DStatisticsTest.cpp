// The map statistics on fixture maps: filtering, histogram, slopes,
// proposals, windows, advice and verdict; and which curves hold data.
#include "MapChartFixture.h"

namespace {

using TMapChartStatistics = MapChartTest;

// The outlier step compares a cell with the mean of rows 2 to 9 in its column. In column 3 that
// mean is 100, so 60 is 40 % off and is zeroed, while 120 is only 20 % off and stays.
TEST_F(TMapChartStatistics, OutliersAreFilteredFromTheCopyNeverFromTheModel)
{
    Probe.FilterMaps() = false;
    // Column 3: rows 2..9 hold 100, row 0 holds 60 (an outlier), row 1 holds
    // 120 (within 30 %). Column 4 has two filled cells in rows 2..9 only.
    SetMaps(
        [](int r, int c) {
            if (c == 3)
                return r == 0 ? 60 : r == 1 ? 120 : r <= 9 ? 100 : 0;
            if (c == 4)
                return r == 0 ? 10 : (r == 2 || r == 3) ? 100 : 0;
            return 0;
        },
        [](int, int) { return 0; });
    const auto before = Model.PetrolMap;
    Chart->ComputeMapStatistics();
    EXPECT_EQ(Probe.PetrolCopy()[Cell(0, 3)], 0);
    EXPECT_EQ(Probe.PetrolCopy()[Cell(1, 3)], 120);
    EXPECT_EQ(Probe.PetrolCopy()[Cell(0, 4)], 10) << "two cells make no mean";
    EXPECT_EQ(Model.PetrolMap, before);
}

TEST_F(TMapChartStatistics, TheFilterDropsColumnZeroAboveFiftySmoothsSpikesAndFillsHoles)
{
    // A flat field of 80 with a spike, a hole and column 0 partly above 50.
    SetMaps(
        [](int r, int c) {
            if (c == 0)
                return r == 5 ? 60 : 40;
            if (r == 10 && c == 10)
                return 120;
            if (r == 12 && c == 12)
                return 0;
            return 80;
        },
        [](int, int) { return 0; });
    Chart->ComputeMapStatistics();
    // The cells above and below hold 40 but the one beside it in column 1 holds 80, so exactly 40
    // shows that column 1 takes no part in the refill.
    EXPECT_EQ(Probe.PetrolCopy()[Cell(5, 0)], 40) << "refilled from its neighbours above and below";
    EXPECT_EQ(Probe.PetrolCopy()[Cell(10, 10)], 80);
    EXPECT_EQ(Probe.PetrolCopy()[Cell(12, 12)], 80);
    EXPECT_EQ(Probe.PetrolCopy()[Cell(3, 3)], 80);
    EXPECT_EQ(Model.PetrolMap[Cell(5, 0)], 60);
    EXPECT_EQ(Model.PetrolMap[Cell(12, 12)], 0);
}

// The first index picks the quantity: 0 and 1 count petrol and gas cells, 2 and 3 sum their
// values. The second is the bin, the value in tenths of a millisecond divided by 10, so 35, 36 and
// 37 all land in bin 3 and 72 in bin 7.
TEST_F(TMapChartStatistics, TheHistogramCountsAndSumsPerMillisecond)
{
    Probe.FilterMaps() = false;
    SetMaps([](int r, int c) { return r == 0 && c < 3 ? 35 + c
                                   : r == 1 && c == 0 ? 72
                                                      : 0; },
        [](int r, int c) { return r == 0 && c < 2 ? 30
                               : r == 2 && c == 0 ? 91
                                                  : 0; });
    Chart->ComputeMapStatistics();
    auto& h = Probe.Histogram();
    EXPECT_EQ(h[0][3], 3);
    EXPECT_EQ(h[2][3], 35 + 36 + 37);
    EXPECT_EQ(h[1][3], 2) << "gas counted in the petrol value's bin";
    EXPECT_EQ(h[3][3], 60);
    EXPECT_EQ(h[0][7], 1);
    EXPECT_EQ(h[1][9], 1) << "gas alone in its own bin";
    EXPECT_EQ(Probe.HistMinBin(), 3);
    EXPECT_EQ(Probe.HistMaxBin(), 9);
}

TEST_F(TMapChartStatistics, SlopesAndProposalsFollowTheFittedLines)
{
    Probe.FilterMaps() = false;
    Model.Settings[95] = 100;
    Model.Settings[56] = 128;
    // Gas = 0.8 × petrol + 10 over every cell: both slopes 0.8.
    SetMaps([](int r, int c) { return 20 + 5 * r + c; }, [](int r, int c) { return (20 + 5 * r + c) * 4 / 5 + 10; });
    Chart->ComputeMapStatistics();
    EXPECT_NEAR(Probe.SlopeAll(), 0.8, 0.01);
    // The gas line meets the axis at 10, not at 0. At petrol 20 the gas value is 26, a ratio of
    // 1.3, so a fit drawn towards the origin comes out steeper than 0.8.
    EXPECT_GT(Probe.SlopeLow(), 0.8) << "the origin pulls the low slope up";
    EXPECT_EQ(Probe.ProposedMixture(), static_cast<int>((Probe.SlopeAll() + Probe.SlopeLow()) * 0.5 * 100));
    EXPECT_EQ(Probe.AdjustVerdict(), 2);
}

// A least-squares slope multiplies the cell count by a sum of products. For 500 cells averaging
// 121.5 that is about 3.7 billion, more than a signed 32-bit integer holds. Equal maps make the
// right slope exactly 1.
TEST_F(TMapChartStatistics, SumsOfFiveHundredCellsDoNotOverflow)
{
    Probe.FilterMaps() = false;
    Model.Settings[95] = 100;
    SetMaps([](int r, int c) { return 100 + r + c; }, [](int r, int c) { return 100 + r + c; });
    Chart->ComputeMapStatistics();
    EXPECT_NEAR(Probe.SlopeAll(), 1.0, 1e-9);
    EXPECT_NEAR(Probe.SlopeLow(), 1.0, 1e-9);
    EXPECT_NEAR(Probe.ProposedMixture(), 100, 1);
}

// Neither fill gives a line to fit: with 0 there are no filled cells, and with 255 every point is
// the same, so the spread a slope is divided by is zero. The result must then be a plain 0.
TEST_F(TMapChartStatistics, MapsWithoutASlopeProposeNothing)
{
    Model.Settings[95] = 100;
    for (const int fill : { 0, 255 }) {
        SetMaps([fill](int, int) { return fill; }, [fill](int, int) { return fill; });
        Chart->ComputeMapStatistics();
        EXPECT_EQ(Probe.SlopeAll(), 0) << fill;
        EXPECT_EQ(Probe.ProposedMixture(), 0) << fill;
        EXPECT_EQ(Probe.AdjustVerdict(), 0) << fill;
    }
    EXPECT_TRUE(Probe.ExtendedRange()) << "values of 200 or more widen the axis";
}

// All 20 idle cells differ by the same amount, so the mean equals Difference. A mean of 3 leaves
// the 128 of byte 56 alone, 4 moves it by one and 7 by two, downwards when petrol is the longer
// time and upwards when gas is.
TEST_F(TMapChartStatistics, TheIdleProposalStepsByTheMeanIdleDifference)
{
    Probe.FilterMaps() = false;
    Model.Settings[56] = 128;
    struct TCase {
        int Difference, Proposal;
    } cases[] = { { 3, 128 }, { 4, 127 }, { 7, 126 }, { -4, 129 }, { -7, 130 } };
    for (const TCase& c : cases) {
        const int d = c.Difference;
        SetMaps([](int r, int c) { return r >= 1 && r <= 5 && c >= 1 && c <= 4 ? 60 : 0; },
            [d](int r, int c) { return r >= 1 && r <= 5 && c >= 1 && c <= 4 ? 60 - d : 0; });
        Chart->ComputeMapStatistics();
        EXPECT_EQ(Probe.IdleDiffCount(), 20);
        EXPECT_EQ(Probe.IdleDiffSum(), 20 * d);
        EXPECT_EQ(Probe.ProposedIdle(), c.Proposal) << d;
    }
    Model.Settings[56] = 158;
    SetMaps([](int r, int c) { return r == 1 && c == 1 ? 60 : 0; },
        [](int r, int c) { return r == 1 && c == 1 ? 70 : 0; });
    Chart->ComputeMapStatistics();
    EXPECT_EQ(Probe.ProposedIdle(), 0) << "past 158";
}

// Verdict 1 comes from the idle cells and 2 from the high ones, and both need enough cells of each
// kind. A mean idle difference of 4 gives 1 and 3 does not; a mean high difference of 6 gives 2
// and 5 does not.
TEST_F(TMapChartStatistics, TheVerdictNeedsFourIdleAndSixHighCells)
{
    Probe.FilterMaps() = false;
    Model.Settings[95] = 100;
    struct TCase {
        int IdleCells, IdleDiff, HighCells, HighDiff, Verdict;
    } cases[] = {
        { 3, 10, 10, 0, 0 },
        { 4, 10, 5, 0, 0 },
        { 4, 4, 6, 0, 1 },
        { 4, 3, 6, 6, 2 },
        { 4, 3, 6, 5, 0 },
    };
    for (const TCase& c : cases) {
        SetMaps(
            [&](int r, int col) {
                if (r == 1 && col >= 1 && col <= c.IdleCells)
                    return 50;
                if (r == 3 && col >= 15 && col < 15 + c.HighCells)
                    return 150;
                return 0;
            },
            [&](int r, int col) {
                if (r == 1 && col >= 1 && col <= c.IdleCells)
                    return 50 - c.IdleDiff;
                if (r == 3 && col >= 15 && col < 15 + c.HighCells)
                    return 150 - c.HighDiff;
                return 0;
            });
        Chart->ComputeMapStatistics();
        EXPECT_EQ(Probe.IdleDiffCount(), c.IdleCells);
        EXPECT_EQ(Probe.HighDiffCount(), c.HighCells);
        EXPECT_EQ(Probe.AdjustVerdict(), c.Verdict) << c.IdleCells << " " << c.IdleDiff << " " << c.HighDiff;
    }
}

// Algorithm 1 on empty maps raises 2 and 4, a zero in byte 61 adds 1, a mixture of 121 adds 16 and
// one of 79 adds 32, unless byte 0 is set. A temperature of 49 raises 8, while -128 raises nothing
// although it is lower.
TEST_F(TMapChartStatistics, AdviceFlagsFollowTheImageAndTheTemperature)
{
    SetMaps([](int, int) { return 0; }, [](int, int) { return 0; });
    struct TCase {
        std::uint8_t Algorithm, Calibrated, Mixture, Standalone;
        int Temperature, Flags;
    } cases[] = {
        { 0, 0, 100, 0, -128, 0 },
        { 1, 4, 100, 0, -128, 2 | 4 },
        { 1, 0, 100, 0, -128, 1 | 2 | 4 },
        { 1, 4, 121, 0, 60, 2 | 4 | 16 },
        { 1, 4, 79, 0, 60, 2 | 4 | 32 },
        { 1, 4, 79, 1, 60, 2 | 4 },
        { 0, 0, 100, 0, 49, 8 },
        { 0, 0, 100, 0, -128, 0 },
    };
    // The last case repeats the first straight after one that raised 8, so a flag left over from
    // the previous run would show.
    for (const TCase& c : cases) {
        Model.Settings[63] = c.Algorithm;
        Model.Settings[61] = c.Calibrated;
        Model.Settings[95] = c.Mixture;
        Model.Settings[0] = c.Standalone;
        Probe.LiveTemperature() = c.Temperature;
        Chart->ComputeMapStatistics();
        EXPECT_EQ(Probe.AdviceFlags(), c.Flags) << int(c.Algorithm) << " " << c.Temperature;
    }
}

TEST_F(TMapChartStatistics, CurvesWithDataReadOnlyTheBlocksTheCylindersUse)
{
    EXPECT_EQ(Chart->CurvesWithData(0xFF), 0);
    Model.Settings[1] = 255; // more cylinders than the blocks hold
    Model.Settings[104] = 5; // first byte of the second block
    // Both blocks are asked for and only the second answers. If 255 were taken as the length, the
    // search from byte 96 would run on into byte 104 and report the first block too.
    EXPECT_EQ(Chart->CurvesWithData(0x0C), 0x08);
    Model.Settings[1] = 4;
    Model.Settings[96 + 3] = 128; // only the top bit: no data
    EXPECT_EQ(Chart->CurvesWithData(0x04), 0);
    Model.Settings[96 + 3] = 129;
    EXPECT_EQ(Chart->CurvesWithData(0x04), 0x04);
    EXPECT_EQ(Chart->CurvesWithData(0), 0);

    for (int node = 0; node < 8; ++node) {
        Model.Settings[144 + 2 * node] = static_cast<std::uint8_t>(98 + node);
        Model.Settings[145 + 2 * node] = 128;
    }
    EXPECT_EQ(Chart->CurvesWithData(0x20), 0) << "a curve at 128 corrects nothing";
    Model.Settings[147] = 130;
    EXPECT_EQ(Chart->CurvesWithData(0x20), 0x20);

    Model.Bank1Correction.fill(100);
    Model.Bank2Correction.fill(100);
    // Index 632 is the last cell of the 20 by 25 table, stored 32 to a row. It counts only once
    // bit 0x40 of byte 118 is set.
    Model.Bank2Correction[19 * 32 + 24] = 101;
    EXPECT_EQ(Chart->CurvesWithData(0x80), 0);
    Model.Settings[118] = 0x40;
    EXPECT_EQ(Chart->CurvesWithData(0x80), 0x80);
    Model.Settings[29] = 1;
    EXPECT_EQ(Chart->CurvesWithData(0x02), 0);
    EXPECT_EQ(Chart->CurvesWithData(0x01), 0x01);
}

} // namespace
