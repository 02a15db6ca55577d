// Firmware uploads through the packet link to the simulated controller's
// boot loaders: the controller's own, the OBD module's and the switch
// panel's. Each image arrives whole even when a reply is lost on the way;
// an image meant for another device is refused and the device keeps running
// its firmware.
#include "tests/controller/ModelOnSimPort.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/SimFirmwarePage.h"

#include <QtEndian>

namespace {

using namespace SimFirmwarePage;

class FirmwareUpload : public ModelOnSimPort {
protected:
    // Drops the reply that follows the second block sent.
    void LoseReplyAfterSecondBlock(int BlockEvent)
    {
        EventHook = [this, BlockEvent](int Code) {
            if (Code == BlockEvent && Count(BlockEvent) == 2)
                Sim.Faults().Next(SimFaultScript::TFault::Drop);
        };
    }
    std::uint32_t ControllerIdentifier() const
    {
        return qFromLittleEndian<std::uint32_t>(Sim.Identification().constData() + 2);
    }
    // A connection restarted while the first block is on its way to the
    // controller's boot loader ends the upload once.
    void RestartMidUpload()
    {
        EventHook = [this](int Code) {
            if (Code == ceFirmwareBlockSent && Count(Code) == 1)
                Model.SelectDevice(1);
        };
        PrepareControllerUpload(Model, ControllerImage(8, ControllerIdentifier()));
        ASSERT_TRUE(Model.SendBootOn());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Count(ceFirmwareUploadEnded), 1) << "the block on its way went with the queue";
        EXPECT_FALSE(Model.Upload().IsRunning());
    }
    // The module answers a session first, as it does when the program
    // connects, so that its identity is known.
    void MeetObdModule()
    {
        ASSERT_TRUE(Model.Obd().Module().NewSession());
        ASSERT_TRUE(Settle());
        ClearEvents();
    }

    static QByteArray SwitchImage(int Blocks, std::uint8_t Identifier = 0x21)
    {
        QByteArray image = FirmImageBuilder::SwitchImage(75 + Blocks * 64);
        image[16] = image[18] = static_cast<char>(Identifier);
        FirmImageBuilder::ResignSwitchImage(image);
        return image;
    }
};

TEST_F(FirmwareUpload, ControllerTakesTheWholeImageDespiteALostAcknowledgement)
{
    const QByteArray image = ControllerImage(8, ControllerIdentifier());
    LoseReplyAfterSecondBlock(ceFirmwareBlockSent);
    PrepareControllerUpload(Model, image);
    ASSERT_TRUE(Model.SendBootOn());
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Sim.BootLoader().Received(), image.mid(ImageHead, 8 * 256));
    EXPECT_EQ(Sim.Faults().Count(SimFaultScript::TFault::Drop), 1);
    EXPECT_EQ(Count(ceFirmwareBlockSent), 7) << "the first block goes on the boot loader's identification";
    EXPECT_EQ(Count(ceFirmwareUploadEnded), 1);
    EXPECT_FALSE(Sim.BootLoader().Active()) << "the controller is sent back to its firmware";
    EXPECT_FALSE(Model.Upload().IsRunning());
}

TEST_F(FirmwareUpload, ReadsQueuedBehindTheBootRequestDoNotHoldUpTheFirstBlock)
{
    const QByteArray image = ControllerImage(4, ControllerIdentifier());
    PrepareControllerUpload(Model, image);
    ASSERT_TRUE(Model.SendBootOn());
    // Reads chained by a reply that arrived after the boot request: the boot
    // loader never answers them.
    ASSERT_TRUE(Model.SendRequest(9, 7));
    ASSERT_TRUE(Model.SendRequest(7, 0));
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Sim.BootLoader().Received(), image.mid(ImageHead, 4 * 256));
    EXPECT_EQ(Count(ceFirmwareBlockSent), 3);
    EXPECT_EQ(Count(ceFirmwareUploadEnded), 1);
    EXPECT_FALSE(Model.Upload().IsRunning());
}

TEST_F(FirmwareUpload, ConnectionRestartedMidUploadEndsTheUpload)
{
    RestartMidUpload();
    EXPECT_TRUE(Sim.BootLoader().Active()) << "the controller waits in its boot loader for another try";
}

TEST_F(FirmwareUpload, ControllerThatFallsSilentEndsTheUpload)
{
    EventHook = [this](int Code) {
        if (Code == ceFirmwareBlockSent && Count(Code) == 2)
            Sim.Faults().Next(SimFaultScript::TFault::Silent);
    };
    PrepareControllerUpload(Model, ControllerImage(8, ControllerIdentifier()));
    ASSERT_TRUE(Model.SendBootOn());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceFirmwareUploadEnded) == 1; }, 30000))
        << "the last try of a block ends the upload";
    EXPECT_FALSE(Model.Upload().IsRunning());
    EXPECT_EQ(Count(ceFirmwareBlockSent), 2);
}

enum TEnding { WrongBlockConfirmed, NextBlockNotQueued, LastBlockConfirmed };
struct TEndingCase {
    bool Obd;
    TEnding Ending;
    TUploadState State;
};

class FirmwareUploadEnding : public FirmwareUpload, public testing::WithParamInterface<TEndingCase> {};

TEST_P(FirmwareUploadEnding, OneEventSaysHowTheUploadEnded)
{
    const TEndingCase c = GetParam();
    if (c.Obd)
        MeetObdModule();
    const int blockEvent = c.Obd ? ceObdFirmwareBlockSent : ceFirmwareBlockSent;
    const int endEvent = c.Obd ? ceObdFirmwareUploadEnded : ceFirmwareUploadEnded;
    SimBootLoader& loader = c.Obd ? ObdLoader.Loader() : Sim.BootLoader();
    std::vector<std::uint32_t> positions;
    EventHook = [&](int Code) {
        if (Code != blockEvent)
            return;
        positions.push_back(Model.Upload().Position());
        if (Count(Code) == 1 && c.Ending == WrongBlockConfirmed)
            loader.MisnumberNextAcknowledgement();
        if (Count(Code) == 1 && c.Ending == NextBlockNotQueued)
            Model.SetLink(nullptr); // the next block has nowhere to go
    };
    if (c.Obd) {
        PrepareObdModuleUpload(Model,
            ObdModuleImage(4, qFromLittleEndian<std::uint32_t>(Module.Identity.constData() + 10)));
        ASSERT_TRUE(Model.Obd().Module().SendBootOn());
    } else {
        PrepareControllerUpload(Model, ControllerImage(4, ControllerIdentifier()));
        ASSERT_TRUE(Model.SendBootOn());
    }
    const std::uint32_t start = Model.Upload().StartOffset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(endEvent) > 0 && Settle(); }, 30000));
    EXPECT_EQ(ArgumentsOf(endEvent), std::vector<std::intptr_t>{ c.State });
    EXPECT_EQ(Count(c.Obd ? ceFirmwareUploadEnded : ceObdFirmwareUploadEnded), 0);
    // Each block's event comes before the position moves past the block.
    for (std::size_t k = 0; k < positions.size(); ++k)
        EXPECT_EQ(positions[k], start + (k + 1) * 256) << "block event " << k + 1;
    EXPECT_EQ(positions.size(), c.Ending == LastBlockConfirmed ? 3u : 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Endings, FirmwareUploadEnding, testing::Values(
    TEndingCase{ false, WrongBlockConfirmed, usBrokenOff }, TEndingCase{ false, NextBlockNotQueued, usBrokenOff },
    TEndingCase{ false, LastBlockConfirmed, usFinished },
    TEndingCase{ true, WrongBlockConfirmed, usBrokenOff }, TEndingCase{ true, NextBlockNotQueued, usBrokenOff },
    TEndingCase{ true, LastBlockConfirmed, usFinished }));
// clang-format on

TEST_F(FirmwareUpload, ABootLoaderAwaitingAnotherImageIsSentBackToItsFirmware)
{
    Sim.BootLoader().Enter();
    QByteArray identification = Sim.Identification();
    identification[0] = 1;
    Sim.SetIdentification(identification);
    PrepareControllerUpload(Model, ControllerImage(2, ControllerIdentifier() ^ 0x100));
    ASSERT_TRUE(Model.SendIdentify(false, false, 250, 0));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceFirmwareUploadEnded) > 0 && Settle(); }, 60000));
    EXPECT_EQ(ArgumentsOf(ceFirmwareUploadEnded), std::vector<std::intptr_t>{ usBrokenOff });
    EXPECT_FALSE(Sim.BootLoader().Active());
    EXPECT_TRUE(Sim.BootLoader().Received().isEmpty());
    EXPECT_FALSE(Model.Upload().IsRunning());
}

TEST_F(FirmwareUpload, ObdModuleTakesTheWholeImageDespiteALostAcknowledgement)
{
    MeetObdModule();
    const QByteArray image = ObdModuleImage(4, qFromLittleEndian<std::uint32_t>(Module.Identity.constData() + 10));
    LoseReplyAfterSecondBlock(ceObdFirmwareBlockSent);
    PrepareObdModuleUpload(Model, image);
    ASSERT_TRUE(Model.Upload().IsObdModuleImageReady());
    ASSERT_TRUE(Model.Obd().Module().SendBootOn());
    ASSERT_TRUE(Settle());

    EXPECT_EQ(ObdLoader.Loader().Received(), image.mid(ImageHead, 4 * 256));
    EXPECT_EQ(Sim.Faults().Count(SimFaultScript::TFault::Drop), 1);
    EXPECT_EQ(Count(ceObdFirmwareBlockSent), 3);
    EXPECT_EQ(Count(ceObdFirmwareUploadEnded), 1);
    EXPECT_FALSE(ObdLoader.Active()) << "the module is sent back to its firmware";
    EXPECT_FALSE(Model.Upload().IsRunning());
}

TEST_F(FirmwareUpload, SwitchPanelTakesTheImageAgainAfterALostReplyBrokeItOff)
{
    MeetSwitchPanel();
    const QByteArray image = SwitchImage(6);
    const QByteArray payload = image.mid(59, 6 * 64);
    LoseReplyAfterSecondBlock(cePanelFirmwareBlock);
    ASSERT_TRUE(Model.Upload().Start(image, 4));
    ASSERT_TRUE(Settle());
    // The panel's blocks go without retries: a lost reply ends the upload.
    EXPECT_EQ(Sim.Faults().Count(SimFaultScript::TFault::Drop), 1);
    EXPECT_FALSE(Model.Upload().IsRunning());
    EXPECT_TRUE(Sim.Panel().InBootLoader());
    EXPECT_TRUE(payload.startsWith(Sim.Panel().Firmware));
    EXPECT_LT(Sim.Panel().Firmware.size(), payload.size());
    // The end says how it ended: the page shows the failure.
    std::vector<std::intptr_t> steps = ArgumentsOf(cePanelFirmwareBlock);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), usBrokenOff);

    EventHook = nullptr;
    ClearEvents();
    ASSERT_TRUE(Model.Upload().Start(image, 4));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Sim.Panel().Firmware, payload);
    EXPECT_EQ(Count(cePanelFirmwareBlock), 7) << "six blocks and the end";
    steps = ArgumentsOf(cePanelFirmwareBlock);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), usConfirmed), 6);
    EXPECT_EQ(steps.back(), usFinished);
    EXPECT_FALSE(Sim.Panel().InBootLoader()) << "the panel is sent back to its firmware";
    EXPECT_FALSE(Model.Upload().IsRunning());
}

TEST_F(FirmwareUpload, ImagesForAnotherDeviceAreRefusedAndTheDevicesKeepRunning)
{
    // The controller: its identification does not name the image's device.
    PrepareControllerUpload(Model, ControllerImage(2, ControllerIdentifier() ^ 0x100));
    ASSERT_TRUE(Model.SendIdentify(false, false, 250, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count(ceFirmwareUploadEnded), 1) << "the upload ends with its message";
    EXPECT_EQ(Count(ceFirmwareBlockSent), 0);
    EXPECT_FALSE(Sim.BootLoader().Active());
    EXPECT_TRUE(Sim.BootLoader().Received().isEmpty());
    EXPECT_FALSE(Model.Upload().IsRunning());

    // The OBD module: the image is not ready for it, and its answer to a
    // new session ends the upload.
    MeetObdModule();
    PrepareObdModuleUpload(Model, ObdModuleImage(1, 0x12345678));
    EXPECT_FALSE(Model.Upload().IsObdModuleImageReady());
    ASSERT_TRUE(Model.Obd().Module().NewSession());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count(ceObdFirmwareUploadEnded), 1);
    EXPECT_EQ(Count(ceObdFirmwareBlockSent), 0);
    EXPECT_FALSE(ObdLoader.Active());
    EXPECT_FALSE(Model.Upload().IsRunning());

    // The switch panel: the start refuses the image before anything is sent.
    MeetSwitchPanel();
    const auto writes = Port->Writes().size();
    EXPECT_FALSE(Model.Upload().Start(SwitchImage(2, 0x22), 4));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Port->Writes().size(), writes);
    EXPECT_FALSE(Sim.Panel().InBootLoader());
    EXPECT_EQ(Model.SwitchPanel().Info[53], 1);
    // The panel's identifier says nothing about another bus device.
    EXPECT_TRUE(Model.Upload().Start(SwitchImage(2, 0x22), 1));
    ASSERT_TRUE(Settle());
    EXPECT_GT(Port->Writes().size(), writes);
    EXPECT_FALSE(Sim.Panel().InBootLoader());
}

// The same controller alone on the line: no OBD module's answer to the
// restart's new session ends the upload for it.
class FirmwareUploadWithoutObd : public FirmwareUpload {
protected:
    FirmwareUploadWithoutObd() { WithObdModule = false; }
};

TEST_F(FirmwareUploadWithoutObd, ConnectionRestartedMidUploadEndsTheUpload)
{
    RestartMidUpload();
    EXPECT_EQ(Model.ConnectStage(), 10) << "the boot loader is met again";
    EXPECT_EQ(Model.LinkResult(), 4);
}

TEST_F(FirmwareUploadWithoutObd, UploadStartedOnIdentificationCompletes)
{
    const QByteArray image = ControllerImage(6, ControllerIdentifier());
    EventHook = [&](int Code) {
        if (Code == ceIdentified && Count(Code) == 1) {
            PrepareControllerUpload(Model, image);
            Model.SendBootOn();
        }
    };
    Model.StartConnectProcedure(true, true);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Count(ceFirmwareUploadEnded) + Count(ceFirmwareBlockSent) >= 5; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Model.Upload().IsRunning() && !Sim.BootLoader().Active(); }, 60000));
    EXPECT_EQ(Sim.BootLoader().Received(), image.mid(ImageHead, 6 * 256));
    EXPECT_EQ(Count(ceFirmwareUploadEnded), 1) << "once, at its end";
}

} // namespace
