// The OBD replies of both access ways as the reply dispatcher hands them to
// the model: status frames, trouble codes, the PID reading list, supported
// PIDs with the answering ECUs, and the module's settings block.
#include "tests/controller/ModelFixture.h"

#include <QtEndian>

namespace {

// Replies go in as whole packets through Deliver, so a test covers the dispatching as well as the
// decoding. Where a test needs a null pointer or an exact length, it calls HandleStatus directly.
class ObdReplies : public ModelFixture {
protected:
    // Context 5 is the way through the controller (mode 1) and context 6 the one through the OBD
    // module (mode 2). The first packet field has to change along with the context.
    void Obd(uint8_t context, uint8_t message, const QByteArray& data)
    {
        Deliver(TestPackets::Make1(context == 6 ? 4 : 1, 0, context, message, data));
    }
    // Lets the tests write values above 0x7F without casts. Appending a char adds exactly one
    // byte, so zeros are kept.
    static QByteArray Bytes(std::initializer_list<int> values)
    {
        QByteArray bytes;
        for (int v : values)
            bytes += static_cast<char>(v);
        return bytes;
    }
    QString Logged;

public:
    // Public because a TEST_F body is a class derived from the fixture, and such a class may not
    // form &ObdReplies::OnLog from a protected member. Texts are appended, so an unwanted second
    // line would show in the comparison.
    void OnLog(const QString& text, std::uint32_t) { Logged += text; }
};

TEST_F(ObdReplies, StatusFrameSetsTheStateAndTakesPidValuesOnlyWhenConnectedAndFlagged)
{
    Model.Obd().SetMode(2);
    // Set to a nonzero value so that the check below can see the status frame clear it.
    Model.Obd().Module().Identity[0] = 1;
    // Five status bytes come first, then a PID number followed by as many bytes as that PID holds.
    // 0xC3 splits into state 12 and step 3. PID 0x0C takes 1A F8, which makes 05 the next number
    // and 7B its value.
    Obd(6, 129, Bytes({ 0xC3, 0x05, 0x04, 0x21, 0x22, 0x0C, 0x1A, 0xF8, 0x05, 0x7B }));
    EXPECT_EQ(Model.Obd().LinkState, 12);
    EXPECT_EQ(Model.Obd().LinkStep, 3);
    EXPECT_EQ(Model.Obd().ErrorFlags, 5);
    EXPECT_EQ(Model.Obd().StatusByte3, 0x21);
    EXPECT_EQ(Model.Obd().StatusByte4, 0x22);
    EXPECT_EQ(Model.Obd().Module().Identity[0], 0);
    EXPECT_EQ(Model.Obd().Pid(0x0C)->GetRawValue(0, 0, false), 0x1AF8);
    EXPECT_EQ(Model.Obd().Pid(0x05)->GetRawValue(0, 0, false), 0x7B);
    EXPECT_TRUE(Recorder.Has(ceObdStatusFrame));

    // Bits 2-3 of byte 2 other than 1: no values; zero status bytes keep theirs.
    for (int flags : { 0x08, 0x0C, 0x00 }) {
        // State 13 counts as connected too, so only the flags can hold the value back: 0x08, 0x0C
        // and 0x00 give 2, 3 and 0 in bits 2-3, where 0x04 gives 1.
        Obd(6, 129, Bytes({ 0xD0, 0, flags, 0, 0, 0x0C, 0x00, 0x01 }));
        EXPECT_EQ(Model.Obd().Pid(0x0C)->GetRawValue(0, 0, false), 0x1AF8) << flags;
    }
    EXPECT_EQ(Model.Obd().LinkState, 13);
    EXPECT_EQ(Model.Obd().StatusByte3, 0x21);
    EXPECT_EQ(Model.Obd().StatusByte4, 0x22);

    // A frame cut short fills the bytes it holds; an unknown PID number is
    // skipped by its number byte alone.
    Obd(6, 129, Bytes({ 0xC0, 0, 0x04, 0, 0, 0xF0, 0x0C, 0x33 }));
    // 0xF0 lies past the table, so reading goes on at 0x0C. Only 33 is left for its two bytes, and
    // F8 remains from the first frame.
    EXPECT_EQ(Model.Obd().Pid(0x0C)->Data, (std::vector<uint8_t>{ 0x33, 0xF8 }));
}

TEST_F(ObdReplies, ShortOrMissingFramesAndTheEcuList)
{
    Model.Obd().SetMode(2);
    Obd(6, 129, Bytes({ 0xC0, 0, 0, 0 }));
    EXPECT_FALSE(Recorder.Has(ceObdStatusFrame)) << "fewer than 5 bytes are ignored";
    EXPECT_EQ(Model.Obd().LinkState, 0);

    // No data at all is not the same as too little: the four bytes above left the state alone,
    // while a null pointer sets state 15 and step 0.
    Model.Obd().HandleStatus(nullptr, 0);
    EXPECT_EQ(Model.Obd().LinkState, 15);
    EXPECT_EQ(Model.Obd().LinkStep, 0);

    // The ECU list survives only while the link stays up.
    Model.Obd().EcuList = QStringLiteral("$7E8");
    // The length is given explicitly because the literal contains zeros. The state goes from 15 to
    // 12 here, and that step empties the list.
    Model.Obd().HandleStatus(reinterpret_cast<const uint8_t*>("\xC0\0\0\0\0"), 5);
    EXPECT_TRUE(Model.Obd().EcuList.isEmpty()) << "it has just come up";
    Model.Obd().EcuList = QStringLiteral("$7E8");
    // 0xC1 changes the step but stays in state 12, so the list is kept.
    Model.Obd().HandleStatus(reinterpret_cast<const uint8_t*>("\xC1\0\0\0\0"), 5);
    EXPECT_EQ(Model.Obd().EcuList, QStringLiteral("$7E8"));
    Model.Obd().HandleStatus(nullptr, 0);
    EXPECT_TRUE(Model.Obd().EcuList.isEmpty());
}

TEST_F(ObdReplies, StatusFrameLogLine)
{
    Model.SetLogHandler(TControllerLogHandler(this, &ObdReplies::OnLog));
    // State 2 with flag bits that carry no values: the line must be written whether or not the
    // frame is connected or its values are taken.
    const uint8_t frame[] = { 0x21, 0x05, 0x41, 0x00, 0x12, 0x0C, 0x1A };
    Model.Obd().HandleStatus(frame, sizeof frame);
    EXPECT_TRUE(Logged.isEmpty()) << "live-value logging is off";
    Model.Obd().SetLogLiveValues(true);
    Model.Obd().HandleStatus(frame, sizeof frame);
    // The bytes are grouped as three status bytes, two more, then the number with its data. The
    // length is padded to three places.
    EXPECT_EQ(Logged, QStringLiteral("\t\tOBD(  7 Bytes):\t21 05 41  00 12  0C 1A"));
}

TEST_F(ObdReplies, TroubleCodesStopAtTheFirstEmptyWordAndAccumulate)
{
    // Codes are words with the low byte first, so 43 01 is 0x0143. The zero word ends the list,
    // and the 00 03 behind it must not be read as 0x0300.
    Obd(5, 3, Bytes({ 0x43, 0x01, 0x00, 0x00, 0x00, 0x03 }));
    EXPECT_EQ(Model.Obd().Mode, 1) << "the first OBD reply chooses the way";
    // Two whole words and a single byte, which is dropped because it makes no code.
    Obd(5, 7, Bytes({ 0x33, 0x01, 0x20, 0xC1, 0x7F }));
    // The first number tells the kinds apart: 47 for the stored codes of message 3 and 48 for the
    // pending ones of message 7. Both kinds share one list, in order of arrival.
    const std::vector<TBladObd> expected{ { 47, 0x0143 }, { 48, 0x0133 }, { 48, 0xC120 } };
    EXPECT_EQ(Model.Obd().TroubleCodes, expected);
    EXPECT_EQ(Recorder.Codes(), (std::vector<int>{ ceObdStoredCodes, ceObdPendingCodes }));
    // The same answers again (a request sent again after a late answer):
    // a code already listed is not listed twice.
    Obd(5, 3, Bytes({ 0x43, 0x01, 0x00, 0x00 }));
    Obd(5, 7, Bytes({ 0x33, 0x01, 0x20, 0xC1, 0x7F }));
    EXPECT_EQ(Model.Obd().TroubleCodes, expected);
    // A new read empties the list first, so codes that have gone do not linger among the new
    // answers.
    Model.Obd().ReadTroubleCodes();
    EXPECT_TRUE(Model.Obd().TroubleCodes.empty());
}

TEST_F(ObdReplies, ReadingListMarksFixedAndListedPids)
{
    // Two read on the module's own, four listed (the count byte says six).
    Obd(6, 133, Bytes({ 2, 6, 0x0C, 0x0D, 0x05, 0x0C, 0x00 }));
    EXPECT_EQ(Model.Obd().Mode, 2);
    // The first byte says how many of the leading numbers are fixed, here 0x0C and 0x0D, and those
    // count as listed too. 0x0C comes again later without losing its fixed mark. Reading ends with
    // the frame, though the count promises one number more.
    for (auto [pid, fixed, listed] :
        { std::tuple{ 0x0C, true, true }, { 0x0D, true, true }, { 0x05, false, true }, { 0x06, false, false } }) {
        EXPECT_EQ(Model.Obd().Pid(pid)->Fixed, fixed) << pid;
        EXPECT_EQ(Model.Obd().Pid(pid)->Listed, listed) << pid;
    }
    EXPECT_FALSE(Model.Obd().Pid(0)->Listed) << "PID 0 is never marked";
    EXPECT_TRUE(Recorder.Has(ceObdPidSelection));
}

TEST_F(ObdReplies, SupportedPidsAndAnsweringEcus)
{
    // The configured ECU address, low byte first: E0 07 is 0x7E0.
    Model.Settings[200] = 0xE0;
    Model.Settings[201] = 0x07;
    // Marked beforehand to show that a support reply removes the fixed mark.
    Model.Obd().Pid(0x0C)->Fixed = true;
    // Builds 32 bytes of support bits, one list byte and four bytes for each address, highest byte
    // first. The top bit of byte 0 is PID 1, so 0x10 in byte 1 is PID 8 + 4 = 0x0C.
    auto reply = [](int listByte, std::initializer_list<uint32_t> addresses) {
        QByteArray data(32, '\0');
        data[0] = static_cast<char>(0x80 | 0x10); // PIDs 1 and 4
        data[1] = 0x10;                           // PID 0x0C
        // The low half is the number of addresses and the high half the position of the selected
        // one, counted from 1. 0 selects none and leaves the choice to the configured address.
        data += static_cast<char>(listByte);
        for (uint32_t a : addresses) {
            char be[4];
            qToBigEndian(a, be);
            data += QByteArray(be, 4);
        }
        return data;
    };
    Obd(5, 135, QByteArray(31, '\xFF'));
    EXPECT_FALSE(Recorder.Has(ceObdSupportInfo)) << "31 bytes are not a map";

    Obd(5, 135, reply(0x02, { 0x7E8, 0x7E9 }));
    // 0x7E0 did not answer, so it is added at the end. Brackets mark the selected ECU.
    EXPECT_EQ(Model.Obd().EcuList, QStringLiteral("$7E8, $7E9, [ $7E0 ]"));
    // PID 0 has no bit in the map but is marked as supported all the same.
    for (int pid : { 0, 1, 4, 0x0C })
        EXPECT_TRUE(Model.Obd().Pid(pid)->Supported) << pid;
    EXPECT_FALSE(Model.Obd().Pid(5)->Supported);
    EXPECT_FALSE(Model.Obd().Pid(0x0C)->Fixed);
    EXPECT_TRUE(Recorder.Has(ceObdSupportInfo));

    // The configured address is now 0x7E9, which did answer, so it is bracketed in its place and
    // not added a second time.
    Model.Settings[200] = 0xE9;
    Obd(5, 135, reply(0x02, { 0x7E8, 0x7E9 }));
    EXPECT_EQ(Model.Obd().EcuList, QStringLiteral("$7E8, [ $7E9 ]"));
    // Position 1 of 1: the selection in the reply goes before the configured 0x7E9.
    Obd(5, 135, reply(0x11, { 0x7E8 }));
    EXPECT_EQ(Model.Obd().EcuList, QStringLiteral("[ $7E8 ]"));
    Obd(5, 135, reply(0x21, { 0x7E8 }));
    EXPECT_EQ(Model.Obd().EcuList, QStringLiteral("$7E8, [ $7E9 ]")) << "position 2 of 1 selects nothing";
    Obd(5, 135, reply(0x0F, { 0x7E8 }));
    EXPECT_EQ(Model.Obd().EcuList, QStringLiteral("$7E8, [ $7E9 ]")) << "only the addresses present count";
}

TEST_F(ObdReplies, ModuleSettingsBlockLoadsTheModuleListOnlyFromTheModule)
{
    QByteArray block(300, '\0');
    // The list starts at byte 216 with two bytes for each entry, low byte first. FF FF reads as
    // -1, and 00 03 as 0x0300.
    block[216] = static_cast<char>(0xFF);
    block[217] = static_cast<char>(0xFF);
    block[218] = 0x00;
    block[219] = 0x03;
    Obd(5, 139, block);
    EXPECT_FALSE(Recorder.Has(ceDtcReactionListChanged)) << "the controller has no module block";
    Obd(6, 139, block);
    EXPECT_EQ(Model.Obd().Module().Settings[219], 0x03);
    EXPECT_EQ(Model.Obd().ModuleDtcList[0], -1);
    EXPECT_EQ(Model.Obd().ModuleDtcList[1], 0x0300);
    EXPECT_TRUE(Recorder.Has(ceDtcReactionListChanged));
}

TEST_F(ObdReplies, RepliesOfAnyLengthAndContentStayWithinTheirBytes)
{
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps by definition. The byte is taken from bit 16 upwards because the
    // low bits of such a generator repeat after a short period.
    auto next = [&seed] { return static_cast<char>((seed = seed * 1103515245 + 12345) >> 16); };
    Model.Obd().SetMode(2);
    for (uint8_t context : { 5, 6 })
        for (uint8_t message : { 3, 4, 7, 10, 129, 133, 134, 135, 139 })
            for (int length : { 0, 1, 2, 4, 5, 6, 31, 32, 33, 37, 49, 255, 300 }) {
                // The lengths sit on both sides of the limits: 4 and 5 for a status frame, 31 and
                // 32 for the support map, 33 with its list byte, 37 and 49 with one and four
                // addresses. No result is checked for a single reply, so the loop is of most use
                // under a memory checker.
                QByteArray data;
                for (int i = 0; i < length; ++i)
                    data += next();
                if (message == 129 && length > 0)
                    data[0] = static_cast<char>(0xC0); // connected, so the PID values are read
                if (message == 129 && length > 2)
                    data[2] = 0x04;
                Obd(context, message, data);
            }
    // A null pointer counts as no data even when a length comes with it.
    Model.Obd().HandleStatus(nullptr, 7);
    EXPECT_EQ(Model.Obd().LinkState, 15);
}

TEST_F(ObdReplies, EcuAddressComesFromTheBlockOfTheOBDWay)
{
    // Both addresses start at byte 200 of their own block, low byte first. Byte 203 is the highest
    // of four, which turns 0x12 into 0x12000000.
    Model.Settings[200] = 0x01;
    Model.Obd().Module().Settings[203] = 0x12;
    Model.Obd().SetMode(1);
    EXPECT_EQ(Model.Obd().EcuAddress(), 1);
    Model.Obd().SetMode(2);
    EXPECT_EQ(Model.Obd().EcuAddress(), 0x12000000);
}

TEST_F(ObdReplies, AShorterModuleIdentityKeepsNothingOfTheLastOne)
{
    // Bytes 11 and 12 hold the version 2.7, byte 52 the build, and 54 to 56 the date as year,
    // month and day.
    QByteArray identity(64, '\0');
    identity[11] = 2;
    identity[12] = 7;
    identity[52] = 16;
    identity[54] = 20;
    identity[55] = 7;
    identity[56] = 29;
    Obd(6, 241, identity);
    ASSERT_TRUE(Model.Obd().Module().FirmwareAtLeast(16, 20, 7, 29));
    ASSERT_EQ(Model.Obd().Module().Version, QStringLiteral("16 (2.7.16, 2020-07-29)"));

    // 44 bytes end before the build and the date, so these must be cleared, or the newer module's
    // 16 and 2020-07-29 would pass for this one's.
    Obd(6, 241, identity.left(44)); // the shortest identity taken
    EXPECT_EQ(Model.Obd().Module().Identity[52], 0) << "no build or date of the module before";
    EXPECT_FALSE(Model.Obd().Module().FirmwareAtLeast(16, 20, 7, 29));
    EXPECT_EQ(Model.Obd().Module().Version, QStringLiteral("0 (2.7.0, 2000-00-00)"));
}

TEST_F(ObdReplies, StatusFrameThroughTheControllerSetsTheLinkState)
{
    Model.Obd().SetMode(1);
    // The same frame layout as through the module: 0xD1 is state 13 and step 1, and state 13
    // counts as connected.
    Obd(5, 129, Bytes({ 0xD1, 0, 0, 0, 0 }));
    EXPECT_EQ(Model.Obd().LinkState, 13);
    EXPECT_TRUE(Model.Obd().IsConnected());
}

} // namespace
