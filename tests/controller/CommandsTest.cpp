// The controller's named commands as they reach the transmit queue: their
// conditions, arguments and local effects.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/maps/TControllerMaps.h"
#include "tests/controller/ModelOnQuietLine.h"

#include <array>

namespace {

// Reads queued items back as plain packets, so a test compares the bytes of a request and not
// merely whether the command accepted it.
class Commands : public ModelOnQuietLine {
protected:
    // Context, message and plain data of the queued item n.
    struct Request {
        int context, message;
        QByteArray data;
    };
    // There is no range check on n, so callers make sure beforehand that the queue is long enough.
    // The result holds its own copy of the data and stays usable after the queue changes.
    Request At(size_t n)
    {
        // The header below points into these bytes, so the packet has to stay alive until the
        // result is built.
        const QByteArray packet = PlainPacket(Queue()[n]);
        const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(packet.constData());
        // Six bytes of header are skipped, and the length from the header cuts off whatever
        // follows the data.
        return { header->Dev.Context(), header->Msg, packet.mid(6, header->GetDataLength()) };
    }
};

// The method in setting 125 decides the mask. Method 0 sets the injector's own bit: 1 << 3 = 0x08.
// Method 1 sets the bits of the same parity below six: 1, 3 and 5 give 0x2A, while 0, 2 and 4 give
// 0x15. Method 2 switches all eight bits together, and for method 7 the request still goes out,
// with an empty mask.
TEST_F(Commands, InjectorTestSwitchesByTheSwitchingMethod)
{
    struct Case {
        uint8_t method;
        int injector;
        bool on;
        uint8_t mask;
    };
    // clang-format off
    const Case cases[] = {
        { 0, 3, true, 0x08 },
        { 1, 3, true, 0x2A }, // injectors 1, 3 and 5 of six cylinders
        { 1, 2, true, 0x15 },
        { 2, 5, true, 0xFF },
        { 2, 5, false, 0x00 },
        { 7, 5, true, 0x00 },
    };
    // clang-format on
    Model.Settings[1] = 6;
    for (const auto& c : cases) {
        // Without this, At(0) would return the request of the first case each time.
        Queue().clear();
        Model.Settings[125] = c.method;
        ASSERT_TRUE(Model.InjectorTest(c.injector, c.on));
        ASSERT_EQ(Queue().size(), 1u);
        const Request r = At(0);
        EXPECT_EQ(r.context, 4);
        EXPECT_EQ(r.message, 2);
        EXPECT_EQ(r.data, QByteArray(1, static_cast<char>(c.mask))) << int(c.method) << " " << c.injector;
    }
    EXPECT_EQ(Model.InjectorMask(), 0) << "the mask changes only when the controller acknowledges";
}

TEST_F(Commands, ConditionsKeepCommandsBack)
{
    // Nothing drains the queue here, so this read still waits when the second one is asked for and
    // refused.
    EXPECT_TRUE(Model.RequestSettings());
    EXPECT_FALSE(Model.RequestSettings());
    EXPECT_FALSE(Model.PlayTestSound(0));
    Model.LiveValues[1].Raw = 80;
    EXPECT_FALSE(Model.StartTightnessTest());
    const uint8_t before = Model.Settings[65];
    // One more than the present value, so a refused edit that changed the image anyway would show
    // in the next check.
    EXPECT_FALSE(Model.Maps().SetFlatMultiplier(before + 1, TWriteName(QStringLiteral("edit"))));
    EXPECT_EQ(Model.Settings[65], before);
    EXPECT_FALSE(Model.Maps().WritePetrolMap(TWriteName(QStringLiteral("edit"))));
    EXPECT_FALSE(Model.RequestArea9Page(2));
    // The accepted settings read is the single item: a refused command leaves nothing behind in
    // the queue.
    ASSERT_EQ(Queue().size(), 1u);

    // With the raw value back at 0, the call refused at 80 goes through, which ties the refusal to
    // this value.
    Model.LiveValues[1].Raw = 0;
    EXPECT_TRUE(Model.StartTightnessTest());
    // Item 0 is still the settings read, so the test command is item 1.
    EXPECT_EQ(At(1).message, 20);
}

// One flat value has to appear in settings 65 and 95 and in all 512 multiplier entries, while the
// controller gets it as a single data byte.
TEST_F(Commands, FlatMultiplierKeepsTheImagesInStep)
{
    Identify(Identification());
    Queue().clear();
    ASSERT_TRUE(Model.Maps().SetFlatMultiplier(120, TWriteName::OfModel()));
    EXPECT_EQ(Model.Settings[65], 120);
    EXPECT_EQ(Model.Settings[95], 120);
    EXPECT_EQ(std::count(Model.Multiplier.begin(), Model.Multiplier.end(), 120), 512);
    // Taken from the back of the queue, since the command may put other requests in front of this
    // one.
    const Request r = At(Queue().size() - 1);
    EXPECT_EQ(r.message, 13);
    EXPECT_EQ(r.data, QByteArray(1, 120));

    // A value other than 100, so that the reset is visible in the image.
    Model.Bank1Correction.fill(7);
    ASSERT_TRUE(Model.Maps().ClearRpmCorrection(TWriteName::OfModel()));
    EXPECT_EQ(Model.Bank1Correction[0], 100);
    EXPECT_EQ(At(Queue().size() - 1).data, QByteArray(1, 100));
}

TEST_F(Commands, BootOffReconnectsWithoutEmptyingTheQueue)
{
    Model.EstablishSession();
    // Read before the command, because the boot-off request must carry the number of the session
    // it ends, not that of the connection started after it.
    const int session = Model.SessionNumber();
    Model.SendRequest(8, 0);
    ASSERT_TRUE(Model.SendBootOff());
    EXPECT_EQ(Model.PollPhase(), TSterownik::ppConnecting);
    ASSERT_GE(Queue().size(), 4u);
    // The message byte holds the area in its high half and the page in its low half: area 8, page
    // 0 gives 0x80.
    EXPECT_EQ(At(0).message, 0x80) << "the queued read stays";
    EXPECT_EQ(At(1).context, 4);
    EXPECT_EQ(At(1).message, 12);
    EXPECT_EQ(At(1).data, QByteArray(1, static_cast<char>(session))) << "the session being left";
    EXPECT_EQ(Queue()[1].Retries, 0u);
}

TEST_F(Commands, LiveDataRequestBits)
{
    Model.SetGaugeDataRequest(true);
    Model.SetCalibrationDataRequest(true);
    // Both requests add their bits to the basic value 10, which gives 0x6A.
    EXPECT_EQ(Model.LiveRequestByte(), 10 | 0x60);
    Model.SetGaugeDataRequest(false);
    Model.SetLiveRequestByte(0x23);
    Model.ResetLiveDataRequest();
    // The low bits of 0x23 give way to the basic value while 0x20 remains: 10 | 0x20 = 0x2A.
    EXPECT_EQ(Model.LiveRequestByte(), 0x2A);
}

// Hardware 54 is accepted from stamp 14-5-5 on, so 14-5-4 is one day short. Hardware 53 is refused
// even with a stamp of 24-1-1. A refusal queues nothing and reports exactly one event, whose code
// tells old firmware from missing power.
TEST_F(Commands, SwitchTestThroughTheControllerNeedsItsFirmware)
{
    struct Case {
        uint8_t hardware;
        // Bytes left out of the initialiser are zero, so the copy below also wipes the rest of the
        // previous case's stamp.
        std::array<uint8_t, 6> stamp;
        bool powered;
        int event; // 0: command 25 queued
    };
    // clang-format off
    const Case cases[] = {
        { 90, { 15, 3, 24 }, true, 0 },
        { 54, {}, true, 0 },                          // an unstamped firmware counts as new
        { 53, { 24, 1, 1 }, true, ceSwitchTestNeedsFirmware },
        { 54, { 14, 5, 4 }, true, ceSwitchTestNeedsFirmware },
        { 54, { 14, 5, 5 }, false, ceSwitchTestImpossible }, // the switch has no power
    };
    // clang-format on
    Identify(Identification());
    Model.ActiveBlock[TIdentyfikacjaSterownika::Version] = 3;
    for (const auto& c : cases) {
        Queue().clear();
        // The refusal check compares the complete list of codes, so events from the identification
        // or an earlier case must be gone.
        Recorder.Events.clear();
        Model.ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber] = c.hardware;
        std::copy(c.stamp.begin(), c.stamp.end(), Model.ActiveBlock.Data() + TIdentyfikacjaSterownika::BuildStamp);
        Model.IgnitionOn = c.powered;
        // Rules out the switch type as the cause of a refusal.
        ASSERT_TRUE(Model.Switch().IsClassicSwitchType());
        EXPECT_EQ(Model.StartSwitchPanelTest(), c.event == 0) << int(c.hardware);
        if (c.event == 0) {
            ASSERT_EQ(Queue().size(), 1u) << int(c.hardware);
            EXPECT_EQ(At(0).context, 4);
            EXPECT_EQ(At(0).message, 25);
            EXPECT_TRUE(Recorder.Events.empty());
        } else {
            EXPECT_TRUE(Queue().empty()) << int(c.hardware);
            EXPECT_EQ(Recorder.Codes(), std::vector<int>{ c.event }) << int(c.hardware);
        }
    }
}

TEST_F(Commands, F1ReleasedInTheTransferWindowSwitchesFuel)
{
    // 112 is the key code of F1 and 113 that of F2.
    Model.OnTransferWindowKeyUp(112);
    EXPECT_TRUE(Queue().empty()) << "no controller identified";
    Identify(Identification());
    // Drops whatever the identification queued, so that only a request caused by the key can
    // appear.
    Queue().clear();
    Model.OnTransferWindowKeyUp(113);
    EXPECT_TRUE(Queue().empty());
    Model.OnTransferWindowKeyUp(112);
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(At(0).context, 4);
    EXPECT_EQ(At(0).message, 1);
}

TEST_F(Commands, QueuedPanelCommandsAreFoundBehindTheirLeadIn)
{
    ASSERT_TRUE(Model.SendDeviceCommand(4, 7, 250, 0, true, 1, 0));
    // Context and message must both match: 4/7 is found, 4/5 is not.
    EXPECT_TRUE(Model.IsCommandQueued(4, 7));
    EXPECT_FALSE(Model.IsCommandQueued(4, 5));
    const std::uint8_t* packet = nullptr;
    // The pointer comes back at the 0x55 that opens the device packet, past the lead-in, and the
    // return value is the packet's length.
    EXPECT_EQ(Model.GetItemDevicePacket(Queue().front(), packet), 10u);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet[0], 0x55);
    EXPECT_EQ(Model.GetItemDevicePacket(Queue().back(), packet), 0u) << "the return request is no device packet";
}

// A chart cell splits into column = cell / 25 and row = cell % 25, and its byte lies at column * W
// + row. With W = 32, cell 144 is column 5, row 19, counted from 0, so 5 * 32 + 19 = 179. Cell 397
// gives 15 * 32 + 22 = 502, which is past the 500 bytes.
TEST_F(Commands, RpmCorrectionCellsLieWhereTheControllerKeepsThem)
{
    // The chart counts 25 cells a column; the controller keeps W a column in
    // 500 bytes.
    struct Case {
        int width;
        std::uint32_t first, count;
        // The window runs from the first stored byte to the last. Cells 394 to 399 at W = 32 begin
        // at byte 499, so one byte is left and AllStored is false. At W = 20, cells 20 to 24 have
        // no byte and cell 25 lies at byte 20.
        TControllerMaps::TMapWindow window;
    };
    const Case cases[] = {
        { 25, 144, 1, { 144, 1, true } },
        { 25, 0, 500, { 0, 500, true } },
        // Column 6, row 20: 7 bytes further on per column.
        { 32, 144, 1, { 179, 1, true } },
        { 32, 372, 1, { 470, 1, true } },
        // Column 16 ends past the controller's map.
        { 32, 397, 1, { 0, 0, false } },
        { 32, 394, 6, { 499, 1, false } },
        { 32, 490, 5, { 0, 0, false } },
        { 32, 0, 500, { 0, 500, false } },
        // The top rows have no byte when a column is shorter.
        { 20, 20, 6, { 20, 1, false } },
        { 20, 0, 500, { 0, 400, false } },
        { 0, 0, 1, { 0, 0, false } },
    };
    for (const Case& c : cases) {
        // A width of 0 must give an empty window as well, as the last case checks.
        Model.ActiveBlock[TIdentyfikacjaSterownika::MapRowWidth] = static_cast<std::uint8_t>(c.width);
        const TControllerMaps::TMapWindow window = Model.Maps().RpmCorrectionWindow(c.first, c.count);
        EXPECT_EQ(window.Offset, c.window.Offset) << c.width << " " << c.first;
        EXPECT_EQ(window.Length, c.window.Length) << c.width << " " << c.first;
        EXPECT_EQ(window.AllStored, c.window.AllStored) << c.width << " " << c.first;
    }
}

} // namespace
