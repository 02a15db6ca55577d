// The switch panel behind the controller's pass-through, through the packet
// link: a new session brings its hello, identity and current block; the
// keep-alive, lights, light frames and sounds reach it; its settings block
// is written in pieces and read back.
#include "foundation/SwitchLights.h"
#include "tests/controller/ModelOnSimPort.h"

#include <cstring>

namespace {

class SwitchPanelOnLine : public ModelOnSimPort {};

// Copies the bytes rather than referring to them, so a result keeps its content when the model's
// array changes afterwards. The settings test needs this: it clears the model's block and still
// compares with what it wrote.
QByteArray Bytes(const std::uint8_t* Data, std::size_t Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
}

TEST_F(SwitchPanelOnLine, SessionBringsHelloIdentityAndTheSettingsBlock)
{
    ASSERT_TRUE(Model.SwitchPanel().StartSession(true, 1));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Model.SwitchPanel().Online());
    EXPECT_EQ(Model.SwitchPanel().SessionNumber(), Sim.Panel().Session());
    EXPECT_EQ(Model.SwitchPanel().Info[53], 1);
    EXPECT_EQ(Model.SwitchPanel().FirmwareDate(), 20180501u);
    EXPECT_EQ(Model.SwitchPanel().BlockIndex(), 1);
    EXPECT_EQ(Bytes(Model.SwitchPanel().Settings.data(), Model.SwitchPanel().Settings.size()), Sim.Panel().Settings);
    EXPECT_TRUE(std::count(Events.begin(), Events.end(), cePanelState) >= 1);
}

TEST_F(SwitchPanelOnLine, KeepAliveLightsFramesAndSoundsReachThePanel)
{
    MeetSwitchPanel();
    ASSERT_TRUE(Model.SwitchPanel().KeepAlive(true));
    const std::uint8_t state[MorvDeviceDef::SwitchLightStateSize] = { 1, 2, 3, 4, 5, 6, 7 };
    ASSERT_TRUE(Model.SwitchPanel().SetLights(state, true));
    ASSERT_TRUE(Model.SwitchPanel().PlaySound(3));
    // Any elements after the three given are zero, and the comparison below takes sizeof the
    // array, so they have to reach the panel too.
    const std::uint8_t frame[MorvDeviceDef::SwitchLightFrameSize] = { 0x81, 0x42, 0x24 };
    ASSERT_TRUE(Model.SwitchPanel().SetLightFrame(frame, true));
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Sim.Panel().KeepAlives, 1);
    EXPECT_EQ(Sim.Panel().LastLights, Bytes(state, sizeof state));
    EXPECT_EQ(Sim.Panel().Sounds, std::vector<std::uint8_t>{ 3 });
    EXPECT_EQ(Sim.Panel().LastFrame, Bytes(frame, sizeof frame));
    EXPECT_EQ(Model.SwitchPanel().LostReplies(), 0u);
}

TEST_F(SwitchPanelOnLine, SettingsBlockIsWrittenInPiecesAndReadBack)
{
    DigitalPanelController(42);
    // The split is tested only under a limit smaller than the block, so the test stops here if the
    // controller set up above has another one.
    ASSERT_EQ(Model.PassThroughLimit(0), 80);
    MeetSwitchPanel();

    // Each byte gets a value of its own as long as the block is no longer than 256 bytes: byte 0
    // holds 0xA0, byte 1 0xA1, byte 80 0xF0. A piece written to the wrong place therefore shows in
    // the comparison.
    for (std::size_t i = 0; i < Model.SwitchPanel().Settings.size(); ++i)
        Model.SwitchPanel().Settings[i] = static_cast<std::uint8_t>(0xA0 ^ i);
    const QByteArray written = Bytes(Model.SwitchPanel().Settings.data(), Model.SwitchPanel().Settings.size());
    Model.SwitchPanel().WriteSettings(TWriteName(QStringLiteral("settings")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Sim.Panel().Settings, written);

    // Without clearing, the last comparison would pass on the bytes the model already had, even if
    // the read brought nothing.
    Model.SwitchPanel().Settings.fill(0);
    ASSERT_TRUE(Model.SwitchPanel().ReadBlock());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Bytes(Model.SwitchPanel().Settings.data(), Model.SwitchPanel().Settings.size()), written);
}

TEST_F(SwitchPanelOnLine, SwitchTestRunsTheLevelTestOnAnAnsweringPanel)
{
    DigitalPanelController(42);
    Events.clear();
    EXPECT_FALSE(Model.StartSwitchPanelTest()) << "the panel never answered";
    EXPECT_EQ(Events, std::vector<int>{ ceSwitchTestImpossible });

    MeetSwitchPanel();
    // Counted after the panel was met, so the writes of that exchange cannot satisfy the check
    // below.
    const std::size_t writes = Port->Writes().size();
    EXPECT_TRUE(Model.StartSwitchPanelTest());
    ASSERT_TRUE(Settle());
    EXPECT_GT(Port->Writes().size(), writes) << "the first level went to the panel";
    EXPECT_EQ(Count(ceSwitchTestImpossible) + Count(ceSwitchTestNeedsFirmware), 0);
}

} // namespace
