/*
 * Checks a ring of fixed-size byte records, both in the bare store and through a scope that adds a
 * view, channels and time texts. Records enter singly after a start or all at once by a load, and
 * readers count from the oldest record held, not from a slot. Appends wrap after the last whole
 * slot, while browse mode pins the view so that new data cannot shift it. Channels and item chains
 * are read from the bytes of one record, and absent data gives zero or null. Tests share no scope
 * or store.
 */
#include "ScopeFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(TScopeStore, RingOf128ByteRecordsWrapsAndKeepsTheOldestFirst)
{
    auto scope = MakeScope();
    // Exactly fills the ring: 81920 records of 128 bytes are 10,485,760 bytes, so the write index
    // is back at 0 and the next append replaces the oldest record.
    FeedCounting(*scope, 81920);
    EXPECT_EQ(scope->RecordCount(), 81920u);
    EXPECT_EQ(scope->WriteIndex(), 0u);
    const TRecord newest = MakeRecord({ { 0, 0xAB } });
    scope->AddRecord(newest.data());
    EXPECT_EQ(scope->RecordCount(), 81920u);
    EXPECT_EQ(scope->WriteIndex(), 1u);
    // EndIndex is one past the last record in view and Position is the last one itself, so a full
    // ring gives 81920 and 81919.
    EXPECT_EQ(scope->EndIndex(), 81920);
    EXPECT_EQ(scope->Position(), 81919);
    // Record 0 was written over: the view starts at the former record 1.
    EXPECT_EQ(scope->GetRecordTag(0, 0), 1);
    EXPECT_EQ(scope->GetRecordTag(81919, 0), 0xAB);
    // The copy is put in time order although the newest record lies in slot 0 of the ring: it
    // starts with former record 1 and its last 128 bytes are the record just added.
    const QByteArray bytes = scope->RecordedBytes();
    ASSERT_EQ(bytes.size(), 81920 * 128);
    EXPECT_EQ(std::uint8_t(bytes[0]), 1);
    EXPECT_EQ(std::uint8_t(bytes[bytes.size() - 128]), 0xAB);
    // The duration is that of the records held.
    EXPECT_EQ(scope->GetDuration(), 81920 * 100 - 1);
}

TEST(TScopeStore, RecordSizeThatDoesNotDivideTheCapacity)
{
    auto scope = MakeScope();
    scope->StartLive(100, 100);
    std::vector<std::uint8_t> record(100, 7);
    // The capacity holds 104,857 whole records of 100 bytes and 60 bytes over. No record is split
    // across the end, so append 104,858 goes to slot 0 and leaves the write index at 1.
    for (int i = 0; i < 104858; ++i)
        scope->AddRecord(record.data());
    EXPECT_EQ(scope->RecordCount(), 104857u);
    EXPECT_EQ(scope->WriteIndex(), 1u);
    // Counts whole records only, 104,857 * 100, so the unused tail of the buffer is not part of
    // the data.
    EXPECT_EQ(scope->DataSize(), 10485700u);
}

TEST(TScopeStore, RunsOfRecordsEndWhereTheRingWrapsOrTheRecordsEnd)
{
    // 104,857 slots of 100 bytes; one record more than fit writes over the
    // first slot, so the view's record I lies in slot (I + 1) % 104857.
    TScopeStore store;
    store.Start(100);
    std::vector<std::uint8_t> record(100);
    for (int number = 0; number < 104858; ++number) {
        record[0] = static_cast<std::uint8_t>(number % 251);
        store.Add(record.data());
    }
    struct RunCase {
        std::int64_t Index, Count, Records;
    };
    // Index 104850 lies in slot 104851, so only the six slots up to 104856 follow without a break.
    // Index 104856 is the newest record, in slot 0, and ends the run after one. An index past the
    // end or below zero, or a count of zero, gives an empty span.
    for (const RunCase& run : { RunCase{ 0, 3, 3 }, RunCase{ 104850, 10, 6 }, RunCase{ 104856, 10, 1 },
             RunCase{ 104857, 1, 0 }, RunCase{ -1, 3, 0 }, RunCase{ 5, 0, 0 } }) {
        SCOPED_TRACE(run.Index);
        const std::span<const std::uint8_t> bytes = store.Run(run.Index, run.Count);
        // Must stop the test on a mismatch, because the loop below indexes the span by the
        // expected number of records.
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(run.Records) * 100);
        for (std::int64_t i = 0; i < run.Records; ++i)
            EXPECT_EQ(bytes[static_cast<std::size_t>(i) * 100], (run.Index + 1 + i) % 251);
    }
}

TEST(TScopeStore, LoadShowsTheRecordingInBrowseMode)
{
    auto scope = MakeScope();
    std::vector<std::uint8_t> data(1000, 3);
    // 1000 bytes make seven whole records of 128 and 104 bytes over. The remainder is not counted
    // as a record, yet DataSize still reports all 1000 bytes.
    scope->LoadRecords(data.data(), 1000, 100, 128);
    EXPECT_EQ(scope->RecordCount(), 7u);
    EXPECT_EQ(scope->DataSize(), 1000u);
    EXPECT_EQ(scope->Position(), 6);
    EXPECT_EQ(scope->Zoom(), 2);
    EXPECT_TRUE(scope->Browsing());
    EXPECT_FALSE(scope->Live());
    // Going back to the live view drops any scroll and stays on the last record, 6.
    scope->SetBrowseMode(false);
    EXPECT_EQ(scope->ScrollOffset(), 0);
    EXPECT_EQ(scope->Position(), 6);
}

TEST(TScopeStore, BadLoadsStartsAndAppendsChangeNothing)
{
    auto scope = MakeScope();
    const TRecord record{};
    scope->AddRecord(record.data()); // before any start
    EXPECT_EQ(scope->RecordCount(), 0u);
    std::vector<std::uint8_t> data(256, 1);
    // The one good load, of two records. The calls after it must leave its count, record size and
    // mode as they are.
    scope->LoadRecords(data.data(), 256, 100, 128);
    // The buffer holds just 256 bytes, so the size has to be refused before anything is copied
    // from it.
    scope->LoadRecords(data.data(), TScopeStore::Capacity + 1, 100, 128);
    scope->LoadRecords(data.data(), 256, 100, 0);
    scope->StartLive(0, 100);
    scope->StartLive(TScopeStore::Capacity + 1, 100);
    EXPECT_EQ(scope->RecordCount(), 2u);
    EXPECT_EQ(scope->RecordSize(), 128u);
    EXPECT_FALSE(scope->Live());
}

TEST(TScopeStore, AppendingWhileBrowsingKeepsTheView)
{
    auto scope = MakeScope();
    FeedCounting(*scope, 10);
    // Pins the end of the view at 10. The append below raises RecordCount to 11, but EndIndex and
    // Position move only when browsing ends.
    scope->SetBrowseMode(true);
    const TRecord record = MakeRecord({ { 0, 99 } });
    scope->AddRecord(record.data());
    EXPECT_EQ(scope->RecordCount(), 11u);
    EXPECT_EQ(scope->EndIndex(), 10);
    EXPECT_EQ(scope->Position(), 9);
    scope->SetBrowseMode(false);
    EXPECT_EQ(scope->EndIndex(), 11);
    EXPECT_EQ(scope->Position(), 10);
}

TEST(TScopeStore, BrowsingAFullRingFreezesThePicture)
{
    auto scope = MakeScope();
    FeedCounting(*scope, 81920);
    // The ring is full here, so each append destroys a record that the paused view still covers.
    // Indices must keep meaning the same records instead of sliding along with the oldest one.
    scope->SetBrowseMode(true);
    const std::uint8_t oldest = scope->GetRecordTag(0, 0);
    const std::uint8_t fifth = scope->GetRecordTag(5, 0);
    for (int i = 0; i < 3; ++i) {
        const TRecord record = MakeRecord({ { 0, 0xEE } });
        scope->AddRecord(record.data());
    }
    // The three oldest were written over and read as absent; the rest stay put.
    EXPECT_EQ(oldest, 0);
    EXPECT_EQ(scope->GetRecordTag(0, 0), 0);
    EXPECT_EQ(scope->FindRecordItem(2, 0, 0, 1), nullptr);
    EXPECT_EQ(scope->GetRecordTag(5, 0), fifth);
    // The last index still shows the record that was newest when browsing began, tag 81919 % 256 =
    // 255, and not one of the 0xEE records.
    EXPECT_EQ(scope->GetRecordTag(81919, 0), std::uint8_t(81919));
}

TEST(TScopeStore, ARefusedLoadLeavesAPausedViewFrozen)
{
    auto scope = MakeScope();
    FeedCounting(*scope, 81920);
    scope->SetBrowseMode(true);
    std::vector<std::uint8_t> data(256, 1);
    // A refused load must also leave the pinned view alone. If it were released, the append below
    // would move every index by one and index 5 would read tag 6.
    scope->LoadRecords(data.data(), TScopeStore::Capacity + 1, 100, 128);
    scope->LoadRecords(data.data(), 256, 100, 0);
    const TRecord record = MakeRecord({ { 0, 0xEE } });
    scope->AddRecord(record.data());
    EXPECT_TRUE(scope->Browsing());
    EXPECT_EQ(scope->GetRecordTag(5, 0), 5) << "the paused trace stays where it was";
    EXPECT_EQ(scope->GetRecordTag(0, 0), 0) << "the record written over reads as absent";
}

TEST(TScopeStore, AppendAfterAFullSizeLoadWrapsFirst)
{
    auto scope = MakeScope();
    std::vector<std::uint8_t> data(TScopeStore::Capacity, 5);
    // Fills the last slot, so the next append has to go back to slot 0 before it writes, or it
    // would run past the buffer.
    scope->LoadRecords(data.data(), TScopeStore::Capacity, 100, 128);
    ASSERT_EQ(scope->RecordCount(), 81920u);
    scope->SetBrowseMode(false);
    const TRecord record = MakeRecord({ { 0, 9 } });
    scope->AddRecord(record.data());
    EXPECT_EQ(scope->WriteIndex(), 1u);
    EXPECT_EQ(scope->GetRecordTag(81919, 0), 9);
}

TEST(TScopeStore, ClearAndLiveStartResetMarks)
{
    auto scope = MakeScope();
    std::vector<std::uint8_t> data(128 * 50, 1);
    scope->LoadRecords(data.data(), std::uint32_t(data.size()), 100, 128);
    scope->AddTimeSpan(1, 5, 0.5);
    ASSERT_EQ(scope->Spans().size(), 1u);
    // Clearing removes the spans with the records. An empty scope has position -1 and duration 0,
    // not the -1 that count * period - 1 would give.
    scope->ClearRecords();
    EXPECT_TRUE(scope->Spans().empty());
    EXPECT_EQ(scope->Position(), -1);
    EXPECT_EQ(scope->Crosshair(), QPoint(-1, -1));
    EXPECT_EQ(scope->GetDuration(), 0);
}

TEST(TScopeStore, IndicesOutsideTheRecordsReadNothing)
{
    auto scope = MakeScope();
    FeedCounting(*scope, 4);
    wykres* channel = ByteChannel(*scope, 1, 20);
    // Takes the nearest index on either side of the four records, -1 and 4, and one farther out on
    // each side.
    for (int index : { -1, -5, 4, 100 }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(scope->GetRawValue(channel, index), 0);
        EXPECT_EQ(scope->FindRecordItem(index, 0, 0, 1), nullptr);
        EXPECT_EQ(scope->GetRecordTag(index, 0), 0);
    }
    EXPECT_EQ(scope->GetRecordTag(1, 2), 3);
    EXPECT_EQ(scope->GetRecordTag(1, -2), 0);
    EXPECT_EQ(scope->XToRecord(-1000), 0) << "left of the recording lies its first record";
    // Unlike the reading calls, which give nothing outside the records, XToRecord clamps: far
    // right gives the last record, 3.
    EXPECT_EQ(scope->XToRecord(100000), 3);
}

TEST(TScopeChannels, ValueTypes)
{
    struct TCase {
        int ValueType;
        std::uint8_t Low, High;
        double Raw;
    };
    // Type 0 is a word with the low byte first, 0x34 and 0x12 giving 0x1234. Type -1 subtracts 128
    // from a byte, so 1 gives -127 and 255 gives 127, but a byte of 0 stays 0. Types 1 and 7
    // return the byte unchanged.
    const TCase cases[] = {
        { 0, 0x34, 0x12, 0x1234 },
        { -1, 0, 0, 0 },
        { -1, 1, 0, -127 },
        { -1, 128, 0, 0 },
        { -1, 255, 0, 127 },
        { -2, 0xFF, 0, 0x83 },
        { -3, 0xFF, 0, 0x60 },
        { 1, 200, 0, 200 },
        { 7, 255, 0, 255 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ValueType);
        // A new scope for each case keeps the record at index 0 and gives AddChannel no earlier
        // channel 1 to return.
        auto scope = MakeScope();
        scope->StartLive(128, 100);
        const TRecord record = MakeRecord({ { 30, c.Low }, { 31, c.High } });
        scope->AddRecord(record.data());
        wykres* channel = scope->AddChannel(1);
        channel->Offset = 30;
        channel->ValueType = c.ValueType;
        EXPECT_EQ(scope->GetRawValue(channel, 0), c.Raw);
    }
}

TEST(TScopeChannels, SummingAddsChannelThreeToFourOnlyForWords)
{
    auto scope = MakeScope();
    scope->StartLive(128, 100);
    const TRecord record = MakeRecord({ { 10, 0xFF }, { 11, 0xFF }, { 20, 2 } });
    scope->AddRecord(record.data());
    wykres* four = scope->AddChannel(4);
    four->Offset = 20;
    scope->SetSumChannels(true);
    EXPECT_EQ(scope->GetRawValue(four, 0), 2); // channel 3 absent when switched
    wykres* three = scope->AddChannel(3);
    three->Offset = 10;
    // Switched on again now that channel 3 exists. Its word is 65535, so channel 4 reads 65535 + 2
    // = 65537, a sum that is not cut to 16 bits.
    scope->SetSumChannels(true);
    EXPECT_EQ(scope->GetRawValue(four, 0), 65537);
    four->ValueType = 1;
    EXPECT_EQ(scope->GetRawValue(four, 0), 2);
    four->ValueType = 0;
    scope->SetSumChannels(false);
    EXPECT_EQ(scope->GetRawValue(four, 0), 2);
}

TEST(TScopeChannels, ConversionsAndDisplays)
{
    auto scope = MakeScope();
    wykres* channel = scope->AddChannel(9);
    EXPECT_EQ(channel->Id, 9);
    // Adding an id that is already there returns the same channel and makes no second one.
    EXPECT_EQ(scope->AddChannel(9), channel);
    EXPECT_EQ(scope->FindChannel(8), nullptr);
    channel->Factor = 1;
    channel->UnitId = 26;
    // With factor 1, unit 26 takes 100 to 100 * 1.8 + 32 = 212, and ValueToRaw must undo both the
    // scale and the shift.
    EXPECT_DOUBLE_EQ(TScope::RawToValue(channel, 100), 212);
    EXPECT_DOUBLE_EQ(TScope::ValueToRaw(channel, 212), 100);
    // A channel without a factor has no raw value for any value.
    channel->Factor = 0;
    EXPECT_EQ(TScope::ValueToRaw(channel, 5), 0);
    TScopeChannelDisplay display;
    // An unknown channel reports false, yet the display then holds a gain of 1 and white, so a
    // caller can still draw with it.
    EXPECT_FALSE(scope->GetChannelDisplay(display, 77));
    EXPECT_EQ(display.Gain, 1.0);
    EXPECT_EQ(display.Color, 0xFFFFFFu);
}

TEST(TScopeChannels, OffsetOutsideTheRecordGivesNoValue)
{
    auto scope = MakeScope();
    FeedCounting(*scope, 3);
    // The offset is 300 - 518 = -218, before the start of the record.
    wykres* channel = ByteChannel(*scope, 300, 300 - 518);
    EXPECT_FALSE(scope->HasValue(channel));
    EXPECT_EQ(scope->GetRawValue(channel, 1), 0);
    // Byte 127 is the last of a 128-byte record: a word here would need byte 128 too, while a
    // single byte still fits.
    channel->Offset = 127;
    channel->ValueType = 0; // a word would reach past the end
    EXPECT_FALSE(scope->HasValue(channel));
    channel->ValueType = 1;
    EXPECT_TRUE(scope->HasValue(channel));
}

TEST(TScopeItems, ItemChainStaysInsideTheRecord)
{
    auto scope = MakeScope();
    scope->StartLive(16, 100);
    // Items from byte 7: [2: 0x11 0x22] [1: 0x33] [200: 0x44 ...past the end]
    const std::uint8_t record[16] = { 0, 0, 0, 0, 0, 0, 0, 2, 0x11, 0x22, 1, 0x33, 200, 0x44, 0x55, 0x66 };
    scope->AddRecord(record);
    struct TCase {
        int N, Offset, Size;
        int At; // -1 for none
    };
    // Each item is a length byte followed by its data. Item 1 has its length at byte 10 and its
    // data at 11, and item 2 claims 200 bytes from 13 but only 13 to 15 exist. Item 3 would begin
    // beyond the record, so there is none.
    const TCase cases[] = {
        { 0, 0, 2, 8 },
        { 0, 1, 1, 9 },
        { 0, 1, 2, -1 },
        { 1, 0, 1, 11 },
        { 1, 0, 2, -1 }, // two bytes of an item of one
        { 2, 0, 3, 13 }, // only the bytes inside the record
        { 2, 0, 4, -1 },
        { 3, 0, 1, -1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.N << "/" << c.Offset << "/" << c.Size);
        // The result is compared as a byte position in the record: a request of size 0 for item 0
        // gives its data start, byte 8, hence the + 8.
        const std::uint8_t* item = scope->FindRecordItem(0, c.N, c.Offset, c.Size);
        if (c.At < 0)
            EXPECT_EQ(item, nullptr);
        else
            EXPECT_EQ(item - scope->FindRecordItem(0, 0, 0, 0) + 8, c.At);
    }
    EXPECT_EQ(scope->GetFirstItemWord(0), 0x2211);
}

TEST(TScopeTime, TimeTexts)
{
    auto scope = MakeScope();
    scope->SetTimeUnit(QStringLiteral("s"));
    struct TCase {
        unsigned Precision;
        double Seconds, Reference;
        const char* Text;
    };
    // The first character is the sign or a blank, and leading minutes or seconds are padded to two
    // places. 3725.5 seconds split into 1 h, 2 min and 5.5 s. A reference of 125 seconds brings in
    // the minutes even for 5.5, so that texts on one scale look alike.
    const TCase cases[] = {
        { 1, 5.5, 0, "  5.5 s" },
        { 1, -5.5, 0, "- 5.5 s" },
        { 1, 75.4, 0, "  1:15.4 s" },
        { 1, 3725.5, 0, " 1:02:05.5 s" },
        { 1, 5.5, 125, "  0:05.5 s" },
        { 0, 10, 0, " 10 s" },
        { 1, 0.04, 0, "  0.0 s" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(scope->FormatTime(c.Precision, c.Seconds, c.Reference), QString::fromUtf8(c.Text));
    // Without a unit the blank that separates it from the number remains.
    scope->SetTimeUnit({});
    EXPECT_EQ(scope->TimeText(5.5), QStringLiteral("  5.5 "));
}

} // namespace
