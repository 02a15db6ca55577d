// The model's working state around live data: what each live-data reply
// tells the main window to refresh, what a new connection forgets, the unit
// system across a connection, and the small services the records use.
#include "tests/controller/ModelFixture.h"

#include "platform/vcl/TPngImage.h"

#include <QBuffer>

namespace {

// Adds hand-made live-data replies to the fixture; no link is attached, so state changes only by
// what a test delivers or calls.
class LiveState : public ModelFixture {
protected:
    // Sends 40 data bytes, zero except the first five. The session number is read from the model
    // for each frame, and the status word goes low byte first: 0x2165 becomes 0x65, 0x21.
    void Live(std::uint16_t StatusWord, std::uint8_t Group = 0)
    {
        QByteArray live(40, '\0');
        live[0] = static_cast<char>(Model.SessionNumber());
        live[1] = 2;
        live[2] = static_cast<char>(StatusWord & 0xFF);
        live[3] = static_cast<char>(StatusWord >> 8);
        live[4] = static_cast<char>(Group);
        Deliver(TestPackets::Make1(1, 0, 3, 10, live));
    }
};

TEST_F(LiveState, EachLiveFrameSaysWhatToRefreshAndWhetherBit13Changed)
{
    EXPECT_EQ(Model.RefreshFlags(), 0u);
    Identify(Identification());
    EXPECT_EQ(Model.RefreshFlags(), 1u) << "a new active controller";
    // Bit 13 is 0x2000, and each frame is compared with the one before it. 0x2000 to 0x2001 moves
    // only bit 0, so no change is reported; 0x2001 to 0x0001 drops bit 13 and reports one.
    struct Case {
        std::uint16_t Word;
        bool Bit13Changed;
    } frames[] = { { 0x0000, false }, { 0x2000, true }, { 0x2001, false }, { 0x0001, true }, { 0x0001, false } };
    for (const Case& c : frames) {
        Live(c.Word);
        EXPECT_EQ(Model.StatusBit13Changed(), c.Bit13Changed) << std::hex << c.Word;
    }
    // The 1 left by the identification is still there: 1 | 2 = 3, so live frames add to the flags
    // without clearing them.
    EXPECT_EQ(Model.RefreshFlags(), 3u) << "live frames add bit 1";
}

TEST_F(LiveState, ANewConnectionForgetsTheOldOnesLiveState)
{
    Identify(Identification());
    Model.Engine.DetectedCylinders = 4;
    Live(0x2165, 32);
    Model.SetSilence(true);
    // These must be non-zero first, or the zero checks after the new connection would prove
    // nothing.
    ASSERT_NE(Model.LastFlagWord, 0);
    ASSERT_NE(Model.EventGroup, 0);
    ASSERT_NE(Model.StatusLevel, 0);

    Model.StartConnectProcedure(false, true);

    EXPECT_EQ(Model.LastFlagWord, 0);
    EXPECT_EQ(Model.EventGroup, 0);
    EXPECT_EQ(Model.StatusLevel, 0);
    EXPECT_FALSE(Model.StatusBit13Changed());
    EXPECT_EQ(Model.Engine.DetectedCylinders, 0);
    EXPECT_FALSE(Model.Silent()) << "the silence was asked of the old connection";
}

TEST_F(LiveState, UnitSystemHoldsThroughTheConnection)
{
    constexpr int PressureSetting = 7;
    Model.UnitTexts[2] = QStringLiteral("bar");
    Model.UnitTexts[27] = QStringLiteral("psi");
    Model.UnitSystem = 1;
    Model.ApplyUnitSystem();
    // Checked before the identification too, so that a unit never applied is told apart from one
    // lost when the table is rebuilt.
    ASSERT_EQ(Model.Nastawy[PressureSetting].UnitIndex, 27);

    Identify(Identification()); // the evaluation defines the settings table again

    EXPECT_EQ(Model.Nastawy[PressureSetting].UnitIndex, 27);
    EXPECT_EQ(Model.Nastawy[PressureSetting].Unit, QStringLiteral("psi"));
}

TEST(TypeLetterClass, GroupsTheControllerTypeLetters)
{
    // The letters sit on both sides of each range's edge: 4 and 5, 14 and 15, 16 and 17, 25 and
    // 26. Letters outside the ranges give -1.
    const struct {
        std::uint8_t Letter;
        std::int32_t Class;
    } cases[] = { { 0, -1 }, { 1, 48 }, { 4, 48 }, { 5, 56 }, { 14, 56 }, { 15, 48 }, { 16, 48 }, { 17, 56 },
        { 25, 56 }, { 26, -1 }, { 40, -1 }, { 41, 24 }, { 42, 32 }, { 43, -1 }, { 255, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ(TFirmwareCapabilities::TypeLetterClass(c.Letter), c.Class) << int(c.Letter);
}

TEST(SumBytes, AddsTheRangeToTheStartModulo256)
{
    const std::uint8_t bytes[] = { 0x80, 0x80, 0x01, 0xFF };
    // The end pointer is exclusive, so an empty range returns the start value. The two 0x80 bytes
    // make 0x100, which wraps to 0; all four make 0x200, leaving the start 0x10.
    EXPECT_EQ(TSterownik::SumBytes(bytes, bytes, 7), 7);
    EXPECT_EQ(TSterownik::SumBytes(bytes, bytes + 2, 0), 0);
    EXPECT_EQ(TSterownik::SumBytes(bytes, bytes + 4, 0x10), 0x10);
    EXPECT_EQ(TSterownik::SumBytes(bytes + 2, bytes + 4, 0xFF), 0xFF);
}

TEST_F(LiveState, BuildFingerprintIsDrawnFromTheLogo)
{
    // Zero is a case of its own: the name less the constant alone would give 0xF2.
    EXPECT_EQ(Model.History().BuildFingerprint(), 0) << "no logo loaded";

    // A 2 × 1 logo: red channels 0x12 and 0x34 (the low byte of each colour).
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0x12, 0xFF, 0xFF));
    image.setPixel(1, 0, qRgb(0x34, 0x00, 0x00));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    TPngImage logo;
    logo.LoadFromStream(png);
    Model.History().Logo().Assign(logo);

    std::uint32_t name = 0;
    for (char c : std::string("PELM VUS"))
        name += static_cast<std::uint8_t>(c);
    const std::uint8_t withLogo = Model.History().BuildFingerprint();
    image.setPixel(1, 0, qRgb(0x35, 0x00, 0x00));
    // The array is emptied and the buffer rewound, so that the second image starts at byte 0 with
    // nothing of the first left behind.
    png.clear();
    buffer.seek(0);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    logo.LoadFromStream(png);
    Model.History().Logo().Assign(logo);
    EXPECT_EQ(static_cast<std::uint8_t>(Model.History().BuildFingerprint() - withLogo), 1)
        << "one more in a pixel's low byte";
    // All of this is modulo 256, hence the casts. The name sums to 0x4C, the pixels add 0x46, and
    // less 0x5A the fingerprint comes to 0x38.
    EXPECT_EQ(static_cast<std::uint8_t>(withLogo - name - 0x12 - 0x34), static_cast<std::uint8_t>(-0x5A))
        << "the name's and pixels' sum less the build's constant";
}

} // namespace
