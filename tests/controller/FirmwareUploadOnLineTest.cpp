// A controller firmware upload on the real road: the model connected over
// the paced pseudo-terminal leaves live data for the boot loader, sends the
// whole image though reads are still queued and a reply is lost on the way,
// and the controller runs its firmware again.
#include "controller/TZapisZmiany.h"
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
    // The identifier is four bytes, low byte first, from byte 2 of the identification. The image
    // is built with it, as an image naming another device would be refused.
    Sim([&](SimController& c) { identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2); });
    const QByteArray image = SimFirmwarePage::ControllerImage(6, identifier);
    // The image has to be in place before the boot request, because the boot loader's
    // identification already sets off the first block.
    SimFirmwarePage::PrepareControllerUpload(Model, image);
    ASSERT_TRUE(Model.SendBootOn());
    // Waiting for two block events puts the lost reply in the middle of the transfer and not at
    // its start.
    ASSERT_TRUE(WaitFor([this] {
        const auto codes = Recorder.Codes();
        return std::count(codes.begin(), codes.end(), ceFirmwareBlockSent) >= 2;
    }));
    Sim([](SimController& c) { c.Faults().Next(SimFaultScript::TFault::Drop); });
    ASSERT_TRUE(WaitFor([this] { return Recorder.Has(ceFirmwareUploadEnded) && Idle(); }, 30000));

    Sim([&](SimController& c) {
        // Equality with the payload shows that the block affected by the lost reply is neither
        // missing nor taken twice.
        EXPECT_EQ(c.BootLoader().Received(), image.mid(SimFirmwarePage::ImageHead, 6 * 256));
        EXPECT_FALSE(c.BootLoader().Active());
        // Shows that the fault really struck; otherwise the test would pass without any loss.
        EXPECT_EQ(c.Faults().Count(SimFaultScript::TFault::Drop), 1);
    });
    EXPECT_FALSE(Model.Upload().IsRunning());
}

TEST_F(FirmwareUploadOnLine, UploadStartedOnIdentificationCompletes)
{
    std::uint32_t identifier = 0;
    Sim([&](SimController& c) { identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2); });
    const QByteArray image = SimFirmwarePage::ControllerImage(4, identifier);
    // The upload starts from inside the event handler. The count limits it to the first
    // identification, as the controller may be identified again after the upload and must not
    // start another.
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
    // Four blocks give three events, since the first one goes out on the boot loader's
    // identification.
    EXPECT_EQ(Recorder.Count(ceFirmwareBlockSent), 3);
    EXPECT_FALSE(Model.Upload().IsRunning());
}

TEST_F(FirmwareUploadOnLine, ConnectionRestartedMidUploadEndsTheUpload)
{
    Model.Connect();
    ASSERT_TRUE(WaitFor([this] { return LiveDataFlow(); }));
    std::uint32_t identifier = 0;
    Sim([&](SimController& c) { identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2); });
    // Selecting a device restarts the connection while the first reported block is still under
    // way; the count keeps the restart from repeating.
    Recorder.Hook = [this](int Code) {
        if (Code == ceFirmwareBlockSent && Recorder.Count(Code) == 1)
            Model.SelectDevice(1);
    };
    SimFirmwarePage::PrepareControllerUpload(Model, SimFirmwarePage::ControllerImage(8, identifier));
    ASSERT_TRUE(Model.SendBootOn());
    ASSERT_TRUE(WaitFor([this] { return Recorder.Has(ceFirmwareUploadEnded); }, 30000));
    EXPECT_FALSE(Model.Upload().IsRunning());
    // The end event comes before the new connection is through, so this has to be waited for. The
    // controller never left its boot loader, hence stage 10 with link result 4.
    EXPECT_TRUE(WaitFor([this] { return Model.ConnectStage() == 10 && Model.LinkResult() == 4; }))
        << "the boot loader is met again";
}

TEST_F(FirmwareUploadOnLine, ARecoveredControllerKeepsItsHistoryAndGainsTheFirmwareRecord)
{
    // The controller waits in its boot loader; its history holds one record
    // of another PC in slot 0.
    TZapisZmiany::TPcId otherPc{};
    // This differs from the 0x3C pattern given to the model below, so the two records can be told
    // apart by their PC.
    otherPc.fill(0xA5);
    const TZapisZmiany kept = TZapisZmiany::Make(QDate(2023, 5, 6), 1 << 1, otherPc);
    // The area has room for 16 records of 32 bytes; slot 0 is taken and slot 1 is the first free
    // one.
    QByteArray history(512, '\0');
    std::copy(kept.Bytes.begin(), kept.Bytes.end(), history.begin());
    std::uint32_t identifier = 0;
    Sim([&](SimController& c) {
        c.Memory().SetPage(5, 0, history);
        // Both are needed: the boot loader has to be active, and byte 0 of the identification has
        // to report it to the model.
        c.BootLoader().Enter();
        QByteArray identification = c.Identification();
        identification[0] = 1;
        c.SetIdentification(identification);
        identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2);
    });
    Model.History().PcId.fill(0x3C);
    Model.Connect();
    ASSERT_TRUE(WaitFor([this] { return Model.LinkResult() == 4 && Model.ConnectStage() == 10; }));

    const QByteArray image = SimFirmwarePage::ControllerImage(3, identifier);
    SimFirmwarePage::PrepareControllerUpload(Model, image);
    // No boot request is needed as the controller is already in its boot loader; its answer to
    // this identification starts the upload.
    ASSERT_TRUE(Model.SendIdentify(false, false, 250, 0));
    ASSERT_TRUE(WaitFor([this] { return Recorder.Has(ceFirmwareUploadEnded); }, 30000));
    // Back in its firmware the controller is read again, its history too.
    ASSERT_TRUE(WaitFor(
        [this] {
            // Byte 4 of slot 1 is zero until the new record is written. That happens only after
            // the upload has ended and the controller has been read again, so the end event alone
            // would be too early.
            bool written = false;
            Sim([&](SimController& c) { written = c.Page(5, 0).at(32 + 4) != 0; });
            return written && LiveDataFlow() && Idle();
        },
        30000));

    Sim([&](SimController& c) {
        const QByteArray area = c.Page(5, 0);
        // The other PC's record must be unchanged byte for byte, which shows that the history was
        // read before the new record was added.
        EXPECT_EQ(area.left(32), QByteArray(reinterpret_cast<const char*>(kept.Bytes.data()), 32));
        const TZapisZmiany added = TZapisZmiany::From(reinterpret_cast<const std::uint8_t*>(area.constData()) + 32);
        EXPECT_TRUE(added.IsValid());
        EXPECT_EQ(added.KindBits(), 1 << 4);
        EXPECT_EQ(added.Date(), QDate::currentDate());
        EXPECT_EQ(added.PcId(), Model.History().PcId);
        // The remaining 512 - 64 = 448 bytes must all still be zero.
        EXPECT_TRUE(area.mid(64).count('\0') == area.size() - 64) << "no further record";
    });
}

} // namespace
