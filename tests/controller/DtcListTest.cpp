// The OBD auto-erase lists: compacting, the mode word in slot 0, loading
// from and writing back to the settings blocks.
#include "controller/DtcList.h"
#include "link/MorvPacketHeader1_t_.h"
#include "tests/controller/ModelFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Words = std::vector<std::int16_t>;
constexpr std::int16_t A = 0x0101, B = 0x0202, C = 0x0303, D = 0x0404, E = 0x0505, F = 0x0606, G = 0x0707, H = 0x0808;

TEST(DtcList, CompactingDropsEmptyEntriesForwardOrBackward)
{
    // Keep is the length the used part should come down to, and Used is the length the call
    // returns. With Keep 4, { A, 0, B, 0, C } is 5 long, so backward drops one filler, the last,
    // and returns 4, while forward drops both and returns 3. Real codes are not dropped, so five
    // codes with Keep 4 still return 5.
    struct Case {
        Words In;
        std::int32_t Keep;
        bool Forward;
        Words Out;
        std::int32_t Used;
        // clang-format off
    } const cases[] = {
        // Keep below 4: forward, as many as may go.
        { { A, 0, B, 0, C, 0, 0, 0 }, 2, false, { A, B, C, 0, 0, 0, 0, 0 }, 3 },
        // Backward: only the one the used part is too long by, the last first.
        { { A, 0, B, 0, C, 0, 0, 0 }, 4, false, { A, 0, B, C, 0, 0, 0, 0 }, 4 },
        { { A, 0, B, 0, C, 0, 0, 0 }, 4, true, { A, B, C, 0, 0, 0, 0, 0 }, 3 },
        // Fits already.
        { { A, 0, B, 0, C, 0, 0, 0 }, 8, false, { A, 0, B, 0, C, 0, 0, 0 }, 5 },
        { { A, 0, B, 0, C, 0, 0, 0 }, 5, false, { A, 0, B, 0, C, 0, 0, 0 }, 5 },
        // Nothing to drop.
        { { A, B, C, D, E }, 4, false, { A, B, C, D, E }, 5 },
        { { A, B, C, D, E }, 2, true, { A, B, C, D, E }, 5 },
        // Forward with drops left over once the fillers run out.
        { { 0, 0, A, 0 }, 1, true, { A, 0, 0, 0 }, 1 },
        { { 0, 0, 0, 0 }, 2, false, { 0, 0, 0, 0 }, 0 },
    };
    // clang-format on
    for (const Case& c : cases) {
        // The call compacts in place, so it gets a copy and the case's input stays as written.
        Words w = c.In;
        EXPECT_EQ(DtcList::CompactDtcList(w.data(), static_cast<std::int32_t>(w.size()), c.Keep, 0, c.Forward), c.Used);
        EXPECT_EQ(w, c.Out) << "keep " << c.Keep << (c.Forward ? " forward" : "");
    }
    // The three-argument form gives the backward result, { A, 0, B, C }. The used length runs to
    // the last code and counts the gap inside it, hence 4 for three codes.
    Words w{ A, 0, B, 0, C, 0, 0, 0 };
    EXPECT_EQ(DtcList::RemoveEmptyDtcEntries(w.data(), 8, 4), 4);
    EXPECT_EQ(DtcList::DtcUsedLength(w.data(), 8, 0), 4);
}

// The list has nine slots but the settings block holds eight words, in bytes 216 to 231. Slot 0 is
// for a mode word: when it is 0 the stored words belong to slots 1 to 8, otherwise to slots 0 to
// 7.
class DtcLists : public ModelFixture {
protected:
    void StoreController(const Words& words)
    {
        // Words are stored low byte first: 0x0300 becomes 00 03, and -2, which is 0xFFFE, becomes
        // FE FF.
        for (std::size_t i = 0; i < words.size(); ++i) {
            Model.Settings[216 + 2 * i] = static_cast<std::uint8_t>(words[i]);
            Model.Settings[217 + 2 * i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(words[i]) >> 8);
        }
    }
    Words StoredController() const
    {
        Words words;
        for (int i = 0; i < 8; ++i)
            words.push_back(static_cast<std::int16_t>(Model.Settings[216 + 2 * i] | Model.Settings[217 + 2 * i] << 8));
        return words;
    }
    Words Slots() const { return Words(Model.Obd().ControllerDtcList.begin(), Model.Obd().ControllerDtcList.end()); }
};

TEST_F(DtcLists, AStoredModeCodeStaysInSlotZeroOnlyWhenTheFirmwareAcceptsIt)
{
    // The stored block starts with -1, which can be read as a mode word or as a plain code.
    // Loading alone does not settle this; the argument of NormalizeDtcLists does: 3 leaves -1 in
    // slot 0, 1 moves the whole list down one slot and puts 0 in front.
    StoreController({ -1, 0x0300, 0, 0, 0, 0, 0, 0 });
    Model.Obd().LoadControllerDtcList();
    Model.Obd().NormalizeDtcLists(3);
    EXPECT_EQ(Slots(), (Words{ -1, 0x0300, 0, 0, 0, 0, 0, 0, 0 }));
    // With slot 0 set, the write starts from slot 0, so the same eight words come back and the
    // next load starts from an unchanged block.
    Model.Obd().WriteBackControllerDtcList();
    EXPECT_EQ(StoredController(), (Words{ -1, 0x0300, 0, 0, 0, 0, 0, 0 }));

    Model.Obd().LoadControllerDtcList();
    Model.Obd().NormalizeDtcLists(1);
    EXPECT_EQ(Slots(), (Words{ 0, -1, 0x0300, 0, 0, 0, 0, 0, 0 })) << "-1 becomes an ordinary code";

    // A plain list whose first code is a mode code moves down when modes count.
    Model.Obd().NormalizeDtcLists(3);
    EXPECT_EQ(Slots(), (Words{ -1, 0x0300, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST_F(DtcLists, WriteBackCompactsAndStoresWhatFits)
{
    // Slots has nine words, Stored eight. With 0 in slot 0 the eight slots behind it always fit,
    // so their gaps are kept. With a mode word all nine slots compete for eight places: a gap is
    // dropped if there is one, as in the -2 case, otherwise the last code is lost.
    struct Case {
        Words Slots;
        Words Stored;
        Words SlotsAfter; // the list as the page shows it afterwards
        // clang-format off
    } const cases[] = {
        { { 0, A, B, C, D, E, F, G, H }, { A, B, C, D, E, F, G, H }, { 0, A, B, C, D, E, F, G, H } },
        { { -2, A, 0, B, C, D, E, F, G }, { -2, A, B, C, D, E, F, G }, { -2, A, B, C, D, E, F, G, 0 } },
        // No room for the eighth code behind a mode word: it leaves the list too.
        { { -1, A, B, C, D, E, F, G, H }, { -1, A, B, C, D, E, F, G }, { -1, A, B, C, D, E, F, G, 0 } },
        { { 0, 0, A, 0, B, 0, 0, 0, 0 }, { 0, A, 0, B, 0, 0, 0, 0 }, { 0, 0, A, 0, B, 0, 0, 0, 0 } },
    };
    // clang-format on
    for (const Case& c : cases) {
        // All nine slots are overwritten, so nothing of the case before is left in the list.
        std::copy(c.Slots.begin(), c.Slots.end(), Model.Obd().ControllerDtcList.begin());
        Model.Obd().WriteBackControllerDtcList();
        EXPECT_EQ(StoredController(), c.Stored);
        EXPECT_EQ(Slots(), c.SlotsAfter);
    }
}

TEST_F(DtcLists, ReloadKeepsTheEditedAlignmentOnceConnected)
{
    StoreController({ A, B, 0, 0, 0, 0, 0, 0 });
    Model.SetConnectStage(10);
    // H sits in the ninth slot to show how far the load reaches: with slot 0 set, the eight stored
    // words fill slots 0 to 7 and H stays.
    Model.Obd().ControllerDtcList = { -2, 0, 0, 0, 0, 0, 0, 0, H };
    Model.Obd().LoadControllerDtcList();
    EXPECT_EQ(Slots(), (Words{ A, B, 0, 0, 0, 0, 0, 0, H })) << "slot 0 was set: stored from slot 0";
    // With slot 0 back at 0 the same block is loaded from slot 1, so A moves from slot 0 to slot
    // 1.
    Model.Obd().ControllerDtcList = {};
    Model.Obd().LoadControllerDtcList();
    EXPECT_EQ(Slots(), (Words{ 0, A, B, 0, 0, 0, 0, 0, 0 }));
}

TEST_F(DtcLists, TheListFollowsTheObdWay)
{
    // In mode 3 there is no list and the call returns false. In modes 1 and 2 the pointer is to
    // slot 0, while the size leaves that slot out: 8 for the controller's nine slots. Valid
    // indexes therefore run from 0 to size inclusive.
    std::int16_t* list = nullptr;
    std::int32_t size = 0;
    TObdSide::TDtcWriteBack writeBack;
    Model.Obd().SetMode(3);
    EXPECT_FALSE(Model.Obd().GetDtcList(list, size, &writeBack));
    Model.Obd().SetMode(1);
    ASSERT_TRUE(Model.Obd().GetDtcList(list, size, &writeBack));
    EXPECT_EQ(list, Model.Obd().ControllerDtcList.data());
    EXPECT_EQ(size, 8);
    // The pointer leads into the model's own list, so the edit needs no copying back. Slot 0 is 0,
    // so slot 1 is stored as the first word.
    list[1] = A;
    writeBack();
    EXPECT_EQ(StoredController()[0], A);
    Model.Obd().SetMode(2);
    // A caller that only reads the list may pass null for the write-back.
    ASSERT_TRUE(Model.Obd().GetDtcList(list, size, nullptr));
    EXPECT_EQ(list, Model.Obd().ModuleDtcList.data());
    EXPECT_EQ(size, 16);
}

TEST_F(DtcLists, ModeCodesNeedAModuleWhoseFirmwareAcceptsThem)
{
    // The identity bytes are set to the lowest values that pass: 15 in byte 52 or 28 in byte 56 is
    // refused further down. The identity is not enough by itself, as the count stays 0 until the
    // module has replied.
    Model.Obd().SetMode(2);
    Model.Obd().Module().Identity[52] = 16;
    Model.Obd().Module().Identity[54] = 20;
    Model.Obd().Module().Identity[55] = 7;
    Model.Obd().Module().Identity[56] = 29;
    EXPECT_EQ(Model.Obd().SpecialDtcCodeCount(), 0) << "no module present";

    // Any reply of the module marks it present.
    std::uint8_t notice[6] = {};
    reinterpret_cast<MorvPacketHeader1_t_*>(notice)->Initialize(4, 6, 10, 0);
    Model.ProcessObdReply(notice, sizeof notice);
    EXPECT_EQ(Model.Obd().SpecialDtcCodeCount(), 2);
    // A count of 2 makes -1 and -2 special; -3 lies past the count, and 0 and positive codes are
    // ordinary.
    for (auto [code, special] : { std::pair{ -1, true }, { -2, true }, { -3, false }, { 0, false }, { 1, false } })
        EXPECT_EQ(Model.Obd().IsSpecialDtcCode(code), special) << code;

    Model.Obd().Module().Identity[56] = 28;
    EXPECT_EQ(Model.Obd().SpecialDtcCodeCount(), 0) << "a day too old";
    // Byte 56 is put back first, so that byte 52 alone causes the next refusal.
    Model.Obd().Module().Identity[56] = 29;
    Model.Obd().Module().Identity[52] = 15;
    EXPECT_EQ(Model.Obd().SpecialDtcCodeCount(), 0) << "older hardware";
    Model.Obd().SetMode(1);
    EXPECT_EQ(Model.Obd().SpecialDtcCodeCount(), 0) << "no controller identified";
}

TEST_F(DtcLists, EcuAddressAndUserPidsAreStoredInTheBlockOfTheObdWay)
{
    // Mode 3 has no block to store in, so the edit must leave both the controller's and the
    // module's settings untouched.
    Model.Obd().SetMode(3);
    Model.Obd().SetEcuAddress(0x7E0, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.Settings[200], 0);
    EXPECT_EQ(Model.Obd().Module().Settings[200], 0);
    Model.Obd().SetMode(1);
    Model.Obd().SetEcuAddress(0x7E0, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.Obd().EcuAddress(), 0x7E0);
    EXPECT_EQ(Model.Obd().EcuAddressText(), QStringLiteral("000007E0"));
    Model.Obd().SetMode(2);
    // The four bytes lie low byte first from 208 on: 0x05 at 208, 0x0D at 211. The controller's
    // own byte 208 stays 0, since mode 2 stores in the module's block.
    Model.Obd().SetUserPid(0x0D0C0B05, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.Obd().Module().Settings[208], 0x05);
    EXPECT_EQ(Model.Obd().Module().Settings[211], 0x0D);
    EXPECT_EQ(Model.Settings[208], 0);
}

} // namespace
