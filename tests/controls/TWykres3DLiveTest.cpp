// Live records into the map chart: the traces, the pressure tables, the
// learned OBD rows and the live cursor, with records cut short or empty.
#include "MapChartFixture.h"

namespace {

// Builds records from items with LiveRecord, passes them to AddLiveData, and reads the outcome
// from the chart's probe and the model's tables.
class TMapChartLive : public MapChartTest {
protected:
    void SetUp() override
    {
        MapChartTest::SetUp();
        // A hidden chart does not move its live cursor, so the chart is shown before a record is
        // fed.
        Chart->show();
    }
    // Item A of ten bytes: flags, group, flags, speed (tens of rpm), load,
    // column, row, injection time.
    static std::vector<std::uint8_t> Status(int Speed, int Load, int Column, int Row, int Injection)
    {
        // Speed is a word with the low byte first: 700 becomes 0xBC, 0x02. Column, row and
        // injection time are bytes 7, 8 and 9, which a shorter item lacks.
        return { 0, 0, 0, 0, std::uint8_t(Speed & 0xFF), std::uint8_t(Speed >> 8), std::uint8_t(Load),
            std::uint8_t(Column), std::uint8_t(Row), std::uint8_t(Injection) };
    }
    // Item B: manifold and gas pressure, the two traces, two bytes, the
    // reducer and gas temperatures.
    static std::vector<std::uint8_t> Analog(int Manifold, int Gas, int Trace1, int Trace2, int Reducer, int GasTemp)
    {
        return { std::uint8_t(Manifold), std::uint8_t(Manifold >> 8), std::uint8_t(Gas), std::uint8_t(Gas >> 8),
            std::uint8_t(Trace1), std::uint8_t(Trace1 >> 8), std::uint8_t(Trace2), std::uint8_t(Trace2 >> 8), 0, 0,
            std::uint8_t(Reducer), 0, std::uint8_t(GasTemp), 0 };
    }
    static std::vector<std::uint8_t> Times(int Petrol)
    {
        return { std::uint8_t(Petrol), std::uint8_t(Petrol >> 8), 0, 0 };
    }
    // Length is how much of the record the chart may read. It is given apart from the vector's
    // size so that a test can cut a reply short.
    void Feed(const std::vector<std::uint8_t>& Record, unsigned Length = 128)
    {
        Chart->AddLiveData(Record.data(), Length);
    }
};

TEST_F(TMapChartLive, ARecordFeedsTheTracesTheTemperatureAndThePressureTables)
{
    // The petrol time picks the bin, 25 units to each: 763 / 25 gives 30. Table A takes the gas
    // pressure, 110, and table B its sum with the manifold pressure, 145. The traces keep a
    // quarter of their words, 400 becoming 100.
    Feed(LiveRecord(Status(250, 30, 7, 8, 31), { Analog(35, 110, 400, 100, 198, 160), Times(763) }));
    EXPECT_EQ(Probe.LiveTemperature(), 70);
    EXPECT_EQ(Probe.LiveRing1()[0], 100);
    EXPECT_EQ(Probe.LiveRing2()[0], 25);
    EXPECT_EQ(Probe.LiveRingPos(), 1);
    EXPECT_EQ(Model.PressureTableA[30], 110);
    EXPECT_EQ(Model.PressureTableB[30], 145);

    // 6275 / 25 is 251, one past the last bin, and is held at 250. The 6274 fed next falls into
    // bin 250 by itself.
    Feed(LiveRecord(Status(250, 30, 7, 8, 31), { Analog(35, 120, 0, 0, 198, 160), Times(6275) }));
    EXPECT_EQ(Model.PressureTableA[250], 120) << "every long time collects in bin 250";
    Feed(LiveRecord(Status(250, 30, 7, 8, 31), { Analog(35, 121, 0, 0, 198, 160), Times(6274) }));
    EXPECT_EQ(Model.PressureTableA[250], 121);
}

TEST_F(TMapChartLive, ItemCIsFoundAlongTheItemChain)
{
    // Item A of seven bytes moves item C three bytes forward.
    Feed(LiveRecord({ 0, 0, 0, 0, 100, 0, 20 }, { Analog(35, 110, 0, 0, 198, 160), Times(500) }));
    // 500 / 25 is bin 20. Reading item C at its usual place, as if item A had ten bytes, would
    // miss this time.
    EXPECT_EQ(Model.PressureTableA[20], 110);
    EXPECT_EQ(Probe.LiveColumn(), -1) << "no cell without the bytes that name it";
    EXPECT_EQ(Probe.LiveRow2(), -1);
    EXPECT_EQ(Probe.LiveRpm(), 100);
}

TEST_F(TMapChartLive, ItemsBeyondTheReplyAreNotRead)
{
    // Filled with -1, so that a count of 256 proves no bin was written.
    Model.PressureTableA.fill(-1);
    const std::vector<std::uint8_t> record
        = LiveRecord(Status(250, 30, 7, 8, 31), { Analog(35, 110, 0, 0, 198, 160), Times(500) });
    // Item C's count byte sits at 33: a reply that ends within its first
    // word brings no injection time.
    Feed(record, 35);
    // The injection word takes bytes 34 and 35, and a reply of 35 bytes ends after the first of
    // them. Item B is complete, so its temperature still counts.
    EXPECT_EQ(std::count(Model.PressureTableA.begin(), Model.PressureTableA.end(), -1), 256);
    EXPECT_EQ(Probe.LiveTemperature(), 70);
    // A reply that ends before item B's temperature brings none.
    Feed(record, 24);
    EXPECT_EQ(Probe.LiveTemperature(), -128);
    // Item A ends before byte 24, so the cell is known although the temperature is not.
    EXPECT_EQ(Probe.LiveColumn(), 7);
    EXPECT_EQ(std::count(Model.PressureTableA.begin(), Model.PressureTableA.end(), -1), 256);
}

TEST_F(TMapChartLive, RecordsOfZerosOrNothingLeaveNoCursor)
{
    const std::vector<std::uint8_t> zeros(128, 0);
    Feed(zeros);
    EXPECT_EQ(Probe.LiveTemperature(), -128);
    EXPECT_EQ(Probe.LiveColumn(), -1);
    // A speed of 0 is raised to 30, the lower limit, while the column stays at -1 because no item
    // names one.
    EXPECT_EQ(Probe.LiveRpm(), 30);
    // Neither a null record nor a length of 0 may be read from or move the cursor.
    Chart->AddLiveData(nullptr, 128);
    Feed(zeros, 0);
    EXPECT_EQ(Probe.LiveColumn(), -1);
    Render();
}

TEST_F(TMapChartLive, AnObdMapRowIsKeptEvenWhileTheChartIsHidden)
{
    std::vector<std::uint8_t> row(27, 0);
    row[0] = 0x12; // map 2
    row[1] = 5;
    // Values 100 to 124 fill columns 0 to 24. Map rows are 32 bytes apart, so row 5 begins at 5 *
    // 32.
    for (int i = 0; i < 25; ++i)
        row[2 + i] = static_cast<std::uint8_t>(100 + i);
    Chart->hide();
    Feed(LiveRecord(Status(250, 30, 7, 8, 31), { Analog(35, 110, 0, 0, 198, 160), Times(500), row }));
    EXPECT_EQ(Model.ObdMaps[2][5 * 32], 100);
    EXPECT_EQ(Model.ObdMaps[2][5 * 32 + 24], 124);
    EXPECT_EQ(Probe.LiveColumn(), -1) << "a hidden chart moves no cursor";

    row[1] = 40; // past the map
    // The whole set is copied, because a row number out of range could land in another map as well
    // as in this one.
    const auto before = Model.ObdMaps;
    Feed(LiveRecord(Status(250, 30, 7, 8, 31), { Analog(35, 110, 0, 0, 198, 160), Times(500), row }));
    EXPECT_EQ(Model.ObdMaps, before);
}

TEST_F(TMapChartLive, TheCursorFollowsTheRecordWithinItsRanges)
{
    // Speed is held between 30 and 630 and injection at 200 or less. Row2 is an eighth of the
    // injection as received: 250 gives 31, where the limited 200 would give 25. Without the
    // reducer curve the input is twice the gas pressure, 220; with it, 97 gives 0 and 228 gives
    // 512.
    struct TCase {
        int Speed, Injection, Reducer;
        bool ReducerCurve;
        int Rpm, LiveInjection, Input, Row2;
    } cases[] = {
        { 250, 31, 198, false, 250, 31, 220, 3 },
        { 25, 250, 198, false, 30, 200, 220, 31 },
        { 700, 7, 97, true, 630, 7, 0, 0 },
        { 300, 8, 228, true, 300, 8, 512, 1 },
    };
    for (const TCase& c : cases) {
        Probe.Option(TWykres3D::coReducerTempCurve).Checked = c.ReducerCurve;
        Feed(LiveRecord(Status(c.Speed, 30, 7, 8, c.Injection), { Analog(35, 110, 0, 0, c.Reducer, 160), Times(500) }));
        EXPECT_EQ(Probe.LiveRpm(), c.Rpm) << c.Speed;
        EXPECT_EQ(Probe.LiveInjection(), c.LiveInjection);
        EXPECT_EQ(Probe.LiveCorrectionInput(), c.Input) << c.Reducer;
        EXPECT_EQ(Probe.LiveRow2(), c.Row2);
        EXPECT_EQ(Probe.LiveColumn(), 7);
        EXPECT_EQ(Probe.LiveRow(), 8);
        EXPECT_EQ(Probe.LiveLoad(), 60);
        EXPECT_EQ(Probe.LiveAxis(), c.LiveInjection);
    }
    Model.Settings[63] = 1;
    Model.Settings[31] = 2; // load in bar: the manifold word, doubled
    Feed(LiveRecord(Status(250, 30, 7, 8, 31), { Analog(35, 110, 0, 0, 198, 160), Times(500) }));
    EXPECT_EQ(Probe.LiveRow2(), 8);
    EXPECT_EQ(Probe.LiveLoad(), 70);
    // The axis now follows the load, 2 * 35 = 70, and no longer the injection time of 31.
    EXPECT_EQ(Probe.LiveAxis(), 70);
}

TEST_F(TMapChartLive, AFileViewForgetsTheLivePosition)
{
    Feed(LiveRecord(Status(250, 30, 7, 8, 31), { Analog(35, 110, 0, 0, 198, 160), Times(500) }));
    // Checked first, so that the -1 below is known to come from SetOfflineMode and not from a
    // cursor that was never set.
    ASSERT_EQ(Probe.LiveColumn(), 7);
    Chart->SetOfflineMode(true);
    EXPECT_EQ(Probe.LiveColumn(), -1);
    EXPECT_EQ(Probe.LiveRow2(), -1);
    EXPECT_EQ(Probe.LiveTemperature(), -128);
}

} // namespace
