/*
 * Feeds hand-built reply packets to the controller model and checks what they leave behind: the
 * byte images, the connect stage and the recorded events. Packets mostly go in through the
 * fixture's Deliver or Identify; the table of lengths and the cut packets call ProcessReply
 * themselves. Model and Recorder keep their state through a test, so a test that judges the events
 * of one step clears Recorder.Events just before it. Map layout and live data depend on the row
 * width and the session number, so those tests deliver an identification first.
 */
#include "foundation/MyMemory.h"
#include "tests/controller/ModelFixture.h"
#include "tests/support/SimMemory.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

using ReplyDispatcher = ModelFixture;

// The message byte carries the area in its high four bits and the page in the low four: area 9,
// page 6 gives 9 * 16 + 6 = 0x96. A page above 15 would spill into the area.
QByteArray ReadRequest(int area, int page)
{
    return TestPackets::Make1(0, 0, 1, static_cast<uint8_t>(area * 16 + page));
}

// The least payload the model accepts as an identification is 43 bytes. One byte less must leave
// it unidentified and raise no event, and the accepted bytes must stand unchanged in FirstBlock.
TEST_F(ReplyDispatcher, IdentificationNeedsFortyNineBytes)
{
    const QByteArray block = Identification();
    Deliver(TestPackets::Make1(1, 0, 0, 0, block.left(42)));
    EXPECT_FALSE(Model.Identified());
    EXPECT_TRUE(Recorder.Events.empty());

    Deliver(TestPackets::Make1(1, 0, 0, 0, block.left(43)));
    EXPECT_TRUE(Model.Identified());
    EXPECT_EQ(std::memcmp(Model.FirstBlock.Data(), block.constData(), 43), 0);
}

TEST_F(ReplyDispatcher, NewIdentityClearsObdMapsFirstAndKindsAccumulate)
{
    // The maps start from 9 so that the later 0 proves a clear; a map already at zero would prove
    // nothing.
    Model.ObdMaps[2].fill(9);
    Identify(Identification(32, 3, "FIRST"));
    ASSERT_FALSE(Recorder.Events.empty());
    EXPECT_EQ(Recorder.Events.front().Code, ceMapsChanged);
    EXPECT_EQ(Model.ObdMaps[2][0], 0);
    EXPECT_TRUE(Model.DeviceKind(TSterownik::dkStandard));
    EXPECT_TRUE(Model.DeviceKind(TSterownik::dkStandardWithObd));
    EXPECT_EQ(Model.ConnectStage(), 1);
    EXPECT_TRUE(Recorder.Has(ceIdentified));
    EXPECT_TRUE(Recorder.Has(ceSingleController));

    // A second controller alone never evaluates; its kinds add to the first's.
    Recorder.Events.clear();
    QByteArray slave = Identification(32, 3, "FIRST");
    Identify(slave, true);
    EXPECT_TRUE(Model.DeviceKind(TSterownik::dkSlave));
    EXPECT_TRUE(Model.DeviceKind(TSterownik::dkStandard));
    EXPECT_FALSE(Recorder.Has(ceMasterOrSlave));
    EXPECT_EQ(Model.SelectedController(), 1);
}

// Plays the simulator's answers to page reads back into the model, then compares each image with
// the simulator's own pages. The expected bytes differ from the pages only where the model edits
// or pads them: the first history record, three limits bytes and the map rows.
TEST_F(ReplyDispatcher, EveryPageOfTheControllerLandsInTheImages)
{
    SimMemory sim;
    const uint8_t width = 20;
    Identify(Identification(width, 4));
    // Areas 3 and 4 are read while this value stands. The reply for area 8 comes later in the loop
    // and replaces the whole block, which is why Settings can equal the simulator's page below.
    Model.Settings[118] = 0x50; // OBD maps and a second bank

    for (int area : { 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 })
        for (int page = 0; page < 16; ++page) {
            // An empty answer means there is nothing to deliver for that area and page, so the
            // loop can try all sixteen pages of each area.
            const QByteArray reply = sim.Answer(ReadRequest(area, page));
            if (!reply.isEmpty())
                Deliver(reply);
        }

    auto same = [&](int area, int page, const uint8_t* image) {
        const QByteArray expected = sim.Page(area, page);
        return std::memcmp(image, expected.constData(), expected.size()) == 0;
    };
    EXPECT_TRUE(same(1, 0, Model.FreezeFrameArea.data()));
    // The pattern holds no valid change record, so the first-connection
    // record goes into slot 0; the other slots are as read.
    EXPECT_EQ(Model.HistoryArea.size(), 512u);
    // A record is 32 bytes, so skipping slot 0 leaves 512 - 32 = 480 bytes to compare.
    EXPECT_EQ(std::memcmp(Model.HistoryArea.data() + 32, sim.Page(5, 0).constData() + 32, 480), 0);
    // The limits as read, with the fix-up's minimum of addresses 12 and 13
    // and the maximum rpm of a 2024 firmware.
    QByteArray limits;
    for (int page = 0; page < 4; ++page)
        limits += sim.Page(6, page);
    // Each address has four bytes in the limits image, with the minimum third and the maximum
    // fourth. The minimum of address 12 is therefore byte 50 and that of address 13 byte 54; a
    // value already above 2 stays as read.
    for (int at : { 12 * 4 + 2, 13 * 4 + 2 })
        limits[at] = static_cast<char>(std::max<uint8_t>(static_cast<uint8_t>(limits[at]), 2));
    limits[240 * 4 + 3] = 16;
    EXPECT_EQ(std::memcmp(Model.Limits.data(), limits.constData(), 1024), 0);
    EXPECT_TRUE(same(7, 0, Model.VehicleBlock.data()));
    EXPECT_TRUE(same(8, 0, Model.Settings.data()));
    EXPECT_TRUE(same(9, 6, Model.RefuelLog.data()));
    EXPECT_TRUE(same(9, 7, Model.RefuelLog.data() + 256));
    EXPECT_TRUE(same(11, 0, Model.Multiplier.data()));
    EXPECT_TRUE(Recorder.Has(ceRefuelLogRead));

    // Map rows of 20 cells laid into rows of 32: the rest of a row and the
    // rows the reply does not reach take the area's fill.
    const struct {
        // Fill is the value expected in cells the wire does not supply: 100 for the two correction
        // maps and 0 for the others.
        int Area, Page;
        const std::array<uint8_t, 1024>* Image;
        uint8_t Fill;
        // clang-format off
    } maps[] = {
        { 3, 3, &Model.ObdMaps[3], 0 }, { 4, 0, &Model.Bank2Correction, 100 }, { 10, 0, &Model.Bank1Correction, 100 },
        { 12, 0, &Model.PetrolMap, 0 }, { 13, 0, &Model.GasMap, 0 },
    };
    // clang-format on
    for (const auto& map : maps) {
        const QByteArray wire = sim.Page(map.Area, map.Page);
        for (int row = 0; row < 32; ++row)
            for (int cell = 0; cell < 32; ++cell) {
                // The wire packs rows of 20 without gaps while the image keeps 32 cells a row: row
                // 2, cell 5 is wire byte 45 but image byte 69. The test on cell is needed because
                // row 2, cell 20 would give wire byte 60, which is already the start of row 3.
                const int at = row * width + cell;
                const uint8_t expected = cell < width && at < wire.size() ? static_cast<uint8_t>(wire[at]) : map.Fill;
                ASSERT_EQ((*map.Image)[row * 32 + cell], expected) << "area " << map.Area << " row " << row;
            }
    }
    EXPECT_EQ(Model.MapReceived(0), 3);
    EXPECT_EQ(Model.MapReceived(1), 3);
    // A reply for area 12 alone brings a fresh model to stage 7 only, yet the stage stands at 9
    // although that area was read after area 11.
    EXPECT_EQ(Model.ConnectStage(), 9);
}

// ActiveBlock[72] gives the number of limits pages, and the fix-up is due after the last of them:
// a count of 3 means after page 2. With 0 it never runs here, and 5, more than the four pages
// there are, behaves like 1.
TEST_F(ReplyDispatcher, LimitsFixupRunsAfterTheLastPage)
{
    const struct {
        uint8_t Pages;
        int FixedAfterPage;
    } cases[] = { { 0, -1 }, { 1, 0 }, { 3, 2 }, { 5, 0 } };
    for (const auto& c : cases) {
        Model.ActiveBlock[72] = c.Pages;
        for (int page = 0; page < 4; ++page) {
            QByteArray limits(256, '\0');
            limits[13 * 4 + 2] = 0; // address 13's minimum, raised to 2 by the fix-up
            // Reset before each page, so a 2 afterwards can only come from a fix-up run by this
            // very page and not from an earlier one.
            Model.Nastawy[13].Minimum = -1;
            Deliver(TestPackets::Make1(1, 0, 1, static_cast<uint8_t>(0x60 + page), limits));
            EXPECT_EQ(Model.Nastawy[13].Minimum == 2, page == c.FixedAfterPage)
                << int(c.Pages) << " pages, page " << page;
        }
    }
}

TEST_F(ReplyDispatcher, ReadRepliesTakeTheLengthsTheirAreaAllows)
{
    using Image = const uint8_t* (*)(const TSterownik&);
    // Here copied is the number of leading image bytes the reply must fill, 0 where nothing may
    // land even though the stage or event still follows. An event of 0 means that no particular
    // event is demanded.
    struct Case {
        int area, page, length;
        Image image;
        int copied, imageSize, stage, event;
    };
    const auto settings = [](const TSterownik& m) { return m.Settings.data(); };
    // The history's first record may be the program's own marker.
    const auto history = [](const TSterownik& m) { return m.HistoryArea.data() + 32; };
    const auto correction = [](const TSterownik& m) { return m.CorrectionBuffer.data(); };
    const auto multiplier = [](const TSterownik& m) { return m.Multiplier.data(); };
    // Page 2 of the limits starts at 2 * 256 = 512.
    const auto limits = [](const TSterownik& m) { return m.Limits.data() + 512; };
    const auto petrol = [](const TSterownik& m) { return m.PetrolMap.data(); };
    const auto refuel = [](const TSterownik& m) { return m.RefuelLog.data(); };
    const auto frames = [](const TSterownik& m) { return m.FreezeFrameArea.data(); };
    const auto vehicle = [](const TSterownik& m) { return m.VehicleBlock.data(); };
    // clang-format off
    const Case cases[] = {
        { 1, 0, 128, frames, 128, 256, 0, ceFreezeFrames },
        { 1, 0, 300, frames, 256, 256, 0, ceFreezeFrames },
        { 1, 3, 256, frames, 0, 256, 0, ceFreezeFrames },
        { 7, 0, 100, vehicle, 100, 256, 5, ceVehicleInfoRead },
        { 7, 2, 256, vehicle, 0, 256, 5, ceVehicleInfoRead },
        { 8, 0, 255, settings, 255, 256, 3, ceSettingsRead },
        { 8, 0, 300, settings, 256, 256, 3, ceSettingsRead },
        { 5, 0, 520, history, 480, 480, 6, ceHistoryRead },
        { 5, 0, 100, history, 0, 480, 6, 0 },
        { 9, 9, 256, correction, 256, 256, 0, 0 },
        { 9, 15, 100, correction, 100, 256, 0, 0 },
        { 9, 6, 255, refuel, 0, 512, 0, 0 },
        { 11, 0, 512, multiplier, 512, 512, 9, ceMapsChanged },
        { 11, 0, 600, multiplier, 512, 512, 9, ceMapsChanged },
        { 6, 2, 100, limits, 100, 256, 0, 0 },
        { 12, 5, 500, petrol, 500, 1024, 7, ceMapsChanged },
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case gets its own model and recorder, so that stages and events reached by one case
        // cannot satisfy the next.
        EventRecorder recorder;
        TSterownik model{ TControllerEventHandler(&recorder, &EventRecorder::On) };
        // No identification is delivered here, so the row width is set by hand. At 32 the wire
        // rows and image rows coincide, and the 500 bytes for area 12 form one unbroken run; a
        // narrower width would break it with fill.
        model.ActiveBlock[TIdentyfikacjaSterownika::MapRowWidth] = 32;
        QByteArray packet
            = TestPackets::Make1(1, 0, 1, static_cast<uint8_t>(c.area * 16 + c.page), QByteArray(c.length, '\x33'));
        reinterpret_cast<MorvPacketHeader1_t_*>(packet.data())->RetrieveData();
        model.ProcessReply(reinterpret_cast<const uint8_t*>(packet.constData()), static_cast<uint32_t>(packet.size()));

        const uint8_t* image = c.image(model);
        const std::string at = std::to_string(c.area) + "/" + std::to_string(c.page) + " " + std::to_string(c.length);
        EXPECT_EQ(std::count(image, image + c.copied, 0x33), c.copied) << at;
        // The byte just past the copied run must be untouched. The condition keeps the check
        // inside the image when the reply fills it, as with 480 of 480.
        if (c.copied < c.imageSize) {
            EXPECT_NE(image[c.copied], 0x33) << at;
        }
        EXPECT_EQ(model.ConnectStage(), c.stage) << at;
        if (c.event != 0) {
            EXPECT_TRUE(recorder.Has(c.event)) << at;
        }
        // Compared both ways: a history reply of 100 bytes must not report a history read, and
        // neither may a reply for another area.
        EXPECT_EQ(recorder.Has(ceHistoryRead), c.event == ceHistoryRead) << at;
    }
}

// The log spans two pages of 256 bytes, so both are delivered before the state is read. All zeros
// give 1, all 0xFF give -1 and other content gives 0.
TEST_F(ReplyDispatcher, RefuelLogStateFollowsItsContent)
{
    const struct {
        char Fill;
        int State;
    } cases[] = { { '\0', 1 }, { '\xFF', -1 }, { '\x12', 0 } };
    for (const auto& c : cases) {
        Deliver(TestPackets::Make1(1, 0, 1, 0x96, QByteArray(256, c.Fill)));
        Deliver(TestPackets::Make1(1, 0, 1, 0x97, QByteArray(256, c.Fill)));
        EXPECT_EQ(Model.RefuelLogState(), c.State);
    }
}

TEST_F(ReplyDispatcher, WriteRepliesOfNoUploadWriteAreNotCountedButReported)
{
    // Replies to writes the upload did not queue (the user's own) are no
    // blocks of it, whatever their area.
    Model.Archives().SetArchiveApply(true);
    // The explicit length 4 matters: the data holds zero bytes, and without it QByteArray would
    // stop at the first one and carry a single byte.
    for (std::uint8_t message : { 0x33, 0xC0, 0x8F, 0x6F })
        Deliver(TestPackets::Make1(1, 0, 2, message, QByteArray("\x11\x00\x01\x00", 4)));
    EXPECT_EQ(Model.Archives().GetUploadedBlockCount(), 0);
    EXPECT_FALSE(Recorder.Has(ceArchiveBlockConfirmed));
    EXPECT_TRUE(Recorder.Has(ceGasLevelSettingsWritten));
}

// A frame of another session (late from the connection before) shows
// nothing: neither its values nor a connected line.
TEST_F(ReplyDispatcher, LiveDataOfAnotherSessionIsNotTaken)
{
    QByteArray withoutObd = Identification();
    withoutObd[2] = 0;
    Identify(withoutObd);
    Recorder.Events.clear();
    bool shownConnected = false;
    // The hook looks at the link result while each event is being raised, so a connected state
    // shown only briefly is caught too; a check after Deliver would miss it.
    Recorder.Hook = [&](int Code) { shownConnected |= Code == ceLinkResult && Model.LinkResult() == 3; };
    QByteArray live(40, '\0');
    // The cast keeps the low byte, so a session number of 255 gives 0 here, which still differs.
    live[0] = static_cast<char>(Model.SessionNumber() + 1);
    live[2] = 0x5A;
    Deliver(TestPackets::Make1(1, 0, 3, 10, live));
    EXPECT_FALSE(Recorder.Has(ceLiveData));
    EXPECT_FALSE(shownConnected);
    EXPECT_EQ(Model.LiveRecord[8], 0);
    EXPECT_LT(Model.ConnectStage(), 10);
    // The hook refers to a local variable, while Recorder belongs to the fixture and outlives the
    // test body.
    Recorder.Hook = nullptr;

    live[0] = static_cast<char>(Model.SessionNumber());
    Deliver(TestPackets::Make1(1, 0, 3, 10, live));
    ASSERT_TRUE(Recorder.Has(ceLiveData));
    const TRecordedEvent& e = Recorder.Events.back();
    EXPECT_EQ(e.Code, ceLiveData);
    // The event carries the address of the model's own record and its length of 128, not a copy.
    EXPECT_EQ(e.Argument1, reinterpret_cast<std::intptr_t>(Model.LiveRecord.data()));
    EXPECT_EQ(e.Argument2, 128);
    EXPECT_EQ(Model.ConnectStage(), 10);
    // Without OBD the first four bytes are 0x80 and the tail is cleared.
    EXPECT_EQ(Model.LiveRecord[0], 0x80);
    EXPECT_EQ(Model.LiveRecord[120], 0);
}

TEST_F(ReplyDispatcher, EventsOfTheSettingsReplyComeInOrder)
{
    Identify(Identification());
    Recorder.Events.clear();
    Deliver(TestPackets::Make1(1, 0, 1, 0x80, QByteArray(256, '\x07')));
    // The whole list is compared, so an extra event fails the test as well as a wrong order.
    EXPECT_EQ(Recorder.Codes(), (std::vector<int>{ ceSettingsAvailability, ceSettingsRead, ceLinkResult }));
    EXPECT_EQ(Model.ConnectStage(), 3);
    EXPECT_EQ(Model.Settings[200], 7);
}

TEST_F(ReplyDispatcher, NotificationsClearObdMapsAndTakeTheInjectorMask)
{
    Model.ObdMaps[0].fill(1);
    Model.ObdMaps[1].fill(1);
    // Command 22 with data 0 clears map 0 only; map 1 must keep its 1.
    Deliver(TestPackets::Make1(1, 0, 4, 22, QByteArray(1, '\0')));
    EXPECT_EQ(Model.ObdMaps[0][5], 0);
    EXPECT_EQ(Model.ObdMaps[1][5], 1);
    Deliver(TestPackets::Make1(1, 0, 4, 2, QByteArray(1, '\x0F')));
    EXPECT_EQ(Model.InjectorMask(), 0x0F);
    // Injectors count from 0, one bit each: 0x0F sets bits 0 to 3, so 3 is on and 4 is off.
    EXPECT_TRUE(Model.IsInjectorOn(3));
    EXPECT_FALSE(Model.IsInjectorOn(4));
    EXPECT_TRUE(Recorder.Has(ceInjectorMaskAcknowledged));
}

TEST_F(ReplyDispatcher, BadRepliesAreIgnoredAndNeverWritten)
{
    QStringList log;
    struct Sink {
        QStringList* Lines;
        void On(const QString& text, uint32_t) { Lines->append(text); }
    } sink{ &log };
    Model.SetLogHandler(TControllerLogHandler(&sink, &Sink::On));
    // These are copies, not references, so the comparison at the end shows whether a bad packet
    // changed a byte. The 0x33 payloads would stand out.
    const auto settings = Model.Settings;
    const auto limits = Model.Limits;

    // clang-format off
    const QByteArray bad[] = {
        TestPackets::Make1(1, 0, 1, 0x81, QByteArray(256, '\x33')), // settings page 1
        TestPackets::Make1(1, 0, 1, 0x64, QByteArray(256, '\x33')), // limits page 4
        TestPackets::Make1(1, 0, 1, 0x20, QByteArray(80, '\x33')),  // an area the model does not keep
        TestPackets::Make1(1, 0, 1, 0xE0, QByteArray(256, '\x33')), // area 14
        TestPackets::Make1(1, 0, 6, 0x80, QByteArray(256, '\x33')), // context 6 from a controller
        TestPackets::Make1(3, 0, 1, 0x80, QByteArray(256, '\x33')), // unknown sender
        TestPackets::Make1(1, 0, 4, 77, QByteArray(1, '\x33')),     // unknown command
        TestPackets::Make1(1, 0, 4, 2),                             // injector mask without data
    };
    // clang-format on
    for (const QByteArray& packet : bad)
        Deliver(packet);
    // A packet cut short of its header's length.
    QByteArray cut = TestPackets::Make1(1, 0, 1, 0x80, QByteArray(256, '\x33'));
    // The buffer still holds the full packet; only the length passed in tells the model that it
    // was cut.
    Model.ProcessReply(reinterpret_cast<const uint8_t*>(cut.constData()), 100);
    Model.ProcessReply(reinterpret_cast<const uint8_t*>(cut.constData()), 3);
    Model.ProcessReply(nullptr, 0);

    EXPECT_EQ(Model.Settings, settings);
    EXPECT_EQ(Model.Limits, limits);
    EXPECT_FALSE(Recorder.Has(ceSettingsRead));
    EXPECT_FALSE(Recorder.Has(ceInjectorMaskAcknowledged));
    EXPECT_GE(log.size(), 3);
}

TEST_F(ReplyDispatcher, SilentDevicesArePrunedFromTheAwaitedReplies)
{
    // A live-data reply awaits the second controller's message 1, then the
    // OBD notice.
    TMorvPacketsMsg awaited;
    awaited.Type = 0;
    awaited.Reply.Slot[0] = 0x0141;
    awaited.Reply.Slot[1] = 0x818C;
    const QByteArray packet = TestPackets::Make1(1, 0, 3, 10, QByteArray(40, '\0'));
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet.constData());
    // Countdowns at 0: neither device has talked, both are passed over.
    EXPECT_TRUE(Model.PruneAwaitedReplies(bytes, awaited));
    // Once the second controller talked it is waited for three more packets.
    Deliver(TestPackets::Make1(2, 1, 4, 77, QByteArray(1, '\0')));
    EXPECT_FALSE(Model.PruneAwaitedReplies(bytes, awaited));
    EXPECT_FALSE(Model.PruneAwaitedReplies(bytes, awaited));
    EXPECT_FALSE(Model.PruneAwaitedReplies(bytes, awaited));
    EXPECT_TRUE(Model.PruneAwaitedReplies(bytes, awaited));
}

} // namespace
