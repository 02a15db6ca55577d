/*
 * Feeds hand-built live data records to the model and checks what it keeps of them: raw values,
 * fuel and lamp state, events, map pages and calibration readouts. A record is a row of counted
 * items with the status item first, and an empty array holds the place of an item that has no
 * data. The model carries state from one record to the next, so the order of the Feed calls
 * matters wherever edges, blinking or the frame before are tested. One test reads the record view
 * by itself, without a model.
 */
#include "controller/engine/TDaneBiezace.h"
#include "tests/controller/LiveRecordBuilder.h"
#include "tests/controller/ModelFixture.h"

#include <map>

namespace {

using namespace LiveRecordBuilder;

class LiveData : public ModelFixture {
protected:
    void Feed(const QByteArray& record)
    {
        // The vector is exactly as long as the record, so a read past the record's end is also a
        // read past the buffer.
        const std::vector<std::uint8_t> bytes = Exact(record);
        Model.ProcessLiveData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    int Count(int code, std::intptr_t argument) const
    {
        // Counts from the start of the test, so expectations further down include the events of
        // earlier records.
        int n = 0;
        for (const auto& e : Recorder.Events)
            n += e.Code == code && e.Argument1 == argument;
        return n;
    }
};

// One record in, the raw live values it gives out (value number → raw).
struct TLayoutCase {
    const char* Name;
    QByteArray Record;
    // Only the numbers listed are compared. A listed 0 states that the record must leave that
    // value alone.
    std::map<int, int> Raw;
};

// Words are little-endian: 0xF0, 0x0A is 0x0AF0, or 2800. An item of 11 bytes holds five whole
// words and half of the sixth, so value 5 is not taken from it.
TEST_F(LiveData, ItemsFillTheirLiveValues)
{
    // Item B words: manifold 35, gas 110, lambdas 200 and 201, level 50,
    // button, reducer 198, gas temperature 163, battery 2800, then the
    // gated words 12, 11, 29..34.
    const QByteArray analog32 = Bytes({ 35, 0, 110, 0, 200, 0, 201, 0, 50, 0, 198, 0, 163, 0, 0xF0, 0x0A, 1, 1, 2, 1, 3,
        1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1 });
    // clang-format off
    const TLayoutCase cases[] = {
        { "fixed part", Record({ Status(0x0103, 0, 0, 84, 27) }), { { 1, 84 }, { 2, 27 } } },
        { "item B of 11 bytes stops before the reducer temperature",
            Record({ Status(0), analog32.left(11) }), { { 3, 35 }, { 4, 110 }, { 7, 200 }, { 8, 201 }, { 9, 50 }, { 5, 0 } } },
        { "item B of 32 bytes within the analog-input gates",
            Record({ Status(0), analog32 }),
            { { 5, 198 }, { 6, 163 }, { 10, 2800 }, { 12, 257 }, { 11, 258 }, { 29, 259 }, { 30, 0 }, { 34, 0 } } },
        { "item C: petrol and gas time per cylinder",
            Record({ Status(0), QByteArray(), Bytes({ 0xEE, 2, 30, 0, 0x20, 3, 31, 0 }) }),
            { { 13, 750 }, { 14, 30 }, { 15, 800 }, { 16, 31 }, { 17, 0 } } },
        { "item C pairs beyond the count are not taken",
            Record({ Status(0), QByteArray(), Bytes({ 0xEE, 2, 30, 0, 0x20, 3 }) }), { { 13, 750 }, { 15, 0 } } },
    };
    // clang-format on
    for (const TLayoutCase& c : cases) {
        // Clearing the values first keeps a result of the previous case from passing as this
        // one's.
        for (auto& value : Model.LiveValues)
            value.Raw = 0;
        // With 11 here the words for values 12, 11 and 29 are taken, as 257, 258 and 259, while 30
        // and 34 stay 0 although the item has words for them.
        Model.ActiveBlock[TIdentyfikacjaSterownika::AnalogInputs] = 11;
        Feed(c.Record);
        for (const auto& [n, raw] : c.Raw)
            EXPECT_EQ(Model.LiveValues[n].Raw, raw) << c.Name << ": live value " << n;
    }
}

TEST_F(LiveData, FlagWordGivesFuelIgnitionAndErrors)
{
    // 0x0523 has bits 0, 1, 5, 8 and 10 set. Bits 0 and 1 make the fuel state 3, and bit 4 is
    // clear, as FlagBit4 must show.
    Feed(Record({ Status(0x0523) }));
    EXPECT_EQ(Model.FuelState, 3);
    EXPECT_TRUE(Model.ErrorsPresent);
    EXPECT_TRUE(Model.IgnitionOn);
    EXPECT_TRUE(Model.GasPressureError);
    EXPECT_FALSE(Model.FlagBit4);
    EXPECT_EQ(Model.FlagWord, 0x0523);

    // The low bits are again those of fuel state 3, so the 0 can come only from the kind.
    Model.ActiveBlock[TIdentyfikacjaSterownika::Kind] = 1;
    Feed(Record({ Status(0x0003) }));
    EXPECT_EQ(Model.FuelState, 0) << "a boot loader has no fuel state";
}

TEST_F(LiveData, StatusLevelAndEventsAreEdgeTriggered)
{
    // The event's argument is the group plus the flags: 253 + 25 = 278, and below 253 + 11 = 264.
    // The list of current events holds the first of them negated.
    Feed(Record({ Status(0, 253, 25) }));
    EXPECT_EQ(Model.StatusLevel, 2);
    EXPECT_EQ(Model.LiveRecord[0] & 0x80, 0x80);
    EXPECT_EQ(Model.CurrentEvents, (TZdarzeniaList{ -278, 59 }));
    // The same record again must raise nothing, hence the counts of 1 after two records.
    Feed(Record({ Status(0, 253, 25) }));
    EXPECT_EQ(Count(ceStatusInformation, 1001), 1);
    EXPECT_EQ(Count(ceStatusInformation, 278), 1);
    Feed(Record({ Status(0, 253, 11) }));
    EXPECT_EQ(Count(ceStatusInformation, 264), 1);
    EXPECT_EQ(Model.StatusLevel, 1);
    EXPECT_EQ(Model.CurrentEvents.back(), 54);

    Feed(Record({ Status(0, 250, 0) }));
    EXPECT_EQ(Model.StatusLevel, 1) << "group 250 keeps the level";
    Feed(Record({ Status(0, 0, 0) }));
    EXPECT_EQ(Model.StatusLevel, 0);
    EXPECT_EQ(Model.LiveRecord[0] & 0x80, 0);

    Feed(Record({ Status(0, 10, 0) }));
    Feed(Record({ Status(0, 10, 4) }));
    EXPECT_EQ(Count(ceStatusInformation, 1000), 0) << "the group was already 10";
    // Event 1000 needs the group to change to 10 with flags set. Going from 0 to 10 with flags 0
    // raised none, and neither did the flags changing within group 10, but 20 followed by 10 with
    // flags 4 raises one.
    Feed(Record({ Status(0, 20, 1) }));
    Feed(Record({ Status(0, 10, 4) }));
    EXPECT_EQ(Count(ceStatusInformation, 1000), 1);
    EXPECT_EQ(Model.CurrentEvents, (TZdarzeniaList{ 6 }));

    // In group 255 the flags are a status byte, which is also written to the injector mask of the
    // active block. Only a changed byte raises the event, so 0x0D twice and then 0x0F give two.
    Feed(Record({ Status(0, 255, 0x0D) }));
    Feed(Record({ Status(0, 255, 0x0D) }));
    EXPECT_EQ(Model.StatusByte, 0x0D);
    EXPECT_EQ(Model.ActiveBlock[TIdentyfikacjaSterownika::InjectorMask], 0x0D);
    EXPECT_EQ(Count(ceLiveStatusChanged, 0), 1) << "a steady report raises it once";
    Feed(Record({ Status(0, 255, 0x0F) }));
    EXPECT_EQ(Count(ceLiveStatusChanged, 0), 2);
}

TEST_F(LiveData, MapFragmentsLandInTheirPageWithinBounds)
{
    // The second byte is a slot of 32 bytes: slot 3 starts at 3 * 32 = 96, and 30 bytes fill 96 to
    // 125. The neighbours at 95 and 126 must stay 0.
    QByteArray fragment = Bytes({ 12, 3 }) + QByteArray(30, '\x5A');
    Feed(Record({ Status(0), QByteArray(), QByteArray(), QByteArray(), fragment }));
    EXPECT_EQ(Model.ObdMaps[0][95], 0);
    EXPECT_EQ(Model.ObdMaps[0][96], 0x5A);
    EXPECT_EQ(Model.ObdMaps[0][125], 0x5A);
    EXPECT_EQ(Model.ObdMaps[0][126], 0);
    EXPECT_EQ(Model.MapSetChanges[0], 1);
    EXPECT_EQ(Model.MapSetChanges[1], 0);

    std::uint8_t maximum = 0;
    struct TSink {
        std::uint8_t* Value;
        void On(std::uint8_t v) { *Value = v; }
    } sink{ &maximum };
    // The handler writes through a pointer to the local variable, so sink and maximum have to
    // outlive the Feed below. The largest of 7, 90 and 8 is what it receives.
    Model.Maps().OnMapMaximum = TClosure<void(std::uint8_t)>(&sink, &TSink::On);
    Feed(Record({ Status(0), QByteArray(), QByteArray(), QByteArray(), Bytes({ 2, 1, 7, 90, 8 }) }));
    EXPECT_EQ(Model.PetrolMap[32], 7);
    EXPECT_EQ(Model.PetrolMap[33], 90);
    EXPECT_EQ(maximum, 90);

    // Slot 31 with 40 bytes would end past the 1024-byte page.
    const auto before = Model.GasMap;
    // 31 * 32 = 992 and 992 + 40 = 1032. The fragment is refused whole, not cut at 1024, so even
    // the bytes that would fit leave the map unchanged.
    Feed(Record({ Status(0), QByteArray(), QByteArray(), QByteArray(), Bytes({ 3, 31 }) + QByteArray(40, '\x11') }));
    EXPECT_EQ(Model.GasMap, before);
    // A count of 1 has no fragment at all.
    Feed(Record({ Status(0), QByteArray(), QByteArray(), QByteArray(), Bytes({ 3 }) }));
    EXPECT_EQ(Model.GasMap, before);
}

TEST_F(LiveData, ReadoutsComeOnlyWithItemF)
{
    // The byte at index 4 is the injector mask and the five after it are the readouts: 50 and 100
    // are hundredths, 64 and 128 are parts of 128, and 7 is hundredths again.
    const QByteArray readouts = Bytes({ 160, 0, 0, 0, 0x0E, 50, 100, 64, 128, 7 });
    Feed(Record({ Status(0), QByteArray(), QByteArray(), QByteArray(), QByteArray(), readouts }));
    EXPECT_DOUBLE_EQ(Model.CalibrationReadout[0], 0.5);
    EXPECT_DOUBLE_EQ(Model.CalibrationReadout[1], 1.0);
    EXPECT_DOUBLE_EQ(Model.CalibrationReadout[2], 0.5);
    EXPECT_DOUBLE_EQ(Model.CalibrationReadout[3], 1.0);
    EXPECT_DOUBLE_EQ(Model.CalibrationReadout[4], 0.07);
    EXPECT_EQ(Model.Engine.InjectorActivityMask, 0x0E);

    // A record without the item sets the readout back to 0 instead of keeping the last one.
    Feed(Record({ Status(0) }));
    EXPECT_EQ(Model.CalibrationReadout[0], 0.0);
}

TEST_F(LiveData, GasPressureErrorBlinksTheLampTwoOfEight)
{
    Model.ActiveBlock[TIdentyfikacjaSterownika::TypeLetter] = 42; // display always powered
    int on = 0;
    // The lamp is summed over eight error frames, so the test fixes how many of them light it but
    // not which ones.
    for (int i = 0; i < 8; ++i) {
        Feed(Record({ Status(0x0400) }));
        on += Model.SwitchLamp;
    }
    EXPECT_EQ(on, 2);
    Feed(Record({ Status(0x0003) }));
    EXPECT_EQ(Model.SwitchLamp, 1) << "gas: the lamp is on";
    Model.ActiveBlock[TIdentyfikacjaSterownika::TypeLetter] = 0;
    Feed(Record({ Status(0x0003) }));
    EXPECT_EQ(Model.SwitchLamp, 0) << "no display: no lamp";
}

TEST_F(LiveData, ShortAndDamagedRecordsAreReadOnlyAsFarAsTheyGo)
{
    const QByteArray full = Record({ Status(0x0103, 253, 3, 80, 20),
        Bytes({ 35, 0, 110, 0, 200, 0, 201, 0, 50, 0, 198, 0, 163, 0 }), Bytes({ 0xEE, 2, 30, 0 }),
        Bytes({ 0x30, 1, 2, 3, 4 }), Bytes({ 13, 0, 1, 2, 3 }), Bytes({ 160, 0, 0, 0, 1, 2, 3, 4, 5, 6 }) });
    // Cutting the record at each possible length, from nothing to whole, puts the end inside every
    // count, word and item once.
    for (int length = 0; length <= full.size(); ++length) {
        const std::vector<std::uint8_t> bytes = Exact(full, length);
        Model.ProcessLiveData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    EXPECT_EQ(Model.LiveValues[13].Raw, 750);

    // A status item whose count runs past the record: not copied, and the
    // items after it are absent.
    Model.StatusItemCopy.fill(0xAB);
    // Neither -1 nor 0xAB occurs in the record, so finding them afterwards proves that nothing was
    // written, not even a zero.
    Model.LiveValues[3].Raw = -1;
    QByteArray damaged = Record({ Status(0), Bytes({ 35, 0 }) });
    // Byte 7 is the count of the status item, and 200 reaches far past the end of this record.
    damaged[7] = static_cast<char>(200);
    Feed(damaged);
    EXPECT_EQ(Model.StatusItemCopy[0], 0xAB);
    EXPECT_EQ(Model.LiveValues[3].Raw, -1);

    // A long status item is copied only as far as the copy reaches.
    Feed(Record({ QByteArray(20, '\x01') }));
    // Element 0 keeps the count as declared, 20, and the data follow from element 1.
    EXPECT_EQ(Model.StatusItemCopy[0], 20);
    EXPECT_EQ(Model.StatusItemCopy[11], 1);

    // More than 128 bytes: the record is cut.
    QByteArray longer = Record({ Status(0) }) + QByteArray(300, '\x02');
    Feed(longer);
    EXPECT_EQ(Model.LiveRecord.size(), 128u);
}

TEST(LiveRecordView, ItemsStartAfterEachOtherAndAreCutAtTheEnd)
{
    const QByteArray record = Record({ Bytes({ 1, 2 }), Bytes({ 3, 4, 5 }), Bytes({ 6, 7, 8, 9 }) });
    const TDaneBiezace full(reinterpret_cast<const std::uint8_t*>(record.constData()), record.size());
    EXPECT_EQ(full.Item(TDaneBiezace::iB).Count, 3u);
    EXPECT_EQ(full.Item(TDaneBiezace::iC).Byte(3), 9);
    EXPECT_FALSE(full.Item(TDaneBiezace::iD).Present);

    // Only the length is shorter; the 8 and 9 are still in memory behind it. Declared therefore
    // stays 4 while Count is 2, and Byte(3) must give 0, not the 9 lying there.
    const TDaneBiezace cut(reinterpret_cast<const std::uint8_t*>(record.constData()), record.size() - 2);
    EXPECT_EQ(cut.Item(TDaneBiezace::iC).Declared, 4u);
    EXPECT_EQ(cut.Item(TDaneBiezace::iC).Count, 2u);
    EXPECT_FALSE(cut.Item(TDaneBiezace::iC).HasWord(2));
    EXPECT_EQ(cut.Item(TDaneBiezace::iC).Byte(3), 0);
}

} // namespace

namespace {

TEST_F(LiveData, TheSwitchPanelAlarmCodeKeepsTheFrameBefore)
{
    struct Step {
        int group;
        int flags;
        int alarm;
    };
    // Groups 13, 21, 30 and 253 pass their flags on as the alarm code, while 1 and 20 give 0
    // whatever their flags are.
    const Step steps[] = { { 13, 5, 5 }, { 1, 3, 0 }, { 21, 2, 2 }, { 30, 7, 7 }, { 253, 4, 4 }, { 20, 1, 0 } };
    int previous = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.group);
        Feed(Record({ Status(0, step.group, step.flags) }));
        EXPECT_EQ(Model.SwitchPanelAlarmCode, step.alarm);
        // The previous code moves on with each frame, also when the alarm is 0: after group 1 the
        // frame for group 21 finds 0 there, not the 5 of group 13.
        EXPECT_EQ(Model.PreviousSwitchPanelAlarmCode, previous);
        previous = step.alarm;
    }
}

} // namespace
