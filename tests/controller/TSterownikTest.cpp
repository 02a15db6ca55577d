/*
 * Checks the state the model keeps by itself, without a line: its starting values, the text of a
 * live value, the rules of link result and connect stage, and the operating clock. The tests call
 * the setters directly and read the result back, with the events taken from the fixture's Recorder
 * where they matter. The clock test delivers a packet and calls the poll timer by hand, so it does
 * not wait for real time.
 */
#include "controller/TParametrBiezacy.h"
#include "foundation/TPrecTimer.h"
#include "tests/controller/ModelFixture.h"

#include <algorithm>

namespace {

// std::all_of is true for an empty range, so this says nothing about the size.
bool AllOf(const auto& bytes, uint8_t value)
{
    return std::all_of(bytes.begin(), bytes.end(), [value](uint8_t b) { return b == value; });
}

using ModelConstruction = ModelFixture;

TEST_F(ModelConstruction, StartsIdleWithFilledImagesAndTables)
{
    EXPECT_EQ(Model.SelectedController(), 1);
    EXPECT_EQ(Model.LinkResult(), 1);
    EXPECT_EQ(Model.ConnectStage(), 0);
    EXPECT_EQ(Model.LiveRequestByte(), 10);
    EXPECT_EQ(Model.PollPhase(), 0);
    EXPECT_TRUE(AllOf(Model.Bank1Correction, 100));
    EXPECT_TRUE(AllOf(Model.Bank2Correction, 100));
    EXPECT_TRUE(AllOf(Model.Multiplier, 100));
    EXPECT_TRUE(AllOf(Model.CorrectionBuffer, 0x80));
    EXPECT_EQ(Model.Nastawy.size(), 300u);
    EXPECT_EQ(Model.LiveValues.size(), 35u);
    EXPECT_EQ(Model.Obd().Pids.size(), 136u);
    EXPECT_EQ(Model.UnitTexts.size(), 28u);
    for (int n = 0; n < 35; ++n)
        EXPECT_EQ(Model.LiveValues[n].Visible, n >= 1 && n <= 28) << "live value " << n;
    const TParametrBiezacy& none = Model.LiveValues[0];
    EXPECT_EQ(none.Scale, 1.0);
    EXPECT_EQ(none.FullScale, 255);
    EXPECT_EQ(none.Section, 0);
    EXPECT_EQ(none.UnitIndex, 0);
    // Cylinder 3: petrol at position 8, gas at 10 of section 2.
    EXPECT_EQ(Model.LiveValues[17].Position, 8);
    EXPECT_EQ(Model.LiveValues[18].Position, 10);
    EXPECT_EQ(Model.LiveValues[18].FullScale, 500);
    EXPECT_EQ(Model.ActiveBlock[83], 100);
    EXPECT_EQ(Model.Archives().ArchiveLayout[6][21], 512);
    EXPECT_EQ(Model.Archives().ArchiveLayout[4][19], 0);
    EXPECT_EQ(Model.Archives().ArchiveLayout[2][12], 1024);
    EXPECT_TRUE(Recorder.Events.empty());
}

TEST(LiveValue, ShowsOffsetRawAndUnitOnlyWhenThere)
{
    TParametrBiezacy value;
    value.Fill(true, 1, 10, 4, QStringLiteral("###0"), 1, -128, 255);
    // Raw is still 0, so the offset of -128 alone is shown, and no space follows while the unit is
    // empty. Below, 218 - 128 gives 90.
    EXPECT_EQ(value.ValueText(true), QStringLiteral("-128"));
    value.Unit = QStringLiteral("°C");
    value.Raw = 218;
    EXPECT_EQ(value.ValueText(true), QStringLiteral("90 °C"));
    EXPECT_EQ(value.ValueText(false), QStringLiteral("90"));
}

TEST(ModelEvents, WithoutHandlerNothingIsRaised)
{
    TSterownik model{ TControllerEventHandler() };
    model.NotifyOwner(ceLiveData, 1, 2);
    model.SetLinkResult(3, true);
    EXPECT_EQ(model.LinkResult(), 3);
}

using ModelState = ModelFixture;

TEST_F(ModelState, LinkResultEventsAndTheBootLoaderResultStays)
{
    Model.SetLinkResult(1, false);
    EXPECT_TRUE(Recorder.Events.empty());
    // Asking for the event raises it even though the result is 1 already. Later 3 does not replace
    // 4, yet its call raises the second event, so the list holds two.
    Model.SetLinkResult(1, true);
    Model.SetLinkResult(4, false);
    Model.SetLinkResult(3, true);
    EXPECT_EQ(Model.LinkResult(), 4);
    EXPECT_EQ(Recorder.Codes(), (std::vector<int>{ ceLinkResult, ceLinkResult }));
}

TEST_F(ModelState, BuildersWithoutALinkLeaveTheImagesAlone)
{
    Model.CorrectionBuffer.fill(7);
    const auto tables = Model.CorrectionTables;
    EXPECT_FALSE(Model.Maps().SendCorrectionTable(1));
    EXPECT_EQ(Model.CorrectionTables, tables);

    const auto settings = Model.Settings;
    const std::uint8_t code[3] = { 1, 2, 3 };
    EXPECT_FALSE(Model.SendPasswordLock(true, code, TWriteName(QStringLiteral("lock"))));
    EXPECT_EQ(Model.Settings, settings);
}

TEST_F(ModelState, ConnectStageOnlyRises)
{
    Model.SetConnectStage(7);
    Model.SetConnectStage(5);
    EXPECT_EQ(Model.ConnectStage(), 7);
    EXPECT_EQ(Model.LinkResult(), 2);
    // Cleared here, so the empty list below means that the step from 7 to 10 raises nothing
    // itself.
    Recorder.Events.clear();
    Model.SetConnectStage(10);
    EXPECT_EQ(Model.ConnectStage(), 10);
    EXPECT_TRUE(Recorder.Events.empty());
}

// The switch panel's information raises a finished connection; out of a
// backlog it may come while the connect has only begun, with every read to
// come.
TEST_F(ModelState, TheStagePastTheLastFollowsAFinishedConnectionOnly)
{
    Model.SetConnectStage(1);
    Model.SetConnectStage(11);
    EXPECT_EQ(Model.ConnectStage(), 1);
    Model.SetConnectStage(10);
    Model.SetConnectStage(11);
    EXPECT_EQ(Model.ConnectStage(), 11);
}

TEST_F(ModelState, OperatingTimeAdvancesOnlyWithBit11AndWrapsHours)
{
    Identify(Identification());
    Model.PollClock()->SetTag(TSterownik::ppPolling);
    Model.SetPageRefresh(2);
    // The first tick re-reads the page, every tenth after it is a second.
    // 65535 h 59 min 59 s: one more second wraps the 16-bit hours.
    Model.FirstBlock[58] = 0xFF;
    // The hours fill two bytes, 58 and 59, followed by the minutes and the seconds, so the carry
    // has to run through all four.
    Model.FirstBlock[59] = 0xFF;
    Model.FirstBlock[60] = 59;
    Model.FirstBlock[61] = 59;
    QByteArray live(40, '\0');
    live[2] = 0x00; // status word bits 0-7: bit 1 clear, first counter
    // Byte 3 holds bits 8 to 15 of the status word, so 0x08 is bit 8 + 3 = 11.
    live[3] = 0x08; // bit 11 set: the clock runs
    Deliver(TestPackets::Make1(1, 0, 3, 10, live));
    Recorder.Events.clear();
    // Eleven ticks: the first goes to the page read and the next ten make one second, which
    // carries 59 s, 59 min and 65535 h to zero.
    for (int tick = 0; tick < 11; ++tick)
        Model.OnPollTimer(nullptr);
    EXPECT_EQ(Model.FirstBlock[58], 0);
    EXPECT_EQ(Model.FirstBlock[59], 0);
    EXPECT_EQ(Model.FirstBlock[60], 0);
    EXPECT_EQ(Model.FirstBlock[61], 0);
    EXPECT_EQ(Model.ActiveBlock[61], 0);
    // The events were cleared after the delivery, so this one comes from the ticks.
    EXPECT_TRUE(Recorder.Has(ceIdentified));
}

} // namespace
