/*
 * Checks how the settings block of an archive is laid out, in both directions: sections marked
 * with their own numbers are joined by a layout's size row and looked up at fixed offsets, then
 * the block is split again, whole and cut short, for several layouts. The size rows come from a
 * real controller model through Row, so a change in the model's table shows here as a moved
 * offset. The remaining tests pin the password, the 100-byte header and the in-place conversion of
 * the refuelling log, and need no model.
 */
#include "controller/archive/ArchiveFormat.h"

#include "controller/TSterownik.h"
#include "controller/archive/ArchivePassword.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ArchiveFormat;

namespace {

// The section sizes per layout, as the model holds them.
const TSectionSizes& Row(int Version)
{
    // Static because the returned reference points into this model; a plain local would leave the
    // caller with a dangling row. Version is used as the index as it stands, and the tests pass 0
    // to 6.
    static const TSterownik model{ TControllerEventHandler() };
    return model.Archives().ArchiveLayout[static_cast<size_t>(Version)];
}

// Section n filled with the byte n, so that misplaced sections show.
TSections Marked()
{
    // Sections count from 1, so index 0 stays unfilled. With 2000 bytes each is longer than the
    // 1024 of a large section, so joining has to cut it to the size in the row.
    TSections sections;
    for (int n = 1; n <= SectionCount; ++n)
        sections[n] = QByteArray(2000, char(n));
    return sections;
}

} // namespace

TEST(ArchiveFormat, PasswordIsTheFixedThirtyTwoPrintableCharacters)
{
    // Pinned: every archive ever written depends on it, and on the scrambler under it.
    EXPECT_EQ(ArchivePassword(), QStringLiteral("Rv8tK2wQm5ZcN9pL3xHd7BfJ4gYs6TaE"));
}

TEST(ArchiveFormat, HeaderCarriesTheLayoutInByte3)
{
    QByteArray header = Header(6);
    ASSERT_EQ(header.size(), 100);
    EXPECT_EQ(header.left(4), QByteArray("\x02\x24\x01\x06", 4));
    EXPECT_EQ(header.mid(4), QByteArray(96, '\0'));
}

TEST(ArchiveFormat, SectionsOfLayout6LieAtTheirOffsetsWithBTableBeforeA)
{
    // Index 0 is a filler, as layout 0 has an order of its own and is tested apart. Layout 2 adds
    // 6144 bytes, layout 3 another 1024 for the second RPM-correction bank, and layout 6 the last
    // 512 for the refuelling log.
    const int setSizes[7] = { 0, 6272, 12416, 13440, 13440, 13440, 13952 };
    for (int v = 1; v <= 6; ++v)
        EXPECT_EQ(JoinSections(Marked(), Row(v)).size(), setSizes[v]) << "layout " << v;
    const QByteArray set = JoinSections(Marked(), Row(6));
    // Guards the indexing below, which goes up to byte 13951. Both pressure tables take 1024
    // bytes, so swapping them would keep this length and show in the marker bytes alone.
    ASSERT_EQ(set.size(), 13952);
    // clang-format off
    const struct { int offset, section; } places[] = {
        { 0, 1 }, { 512, 2 }, { 1536, 3 }, { 1792, 4 }, { 3840, 6 }, { 4736, 9 }, { 5760, 10 },
        { 6272, secPressureA }, { 7296, secPressureB }, { 8320, 13 }, { 12416, 17 }, { 13440, 18 }, { 13951, 18 },
    };
    // clang-format on
    for (auto p : places)
        EXPECT_EQ(set[p.offset], char(p.section)) << "offset " << p.offset;
    // Sized by entry 13 first, then entry 12.
    EXPECT_EQ(SizeEntry(secPressureA), 13);
    EXPECT_EQ(SizeEntry(secPressureB), 12);

    TSections back;
    ASSERT_TRUE(SplitSections(set, 6, Row(6), back));
    for (int n = 1; n <= SectionCount; ++n)
        EXPECT_EQ(back[n], Marked()[n].left(back[n].size())) << "section " << n;
}

TEST(ArchiveFormat, SplittingTakesWhatEachLayoutHoldsAndZerosTheRest)
{
    const QByteArray set6 = JoinSections(Marked(), Row(6));
    TSections s;

    // Layout 0: its own seven sections.
    QByteArray old;
    // Layout 0 stores section 7 ahead of 4, so its block is built by hand: 512 + 256 + 256 + 3 *
    // 1024 + 512 = 4608 bytes.
    for (auto [section, size] :
        { std::pair{ 1, 512 }, { 3, 256 }, { 7, 256 }, { 4, 1024 }, { 5, 1024 }, { 9, 1024 }, { 10, 512 } })
        old += QByteArray(size, char(section));
    ASSERT_EQ(old.size(), 4608);
    ASSERT_TRUE(SplitSections(old, 0, Row(0), s));
    EXPECT_EQ(s[secVehicleInfo], QByteArray(256, 7));
    EXPECT_EQ(s[secMultiplier], QByteArray(512, 10));
    // Sections that layout 0 does not hold come back zeroed at their full size, not empty.
    EXPECT_EQ(s[secErrorReply], QByteArray(128, 0));
    EXPECT_EQ(s[secPressureA], QByteArray(1024, 0));
    EXPECT_FALSE(SplitSections(old.chopped(1), 0, Row(0), s));

    // Layout 2 ending after section 10 is whole; the optional sections stay zero.
    ASSERT_TRUE(SplitSections(set6.left(6272), 2, Row(2), s));
    EXPECT_EQ(s[secMultiplier], QByteArray(512, 10));
    EXPECT_EQ(s[secObdPetrolMap], QByteArray(1024, 0));
    // One byte less cuts into section 10, which this layout cannot do without.
    EXPECT_FALSE(SplitSections(set6.left(6271), 2, Row(2), s));

    // From layout 3 on the second RPM-correction bank must be there; layout 6 needs the refuelling log.
    EXPECT_TRUE(SplitSections(set6.left(13440), 3, Row(3), s));
    EXPECT_FALSE(SplitSections(set6.left(13439), 3, Row(3), s));
    EXPECT_FALSE(SplitSections(set6.left(13940), 6, Row(6), s));
    // The block itself is complete for row 6, so the refusal has to come from the version number
    // 7.
    EXPECT_FALSE(SplitSections(set6, 7, Row(6), s));
}

TEST(ArchiveFormat, RefuelLogIsBroughtToByteForm)
{
    auto words = [](auto value) {
        std::array<std::uint8_t, 512> log{};
        for (int i = 0; i < 128; ++i) {
            const std::uint32_t v = value(i);
            std::memcpy(log.data() + 4 * i, &v, 4); // little-endian machine
        }
        return log;
    };

    // Words 0 to 126 and a final 200 shrink to one byte each; the last value then fills bytes 128
    // to 511. No other word is 200, which tells this fill from zeros or a repeated log.
    auto wide = words([](int i) { return std::uint32_t(i == 127 ? 200 : i); });
    TRefuelLogForm form = NormaliseRefuelLog(wide.data());
    EXPECT_EQ(form.State, 0);
    EXPECT_TRUE(form.WideForm);
    for (int i = 0; i < 127; ++i)
        ASSERT_EQ(wide[i], i);
    for (int i = 127; i < 512; ++i)
        ASSERT_EQ(wide[i], 200) << i;

    // Read as words these bytes give 0xFFFFFFFF, more than a byte can hold, so the log is not in
    // wide form, yet its state is -1 as for words of 255.
    std::array<std::uint8_t, 512> ff;
    ff.fill(0xFF);
    struct TCase {
        const char* Name;
        std::array<std::uint8_t, 512> Log;
        std::int32_t State;
        bool WideForm;
        // clang-format off
    } const cases[] = {
        { "all-zero words", words([](int) { return 0u; }), 1, true },
        { "all-255 words", words([](int) { return 255u; }), -1, true },
        { "all-0xFF bytes", ff, -1, false },
    };
    // clang-format on
    for (TCase c : cases) {
        // The conversion rewrites the log in place, which is why the loop takes a copy of each
        // case.
        form = NormaliseRefuelLog(c.Log.data());
        EXPECT_EQ(form.State, c.State) << c.Name;
        EXPECT_EQ(form.WideForm, c.WideForm) << c.Name;
    }

    std::array<std::uint8_t, 512> bytes;
    // The first word consists of the bytes 1, 8, 15 and 22. Its upper bytes are set, so it cannot
    // be a byte value widened to 32 bits, and the log must be left as it is.
    for (int i = 0; i < 512; ++i)
        bytes[i] = std::uint8_t(i * 7 + 1);
    const auto before = bytes;
    form = NormaliseRefuelLog(bytes.data());
    EXPECT_EQ(form.State, 0);
    EXPECT_FALSE(form.WideForm);
    EXPECT_EQ(bytes, before);
}
