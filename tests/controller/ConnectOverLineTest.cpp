// Connecting to the simulated controller over a paced pseudo-terminal with
// the real serial port: from the port's open to live data, the devices that
// answer, the memory images against the controller's own, writes, lost
// replies, the line vanishing and coming back, and the traffic log.
#include "tests/controller/ModelOnLine.h"

#include "link/MorvPacketHeader1_t_.h"

#include <QRegularExpression>

namespace {

using Fault = SimFaultScript::TFault;
using Block = TIdentyfikacjaSterownika;

QByteArray Bytes(const std::uint8_t* Data, int Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), Size);
}

class ConnectOverLine : public ModelOnLine {
protected:
    void ConnectUntilLiveData()
    {
        Model.Connect();
        ASSERT_TRUE(WaitFor([this] { return LiveDataFlow(); })) << "stage " << Model.ConnectStage();
    }
    QByteArray SimPage(int Area, int Page)
    {
        QByteArray page;
        Sim([&](SimController& c) { page = c.Memory().Page(Area, Page); });
        return page;
    }
    int Restarts() const { return Log.Count(QStringLiteral("Procedura połączenia")); }
};

TEST_F(ConnectOverLine, ReadsEveryAreaIntoTheImagesUntilLiveDataFlow)
{
    ConnectUntilLiveData();
    EXPECT_EQ(Opens, 1);
    EXPECT_EQ(Restarts(), 1) << "the controller's own identification reply starts nothing again";
    EXPECT_EQ(std::count_if(Recorder.Events.begin(), Recorder.Events.end(),
                  [](const TRecordedEvent& e) { return e.Code == ceIdentified; }),
        1);
    EXPECT_TRUE(Model.Identified());
    EXPECT_TRUE(Recorder.Has(ceMasterOrSlave)) << "the simulated controller is a master";
    EXPECT_EQ(Model.PollPhase(), TSterownik::ppPolling);
    EXPECT_EQ(Model.IdentityText(), QStringLiteral("SIM-CONTROLLER"));
    ASSERT_TRUE(WaitFor([this] { return Idle() && Recorder.Has(ceRefuelLogRead); }));

    EXPECT_EQ(Bytes(Model.Settings.data(), 256), SimPage(8, 0));
    EXPECT_EQ(Bytes(Model.VehicleBlock.data(), 256), SimPage(7, 0));
    EXPECT_EQ(Bytes(Model.Multiplier.data(), 256), SimPage(11, 0));
    EXPECT_EQ(Bytes(Model.PetrolMap.data(), 500), SimPage(12, 0));
    EXPECT_EQ(Bytes(Model.GasMap.data(), 500), SimPage(13, 0));
    EXPECT_EQ(Bytes(Model.Bank1Correction.data(), 500), SimPage(10, 0));
    EXPECT_EQ(Bytes(Model.RefuelLog.data(), 512), SimPage(9, 6) + SimPage(9, 7));
    ASSERT_TRUE(Model.Capabilities().HasObdMaps());
    EXPECT_EQ(Bytes(Model.ObdMaps[0].data(), 500), SimPage(3, 0));
    EXPECT_EQ(Bytes(Model.ObdMaps[1].data(), 500), SimPage(3, 1));
    // The limits pages as read, but for the entries the model corrects.
    QByteArray limits = SimPage(6, 0) + SimPage(6, 1) + SimPage(6, 2);
    QByteArray image = Bytes(Model.Limits.data(), 768);
    for (int corrected : { 12 * 4 + 2, 13 * 4 + 2 })
        image[corrected] = limits[corrected];
    EXPECT_EQ(image, limits);
}

TEST_F(ConnectOverLine, SecondControllerAnsweringKeepsTheRememberedChoice)
{
    QByteArray slave(SimController::IdentificationSize, '\0');
    slave[1] = 'A';
    slave[4] = 2;
    slave.replace(9, 5, "SLAVE");
    Sim([&](SimController& c) { c.SetSecondController(std::make_unique<SimSecondController>(slave)); });
    ConnectUntilLiveData();
    EXPECT_TRUE(Model.DeviceKind(TSterownik::dkSlave));
    EXPECT_TRUE(Model.DeviceKind(TSterownik::dkMaster));
    EXPECT_EQ(Model.SelectedController(), 1);
    EXPECT_TRUE(Recorder.Has(ceMasterOrSlave));
    EXPECT_EQ(Model.IdentityText(), QStringLiteral("SIM-CONTROLLER"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Model.SecondBlock.Data() + 9), 5), QByteArray("SLAVE"));
}

TEST_F(ConnectOverLine, BootLoaderIsIdentifiedButNoMemoryIsRead)
{
    const auto limits = Model.Limits;
    Sim([](SimController& c) {
        QByteArray block = c.Identification();
        block[0] = 1;
        c.SetIdentification(block);
    });
    Model.Connect();
    ASSERT_TRUE(WaitFor([this] { return Model.LinkResult() == 4 && Model.ConnectStage() == 10; }));
    EXPECT_TRUE(Recorder.Has(ceIdentified));
    EXPECT_EQ(Log.Count(QStringLiteral("Sterownik jest w BOOTLOADERZE")), 1);
    // A request sent now goes out after any read the identification queued.
    const std::size_t sent = Line->RequestCount();
    ASSERT_TRUE(Model.SendIdentify(false, false, 2000, 0));
    ASSERT_TRUE(WaitFor([&] { return Line->RequestCount() > sent && Idle(); }));
    EXPECT_EQ(Model.Limits, limits);
    EXPECT_NE(Model.PollPhase(), TSterownik::ppPolling);
}

// Each failed open is tried again, for as long as it takes.
TEST_F(ConnectOverLine, AnAdapterUnpluggedAtConnectIsWaitedFor)
{
    // No terminal behind the name: every open fails at once.
    ASSERT_TRUE(QFile::remove(PortPath));
    QFile plain(PortPath);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    Model.Connect();
    ASSERT_TRUE(WaitFor([this] { return Opens >= 6; }));
    EXPECT_GE(Log.Count(QStringLiteral("Nie można otworzyć portu")), 5);
    Plug();
    ASSERT_TRUE(WaitFor([this] { return LiveDataFlow(); }, 60000));
    EXPECT_EQ(Link.GetCommPort()->OpenedPortName(), PortPath);
}

TEST_F(ConnectOverLine, DisconnectClosesAndForgetsTheControllerAndConnectingAgainFindsIt)
{
    ConnectUntilLiveData();
    Recorder.Events.clear();
    Model.Disconnect();
    ASSERT_TRUE(WaitFor([this] { return Recorder.Has(ceLinkClosed); }));
    EXPECT_FALSE(Link.IsValid());
    EXPECT_FALSE(Model.Identified());
    EXPECT_EQ(Model.PollPhase(), TSterownik::ppIdle);
    EXPECT_EQ(Model.LinkResult(), 1);
    EXPECT_EQ(Model.ConnectStage(), 0);
    // Connecting again finds the same controller on the same line.
    Model.Connect();
    EXPECT_TRUE(WaitFor([this] { return LiveDataFlow(); })) << "stage " << Model.ConnectStage();
}

TEST_F(ConnectOverLine, WritesAreConfirmedAndAnOlderReadDoesNotUndoThem)
{
    ConnectUntilLiveData();
    ASSERT_TRUE(WaitFor([this] { return Idle() && Recorder.Has(ceRefuelLogRead); }));
    const std::uint8_t written = static_cast<std::uint8_t>(Model.Settings[40] ^ 0x5A);
    // A read of the block is queued first; its reply arrives while the
    // write waits behind it and must not bring back the old value.
    ASSERT_TRUE(Model.RequestSettings());
    Model.WriteSettingRouted(40, written, TWriteName(QStringLiteral("edit")));
    ASSERT_TRUE(WaitFor([&] { return static_cast<std::uint8_t>(SimPage(8, 0)[40]) == written; }));
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    EXPECT_EQ(Model.Settings[40], written);

    Recorder.Events.clear();
    ASSERT_TRUE(Model.RequestSettings());
    ASSERT_TRUE(WaitFor([this] { return Recorder.Has(ceSettingsRead); }));
    EXPECT_EQ(Model.Settings[40], written);
}

TEST_F(ConnectOverLine, LostRepliesAreRetriedAndFinalLossesConnectAgain)
{
    ConnectUntilLiveData();
    const int restarts = Restarts();
    Sim([](SimController& c) { c.Faults().Next(Fault::Drop, 3); });
    ASSERT_TRUE(WaitFor([this] {
        int dropped = 0;
        Sim([&](SimController& c) { dropped = c.Faults().Count(Fault::Drop); });
        return dropped == 3;
    }));
    // A dozen answered requests after the last loss.
    ASSERT_TRUE(RequestsPass(12));
    EXPECT_EQ(Restarts(), restarts) << "retried requests keep the connection";
    EXPECT_TRUE(LiveDataFlow());

    Sim([](SimController& c) { c.Faults().Next(Fault::Silent); });
    ASSERT_TRUE(WaitFor([&] { return Restarts() > restarts; }, 60000)) << "eleven retries, then a new connection";
    EXPECT_FALSE(Model.Identified());
    Sim([](SimController& c) { c.Faults().Recover(); });
    ASSERT_TRUE(WaitFor([this] { return LiveDataFlow(); }, 60000));
}

TEST_F(ConnectOverLine, TheLineVanishingMidReplyIsReopenedWhenItComesBack)
{
    ConnectUntilLiveData();
    Sim([](SimController& c) { c.Faults().Next(Fault::Vanish); });
    ASSERT_TRUE(WaitFor([this] { return Line->HungUp() && Recorder.Has(ceLinkClosed); }));
    EXPECT_GE(Log.Count(QStringLiteral("Błąd portu, Error: ")), 1);
    // The model tries the vanished line again before it comes back.
    ASSERT_TRUE(WaitFor([this] { return Opens > LinesOpened; }));
    Plug();
    ASSERT_TRUE(WaitFor([this] { return LiveDataFlow() && LinesOpened >= 2; }, 60000));
    EXPECT_TRUE(Model.Identified());
}

// The model re-opens the port from inside the worker's own hand-over each
// time a transfer finds the device gone; the worker must not touch the device
// that re-open has closed.
TEST_F(ConnectOverLine, TheLineVanishingDuringTrafficAgainAndAgainIsReopenedEachTime)
{
    ConnectUntilLiveData();
    for (int round = 1; round <= 50; ++round) {
        const int opened = LinesOpened;
        Sim([](SimController& c) { c.Faults().Next(Fault::Vanish); });
        ASSERT_TRUE(WaitFor([this] { return Line->HungUp(); })) << "round " << round;
        Plug();
        // This round's loss reported, then the new line opened: an open that
        // fails while the old device is still let go is tried again, and
        // counts for no round.
        ASSERT_TRUE(WaitFor(
            [&] { return Log.Count(QStringLiteral("Błąd portu, Error: ")) >= round && LinesOpened > opened; }, 60000))
            << "round " << round;
    }
    ASSERT_TRUE(WaitFor([this] { return LiveDataFlow(); }, 60000));
}

TEST_F(ConnectOverLine, TrafficLogShowsItsLinesThroughTheFilter)
{
    ConnectUntilLiveData();
    ASSERT_TRUE(WaitFor([this] { return Idle() && Recorder.Has(ceRefuelLogRead); }));
    const QRegularExpression received(
        QStringLiteral("^[ 0-9]{12}\\tR1 \\( *(\\d+) Bytes\\): ((?:[0-9A-F]{2} )*[0-9A-F]{2})$"));
    const QRegularExpression transmitted(
        QStringLiteral("^[ 0-9]{12}\\tT1 \\( *\\d+ Bytes \\tptr[A-Za-z]+\\): (?:[0-9A-F]{2} )*[0-9A-F]{2}$"));
    // Received lines by the device byte of their packet.
    auto receivedDevices = [&](size_t From) {
        std::map<int, int> devices;
        for (size_t i = From; i < Log.Lines.size(); ++i) {
            const auto match = received.match(Log.Lines[i].Text);
            if (match.hasMatch()) {
                EXPECT_EQ(match.captured(2).size(), match.captured(1).toInt() * 3 - 1);
                ++devices[match.captured(2).mid(12, 2).toInt(nullptr, 16)];
            }
        }
        return devices;
    };
    int transmits = 0;
    for (const auto& line : Log.Lines)
        transmits += transmitted.match(line.Text).hasMatch() && line.Colour == 0x800000;
    EXPECT_GT(transmits, 5);

    auto devices = receivedDevices(0);
    EXPECT_GT(devices[0x20], 0) << "the identification reply";
    EXPECT_GT(devices[0x02], 0) << "the program's own read requests, seen on the line";
    EXPECT_EQ(devices[0x26], 0) << "live data are not logged by default";

    // Each filter change is judged on the live frames that follow it, however slowly they come.
    size_t mark = Log.Lines.size();
    Model.SetLogLiveValues(true);
    EXPECT_TRUE(WaitFor([&] {
        devices = receivedDevices(mark);
        return devices[0x26] > 0 && devices[0x06] > 0;
    })) << "live data and the live-data request's echo are logged";

    mark = Log.Lines.size();
    Model.SetLogOnWireEcho(false);
    EXPECT_TRUE(WaitFor([&] { return receivedDevices(mark)[0x26] >= 2; }));
    EXPECT_EQ(receivedDevices(mark)[0x06], 0);
}

} // namespace
