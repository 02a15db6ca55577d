// A controller firmware upload on the real road: the model connected over
// the paced pseudo-terminal leaves live data for the boot loader, sends the
// whole image though reads are still queued and a reply is lost on the way,
// and the controller runs its firmware again.
#include "tests/controller/ModelOnLine.h"
#include "tests/support/SimFirmwarePage.h"

#include <QtEndian>

namespace {

class FirmwareUploadOnLine : public ModelOnLine {};

TEST_F(FirmwareUploadOnLine, ControllerUploadLeavesLiveDataAndComesBack)
{
    Model.Connect();
    // The user starts the upload as soon as live data shows, while the reads
    // that follow the connection are still on their way.
    ASSERT_TRUE(WaitFor([this] { return LiveDataFlow(); }));
    std::uint32_t identifier = 0;
    Sim([&](SimController& c) { identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2); });
    const QByteArray image = SimFirmwarePage::ControllerImage(6, identifier);
    SimFirmwarePage::PrepareControllerUpload(Model, image);
    ASSERT_TRUE(Model.SendBootOn());
    ASSERT_TRUE(WaitFor([this] {
        const auto codes = Recorder.Codes();
        return std::count(codes.begin(), codes.end(), ceFirmwareBlockSent) >= 2;
    }));
    Sim([](SimController& c) { c.Faults().Next(SimFaultScript::TFault::Drop); });
    ASSERT_TRUE(WaitFor([this] { return Recorder.Has(ceFirmwareUploadEnded) && Idle(); }, 30000));

    Sim([&](SimController& c) {
        EXPECT_EQ(c.BootLoader().Received(), image.mid(SimFirmwarePage::ImageHead, 6 * 256));
        EXPECT_FALSE(c.BootLoader().Active());
        EXPECT_EQ(c.Faults().Count(SimFaultScript::TFault::Drop), 1);
    });
    EXPECT_FALSE(Model.IsUploadRunning());
}

TEST_F(FirmwareUploadOnLine, UploadStartedOnIdentificationCompletes)
{
    std::uint32_t identifier = 0;
    Sim([&](SimController& c) { identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2); });
    const QByteArray image = SimFirmwarePage::ControllerImage(4, identifier);
    Recorder.Hook = [&](int Code) {
        if (Code == ceIdentified && Recorder.Count(Code) == 1) {
            SimFirmwarePage::PrepareControllerUpload(Model, image);
            Model.SendBootOn();
        }
    };
    Model.Connect();
    ASSERT_TRUE(WaitFor([this] { return Recorder.Has(ceFirmwareUploadEnded); }, 30000));
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    Sim([&](SimController& c) {
        EXPECT_EQ(c.BootLoader().Received(), image.mid(SimFirmwarePage::ImageHead, 4 * 256));
        EXPECT_FALSE(c.BootLoader().Active());
    });
    EXPECT_EQ(Recorder.Count(ceFirmwareBlockSent), 3);
    EXPECT_FALSE(Model.IsUploadRunning());
}

TEST_F(FirmwareUploadOnLine, ConnectionRestartedMidUploadEndsTheUpload)
{
    Model.Connect();
    ASSERT_TRUE(WaitFor([this] { return LiveDataFlow(); }));
    std::uint32_t identifier = 0;
    Sim([&](SimController& c) { identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2); });
    Recorder.Hook = [this](int Code) {
        if (Code == ceFirmwareBlockSent && Recorder.Count(Code) == 1)
            Model.SelectDevice(1);
    };
    SimFirmwarePage::PrepareControllerUpload(Model, SimFirmwarePage::ControllerImage(8, identifier));
    ASSERT_TRUE(Model.SendBootOn());
    ASSERT_TRUE(WaitFor([this] { return Recorder.Has(ceFirmwareUploadEnded); }, 30000));
    EXPECT_FALSE(Model.IsUploadRunning());
    EXPECT_TRUE(WaitFor([this] { return Model.ConnectStage() == 10 && Model.LinkResult() == 4; }))
        << "the boot loader is met again";
}

} // namespace
