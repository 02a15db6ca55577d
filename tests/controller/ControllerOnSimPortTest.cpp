// Connections to the simulated controller over the in-process port: what a
// new connection keeps and what it starts anew, and what the controller's
// firmware stamp allows the model to write.
#include "tests/controller/ModelOnSimPort.h"

#include "link/MorvPacketHeader1_t_.h"

#include <QTemporaryDir>

namespace {

using Block = TIdentyfikacjaSterownika;

// Changes the simulated controller's identification or memory and then connects, because the model
// takes its view of the controller from what it reads while connecting.
class ControllerOnSimPort : public ModelOnSimPort {
protected:
    // A boot loader also ends at stage 10, but with link result 4, so waiting for live data would
    // never succeed. Settling afterwards lets callers expect an empty queue.
    void ConnectUntilBootLoader()
    {
        Model.StartConnectProcedure(true, true);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() == 10 && Model.LinkResult() == 4; }, 60000));
        ASSERT_TRUE(Settle());
    }
    // Changes the simulator's block only; the model learns of the stamp at the next connection.
    // The other identification bytes stay as they were.
    void StampFirmware(std::uint8_t Year, std::uint8_t Month, std::uint8_t Day)
    {
        QByteArray block = Sim.Identification();
        block[Block::BuildStamp] = static_cast<char>(Year);
        block[Block::BuildStamp + 1] = static_cast<char>(Month);
        block[Block::BuildStamp + 2] = static_cast<char>(Day);
        Sim.SetIdentification(block);
    }
};

// The limit lies at 11-2-10: that stamp gets a history written and 11-2-9 does not.
TEST_F(ControllerOnSimPort, OnlyAStampedControllerIsWrittenAChangeHistory)
{
    struct Case {
        std::uint8_t Year, Month, Day;
        bool Written;
    } cases[] = {
        { 24, 3, 15, true }, { 11, 2, 10, true }, { 11, 2, 9, false },
        { 0, 0, 0, false }, // unstamped: its age is unknown
    };
    const QByteArray history = Sim.Memory().Page(5, 0);
    for (const Case& c : cases) {
        StampFirmware(c.Year, c.Month, c.Day);
        // Puts the page back, so that a write made for an earlier case is not taken for one of
        // this case.
        Sim.Memory().SetPage(5, 0, history);
        ConnectUntilLiveData();
        EXPECT_EQ(Sim.Memory().Page(5, 0) != history, c.Written) << int(c.Year) << "-" << int(c.Month);
        // The refused cases come after two that filled the list, so this also shows that a new
        // connection empties it.
        EXPECT_EQ(Model.History().HistoryList.empty(), !c.Written);
    }
}

// The same call is made in three states: no controller, a boot loader and a running controller.
// The first two must leave the queue empty; in the last the block must arrive in the controller's
// memory.
TEST_F(ControllerOnSimPort, VehicleBlockGoesOnlyToAControllerRunningItsFirmware)
{
    // Stage 10 without an identified controller, as a lone OBD module ends.
    Model.SetConnectStage(10);
    ASSERT_FALSE(Model.Identified());
    Model.Vehicle().WriteVehicleInfo(TWriteName(QStringLiteral("edit")));
    EXPECT_TRUE(Link.GetTxQue().empty()) << "no controller takes the block";

    QByteArray block = Sim.Identification();
    block[Block::Kind] = 1;
    Sim.SetIdentification(block);
    ConnectUntilBootLoader();
    Model.Vehicle().WriteVehicleInfo(TWriteName(QStringLiteral("edit")));
    EXPECT_TRUE(Link.GetTxQue().empty()) << "a boot loader takes no block";
    // Back to normal firmware, otherwise the next connection would end at the boot loader again.
    block[Block::Kind] = 0;
    Sim.SetIdentification(block);

    ConnectUntilLiveData();
    // Starts from empty vehicle data, so the text read while connecting does not mix with the two
    // fields set here.
    Model.Vehicle().VehicleInfo = TInformacjeSamochod();
    Model.Vehicle().VehicleInfo.Make = QStringLiteral("Make");
    Model.Vehicle().VehicleInfo.Model = QStringLiteral("Model");
    // Marks where the traffic of this write begins; the packets of the connection before it are
    // passed over.
    const auto writes = Port->Writes().size();
    Model.Vehicle().WriteVehicleInfo(TWriteName(QStringLiteral("edit")));
    ASSERT_TRUE(Settle());
    bool written = false;
    for (auto i = writes; i < Port->Writes().size(); ++i) {
        const QByteArray& packet = Port->Writes()[i];
        const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(packet.constData());
        // Message 0x70 is area 7, page 0, in the area and page halves of the byte.
        if (header->Dev.Context() == 2 && header->Msg == 0x70) {
            EXPECT_EQ(header->GetDataLength(), 256u) << "the whole block as page 0 of area 7";
            written = true;
        }
    }
    // The length check sits inside the loop and would pass unnoticed if no such packet had been
    // sent.
    EXPECT_TRUE(written);
    EXPECT_EQ(Sim.Memory().Page(7, 0), QByteArray(reinterpret_cast<const char*>(Model.VehicleBlock.data()), 256));
    // The text starts with '$', a byte 1 and a carriage return; another carriage return parts make
    // from model, 13 bytes in all.
    EXPECT_TRUE(Sim.Memory().Page(7, 0).startsWith(QByteArray("$\1\rMake\rModel", 13)));
}

TEST_F(ControllerOnSimPort, AShortFreezeFrameReplyShowsTheFramesItHolds)
{
    ConnectUntilLiveData();
    // Two frames of 64 bytes, each filled with its own value, so a wrong split between them would
    // show.
    const QByteArray frames = QByteArray(64, '\x11') + QByteArray(64, '\x22');
    Sim.Memory().SetPage(1, 0, frames);
    Events.clear();

    ASSERT_TRUE(Model.Vehicle().RequestFreezeFrames());
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Count(ceFreezeFrames), 1);
    // Stops the test here if the count is wrong, since the checks below index both frames.
    ASSERT_EQ(Model.Vehicle().FreezeFrames.size(), 2u) << "the slots the reply did not fill stay empty";
    EXPECT_EQ(Model.Vehicle().FreezeFrames[0].Bytes[0], 0x11);
    // The last byte of the second frame is byte 127 of the reply, the very end of what was sent.
    EXPECT_EQ(Model.Vehicle().FreezeFrames[1].Bytes[63], 0x22);
}

// Silence belongs to the connection it was requested on: a new one must clear it, or live values
// would not come back.
TEST_F(ControllerOnSimPort, LivePollingResumesAfterAReconnectionOfASilencedController)
{
    ConnectUntilLiveData();
    ASSERT_TRUE(Model.RequestSilence());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Model.Silent());

    Model.StartConnectProcedure(true, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() == 10; }, 60000));
    // Only live values that arrive after the connection has reached its last stage are to count.
    Events.clear();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Count(ceLiveData) >= 3; }, 60000)) << "live values keep coming";
    EXPECT_FALSE(Model.Silent());
}

// The learned value comes from the module's frame, but its place comes from the controller's live
// status: fuel, row and column. Fuel 0 goes to map 0, fuel 3 to map 1, and fuel 1 to neither. The
// cell is row * 32 + column, so row 5, column 7 is cell 167.
TEST_F(ControllerOnSimPort, MapCellsLearnedByTheObdModuleReachTheMapsTheControllerDidNotSend)
{
    // A controller without OBD maps of its own: none is read from it.
    QByteArray settings = Sim.Memory().Page(8, 0);
    // Clearing bit 0x10 of setting 118 makes the model treat the controller as having no OBD maps.
    // It has to be done before connecting, when the settings are read.
    settings[118] = static_cast<char>(settings[118] & ~0x10);
    Sim.Memory().SetPage(8, 0, settings);
    ConnectUntilLiveData();
    Model.Obd().SetMode(2);
    struct Case {
        std::uint8_t Fuel, Row, Column, Value;
        int Page; // -1: no map takes it
    } cases[] = {
        { 0, 5, 7, 0x41, 0 }, { 3, 31, 0, 0x42, 1 }, { 1, 2, 2, 0x43, -1 }, { 3, 32, 0, 0x44, -1 }, // outside the map
    };
    for (const Case& c : cases) {
        QByteArray status(10, '\0');
        status[0] = static_cast<char>(c.Fuel);
        status[7] = static_cast<char>(c.Row);
        status[8] = static_cast<char>(c.Column);
        Sim.Memory().LiveStatus = status;
        // Taken anew for each case, since cells learned earlier stay in the maps; only this case's
        // cell may differ from it.
        const auto maps = Model.ObdMaps;
        Events.clear();
        // Two live events are awaited because the first may still carry the status of the previous
        // case. The module's frame must not be fed before the new position has arrived.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceLiveData) >= 2; }, 30000));
        Module.LearnedValue = c.Value;
        Port->Feed(Module.StatusFrame());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceObdStatusFrame) >= 1; }, 30000));
        // Both maps are compared whole, so a value written to the wrong map or to a second cell is
        // caught too.
        for (int page = 0; page < 2; ++page) {
            auto expected = maps[page];
            if (page == c.Page)
                expected[c.Row * 32 + c.Column] = c.Value;
            EXPECT_EQ(Model.ObdMaps[page], expected) << "page " << page << " value " << int(c.Value);
        }
    }
    EXPECT_EQ(Model.Obd().LinkState, Module.LinkState);

    // Once the controller sent its maps, the module's learning leaves them.
    Sim.Memory().SetPage(3, 0, QByteArray(500, '\x05'));
    // Reads area 3, page 0, which marks the maps as the controller's own from here on.
    ASSERT_TRUE(Model.SendRequest(3, 0));
    ASSERT_TRUE(Settle());
    // The length is given because the text contains zero bytes; the tenth byte is the literal's
    // own terminator. Fuel 0, row 1, column 1 points at cell 1 * 32 + 1 = 33.
    Sim.Memory().LiveStatus = QByteArray("\0\0\0\0\0\0\0\1\1", 10);
    Module.LearnedValue = 0x66;
    Events.clear();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceLiveData) >= 2; }, 30000));
    Port->Feed(Module.StatusFrame());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceObdStatusFrame) >= 1; }, 30000));
    // The cell keeps the 5 read from the controller and does not take the module's 0x66.
    EXPECT_EQ(Model.ObdMaps[0][33], 5);
}

TEST_F(ControllerOnSimPort, ObdLevelIsNoneWhileTheModelShowsAnArchive)
{
    ConnectUntilLiveData();
    Model.Obd().SetMode(1);
    const std::int32_t level = Model.Obd().Level();
    // If the level were 0 already, the last check would prove nothing.
    ASSERT_GT(level, 0);
    Model.SetLinkResult(5, true);
    EXPECT_EQ(Model.Obd().Level(), level) << "the link result alone does not make an archive view";
    Model.SetArchiveMode(true);
    EXPECT_EQ(Model.Obd().Level(), 0);
}

// In each round the file differs from the controller in one bit of setting 40, so only an upload
// can make the controller's page equal to the file. The option window and the quick upload are
// tried in turn, with and without OBD.
TEST_F(ControllerOnSimPort, ASettingsFileIsUploadedToAControllerWithOrWithoutObd)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("up.Set"));
    for (const bool withObd : { true, false }) {
        QByteArray block = Sim.Identification();
        block[Block::Variant] = static_cast<char>(withObd ? 0x02 : 0x00);
        Sim.SetIdentification(block);
        ConnectUntilLiveData();
        ASSERT_EQ(Model.DeviceKind(TSterownik::dkWithObd), withObd);
        auto settings = Model.Settings;
        // Changed in the model's image alone, because the archive is written from that image.
        Model.Settings[40] ^= 0x01;
        ASSERT_TRUE(Model.Archives().WriteArchive(0, name));
        const QByteArray fileSettings(reinterpret_cast<const char*>(Model.Settings.data()), 256);
        // The image matches the controller again, leaving the changed bit in the file only.
        Model.Settings = settings;
        Model.Archives().OnOpenArchiveDialog
            = [&](const QString&, const QString&, const QString&, const QString&) { return name; };

        // Through the option window: its mode box lets the user upload.
        bool modeEnabled = false;
        Model.Archives().OnArchivePartsDialog
            = [&](bool Enabled, int& Mode, std::array<bool, TControllerArchives::apCount>& Parts) {
                  modeEnabled = Enabled;
                  // Mode 1 asks for the upload and is chosen only when the window offers it.
                  Mode = Enabled ? 1 : 0;
                  // With every other part off, the settings are the only thing uploaded.
                  Parts.fill(false);
                  Parts[TControllerArchives::apSettings] = true;
                  return true;
              };
        Model.Archives().OpenSettingsArchive();
        EXPECT_TRUE(modeEnabled) << "with OBD " << withObd;
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Sim.Memory().Page(8, 0), fileSettings) << "with OBD " << withObd;
        Model.Archives().FinishArchiveUpload();
        ASSERT_TRUE(Settle());

        // The quick upload takes the same file without asking.
        Sim.Memory().SetPage(8, 0, QByteArray(reinterpret_cast<const char*>(settings.data()), 256));
        // The controller's page has just been set back, so the model has to read it again before
        // the second upload.
        ConnectUntilLiveData();
        Model.Archives().QuickUploadSettings();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Sim.Memory().Page(8, 0), fileSettings) << "with OBD " << withObd;
        Model.Archives().FinishArchiveUpload();
        ASSERT_TRUE(Settle());
        // Leaves the original settings for the round with the other variant.
        Sim.Memory().SetPage(8, 0, QByteArray(reinterpret_cast<const char*>(settings.data()), 256));
    }
}

} // namespace
