/*
 * Checks a change history stored as sixteen 32-byte records in one byte area. The fixture starts
 * each test with a zeroed area, puts records into it directly or through AddRecord, and copies the
 * slot writes that AddRecord returns back into the area, so later reads and calls see them. The
 * tests follow a record from its bytes and check byte, through the choice of slot while there is
 * room and once the area is full, to the sorted list BuildList makes of it.
 */
#include "controller/history/ChangeHistory.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using TArea = std::array<std::uint8_t, ChangeHistory::AreaSize>;

TZapisZmiany::TPcId Pc(std::uint8_t n)
{
    TZapisZmiany::TPcId id{};
    id.fill(n);
    return id;
}

const QDate Today(2024, 5, 17);

class History : public ::testing::Test {
protected:
    // Places a record without going through AddRecord, so a test can set up dates and slot orders
    // that AddRecord would not produce itself.
    void Put(unsigned slot, const QDate& day, std::uint8_t bits, std::uint8_t pc)
    {
        const TZapisZmiany record = TZapisZmiany::Make(day, bits, Pc(pc));
        std::copy(record.Bytes.begin(), record.Bytes.end(), Area.begin() + slot * TZapisZmiany::Size);
    }
    TZapisZmiany At(unsigned slot) const { return TZapisZmiany::From(Area.data() + slot * TZapisZmiany::Size); }
    // Records a change as the model does: every write goes into the area.
    std::vector<ChangeHistory::TSlotWrite> Add(int kind, std::uint8_t pc = 1)
    {
        // The callback supplies the fingerprint 0x5C. The tests expect it only in a new record in
        // slot 0, while a new one in slot 1 keeps 0.
        auto writes = ChangeHistory::AddRecord(Area.data(), kind, Today, Pc(pc), [] { return std::uint8_t{ 0x5C }; });
        for (const auto& w : writes)
            std::copy(w.Record.Bytes.begin(), w.Record.Bytes.end(), Area.begin() + w.Slot * TZapisZmiany::Size);
        return writes;
    }
    // Sixteen valid records of distinct days and PCs (day i + 1 of 2023-01).
    void FillDistinct()
    {
        // Dates fall as slots rise: slot 0 gets 16 January and slot 15 gets 1 January, so the
        // oldest record is the last one.
        for (unsigned slot = 0; slot < 16; ++slot)
            Put(slot, QDate(2023, 1, 16 - slot), static_cast<std::uint8_t>(1u << (slot % 8)),
                static_cast<std::uint8_t>(10 + slot));
    }

    TArea Area{};
};

TEST_F(History, RecordLayoutAndCheckByte)
{
    const TZapisZmiany record = TZapisZmiany::Make(Today, 0x42, Pc(7));
    // The year is stored low byte first: 2024 is 0x07E8.
    EXPECT_EQ(record.Bytes[0], 0xE8);
    EXPECT_EQ(record.Bytes[1], 0x07);
    EXPECT_EQ(record.Bytes[2], 5);
    EXPECT_EQ(record.Bytes[3], 17);
    EXPECT_EQ(record.Bytes[4], 0x42);
    EXPECT_EQ(record.Bytes[8], 7);
    EXPECT_EQ(record.Bytes[23], 7);
    EXPECT_EQ(record.Bytes[24], 0);
    unsigned sum = 0;
    for (std::uint8_t b : record.Bytes)
        sum += b;
    // The check byte brings the sum of all 32 bytes to a multiple of 256.
    EXPECT_EQ(sum % 256, 0u);
    EXPECT_TRUE(record.IsValid());

    struct TDamage {
        unsigned At;
        std::uint8_t Value;
    };
    // Day 0, month 13 and one changed byte of the PC id. The check byte is not renewed, so each of
    // the three also upsets the sum.
    for (const TDamage d : { TDamage{ 3, 0 }, TDamage{ 2, 13 }, TDamage{ 20, 9 } }) {
        TZapisZmiany damaged = record;
        damaged.Bytes[d.At] = d.Value;
        EXPECT_FALSE(damaged.IsValid()) << "byte " << d.At;
    }
}

TEST_F(History, ChangesOfOneDayAndPcShareARecord)
{
    ASSERT_EQ(Add(1).size(), 1u);
    EXPECT_EQ(At(0).KindBits(), 0x02);
    EXPECT_EQ(At(0).Fingerprint(), 0x5C) << "a new record in slot 0 carries the fingerprint";
    EXPECT_TRUE(Add(1).empty()) << "the same kind again writes nothing";

    const auto merge = Add(6);
    ASSERT_EQ(merge.size(), 1u);
    EXPECT_EQ(merge[0].Slot, 0u);
    // Kind n is bit n: 0x02 for kind 1 joined with 0x40 for kind 6.
    EXPECT_EQ(At(0).KindBits(), 0x42);
    EXPECT_TRUE(At(0).IsValid());

    const auto other = Add(1, 2);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].Slot, 1u) << "another PC takes a new slot";
    EXPECT_EQ(At(1).Fingerprint(), 0);
}

TEST_F(History, SameDayRecordIsPreferredToAnEarlierFreeSlot)
{
    // Slot 0 belongs to another PC and slot 1 is free, so the search must go on past the free slot
    // to find today's record in slot 2.
    Put(0, QDate(2024, 1, 1), 0, 9);
    Put(2, Today, 0x02, 1);
    const auto writes = Add(3);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].Slot, 2u);
    EXPECT_EQ(At(2).KindBits(), 0x0A);
}

TEST_F(History, EnsureNotEmptyWritesOnlyIntoAnEmptyArea)
{
    const auto first = Add(ChangeHistory::EnsureNotEmpty);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(At(0).KindBits(), 0);
    EXPECT_EQ(At(0).Fingerprint(), 0x5C);
    EXPECT_TRUE(Add(ChangeHistory::EnsureNotEmpty).empty());

    const auto list = ChangeHistory::BuildList(Area.data());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().Kind, TRekordZmiana::FirstConnection);
}

TEST_F(History, FullAreaMergesDuplicatesFirst)
{
    FillDistinct();
    Put(3, QDate(2023, 2, 1), 0x01, 40);
    Put(9, QDate(2023, 2, 1), 0x10, 40);
    const auto writes = Add(1);
    ASSERT_EQ(writes.size(), 2u);
    // The merged record is written before the other slot is reused, so slot 9 already holds 0x01 |
    // 0x10 when slot 3 is overwritten.
    EXPECT_EQ(writes[0].Slot, 9u);
    EXPECT_EQ(At(9).KindBits(), 0x11);
    EXPECT_EQ(writes[1].Slot, 3u);
    EXPECT_TRUE(At(3).SameDay(TZapisZmiany::Make(Today, 0, Pc(1))));
    EXPECT_EQ(At(3).KindBits(), 0x02);
}

TEST_F(History, FullAreaMergesTheOldestTwoBesideSlotZero)
{
    FillDistinct();
    // Slot 0 is the oldest of all but is never freed; of slots 1-15, slot 15
    // (2023-01-01) is the oldest and slot 14 the second oldest.
    Put(0, QDate(2020, 1, 1), 0x80, 99);
    const auto writes = Add(5);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].Slot, 14u);
    // Bits 6 and 7 together, 0xC0; the merged record keeps the later of the two days, 2 January.
    EXPECT_EQ(At(14).KindBits(), (1u << 14 % 8) | (1u << 15 % 8));
    EXPECT_EQ(At(14).Day(), 2u);
    EXPECT_EQ(writes[1].Slot, 15u);
    EXPECT_EQ(At(15).KindBits(), 1u << 5);
    EXPECT_EQ(At(0).KindBits(), 0x80);
}

TEST_F(History, FullAreaPrefersAnOlderPairOfOnePc)
{
    FillDistinct();
    // Slots 4 and 6 share a PC; its oldest record is older than slot 1's date.
    Put(4, QDate(2023, 1, 3), 0x01, 50);
    Put(6, QDate(2023, 1, 5), 0x04, 50);
    const auto writes = Add(2);
    ASSERT_EQ(writes.size(), 2u);
    // Slots 14 and 15 hold older dates, but they belong to different PCs, so the pair of one PC
    // goes first.
    EXPECT_EQ(writes[0].Slot, 6u);
    EXPECT_EQ(At(6).KindBits(), 0x05);
    EXPECT_EQ(writes[1].Slot, 4u);
}

TEST_F(History, ListIsSortedAndLedByTheFirstConnection)
{
    Put(0, QDate(2024, 3, 2), 0x0A, 1); // kinds 1 and 3
    Put(1, QDate(2024, 3, 1), 0x40, 2); // kind 6, the earliest
    Put(2, QDate(2024, 3, 2), 0x00, 3); // no kind
    Put(3, QDate(2023, 2, 28), 0, 4);
    // With the sum put right again, only the impossible date can keep this record out. If it were
    // let in, its year 2023 would put it at the head of the list.
    Area[3 * 32 + 3] = 31; // 31 February with a correct check byte
    TZapisZmiany february = At(3);
    february.SetCheckByte();
    std::copy(february.Bytes.begin(), february.Bytes.end(), Area.begin() + 3 * 32);
    Put(4, QDate(2024, 1, 1), 0x02, 5);
    Area[4 * 32 + 31] ^= 1; // wrong check byte

    const auto list = ChangeHistory::BuildList(Area.data());
    std::vector<int> kinds;
    for (const TRekordZmiana& entry : list)
        kinds.push_back(entry.Kind);
    // The list opens with -2, which carries the PC and date of the earliest valid record. Slots 0
    // and 2 share a day, so their entries follow by kind, not by slot: -1 for the record without
    // kinds, then 1 and 3.
    EXPECT_EQ(kinds, (std::vector<int>{ -2, 6, -1, 1, 3 }));
    EXPECT_EQ(list.front().PcId, Pc(2));
    EXPECT_DOUBLE_EQ(list.front().Date, TRekordZmiana::DateOf(QDate(2024, 3, 1)));
    // Dates count days from 30 December 1899, as TDateTime does.
    EXPECT_DOUBLE_EQ(TRekordZmiana::DateOf(QDate(1900, 1, 1)), 2.0);
}

} // namespace
