#include "foundation/MyMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

// Wide enough for every product and sum of 64-bit values checked here.
__extension__ typedef unsigned __int128 UInt128;

constexpr std::size_t SizeMax = std::numeric_limits<std::size_t>::max();

// A heap block of exactly n bytes: a read or write past it is reported by
// the address sanitizer.
Bytes exact(std::size_t n, std::uint8_t value = 0)
{
    return Bytes(n, value);
}

// copyvec as its definition reads, one destination byte at a time.
std::size_t referenceCopyvec(Bytes& dest, std::size_t destWidth, const Bytes& source, std::size_t sourceWidth,
    std::size_t offset, std::uint8_t fill)
{
    std::size_t copied = 0;
    for (std::size_t p = 0; p < dest.size(); ++p) {
        const UInt128 k = static_cast<UInt128>(offset) + p;
        UInt128 from = source.size(); // "no source byte"
        if (destWidth == sourceWidth)
            from = k;
        else if (destWidth != 0 && sourceWidth != 0 && k % destWidth < std::min(destWidth, sourceWidth))
            from = k / destWidth * sourceWidth + k % destWidth;
        if (from < source.size()) {
            dest[p] = source[static_cast<std::size_t>(from)];
            ++copied;
        } else {
            dest[p] = fill;
        }
    }
    return copied;
}

} // namespace

TEST(MyMemory, MemeqComparesEveryBytePosition)
{
    // Short lengths, each byte in turn made different, at an odd start so
    // the bytes compared are unaligned.
    for (std::size_t n = 0; n <= 9; ++n) {
        Bytes a = exact(n + 1, 0x5A), b = exact(n + 1, 0x5A);
        EXPECT_TRUE(MyMemory::memeq(a.data() + 1, b.data() + 1, n));
        for (std::size_t i = 1; i <= n; ++i) {
            b[i] ^= 0x80;
            EXPECT_FALSE(MyMemory::memeq(a.data() + 1, b.data() + 1, n)) << n << " " << i;
            b[i] ^= 0x80;
        }
    }
    EXPECT_TRUE(MyMemory::memeq(nullptr, nullptr, 0));
}

TEST(MyMemory, MemfindFindsTheFirstOccurrence)
{
    struct Case {
        Bytes data, pattern;
        std::ptrdiff_t expected;
    };
    // clang-format off
    const Case cases[] = {
        {{1, 2}, {1, 2, 3}, -1},           // pattern longer than the data
        {{1, 2, 3, 4, 5}, {}, 5},          // empty pattern
        {{}, {}, 0},
        {{}, {1}, -1},
        {{1, 2, 1, 2, 3}, {1, 2, 3}, 2},   // a false start first
        {{7, 7, 7}, {7}, 0},
        {{1, 2, 3}, {2, 3}, 1},            // at the very end
        {{1, 2, 3}, {3, 4}, -1},           // would run past the end
        {{1, 2, 3}, {1, 2, 3}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Exact-size copies, so that reading past either is caught.
        const Bytes data = c.data, pattern = c.pattern;
        EXPECT_EQ(MyMemory::memfind(data.data(), data.size(), pattern.data(), pattern.size()), c.expected);
    }
}

TEST(MyMemory, EmptinessAndSums)
{
    const Bytes zeros = exact(5, 0x00), ones = exact(5, 0xFF);
    Bytes mixed = exact(5, 0x00);
    mixed[4] = 0x01;
    EXPECT_TRUE(MyMemory::ismemempty(zeros.data(), zeros.size()));
    EXPECT_FALSE(MyMemory::ismemempty(zeros.data(), zeros.size(), true));
    EXPECT_TRUE(MyMemory::ismemempty(ones.data(), ones.size(), true));
    EXPECT_FALSE(MyMemory::ismemempty(ones.data(), ones.size()));
    EXPECT_FALSE(MyMemory::ismemempty(mixed.data(), mixed.size()));
    EXPECT_TRUE(MyMemory::ismemempty(nullptr, 0));
    EXPECT_TRUE(MyMemory::ismemempty(nullptr, 0, true));

    const Bytes data = { 0x01, 0xFF, 0x80, 0x7F };
    EXPECT_EQ(MyMemory::memsum8(data.data(), data.size()), 0x01u + 0xFF + 0x80 + 0x7F);
    EXPECT_EQ(MyMemory::memsum8s(data.data(), data.size()), 1 - 1 - 128 + 127);
    EXPECT_EQ(MyMemory::memsum8(nullptr, 0), 0u);
    EXPECT_EQ(MyMemory::memsum8s(nullptr, 0), 0);
}

TEST(MyMemoryCopyvec, RelaysElementsWithFill)
{
    struct Case {
        std::size_t destSize, destWidth;
        Bytes source;
        std::size_t sourceWidth, offset;
        std::uint8_t fill;
        Bytes expected;
        std::size_t copied;
    };
    const Bytes src = { 0x11, 0x22, 0x33, 0x44 };
    // clang-format off
    const Case cases[] = {
        // 2-byte elements widened to 4.
        {10, 4, src, 2, 0, 0x00, {0x11, 0x22, 0, 0, 0x33, 0x44, 0, 0, 0, 0}, 4},
        {10, 4, src, 2, 4, 0x00, {0x33, 0x44, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
        // An offset inside an element's fill writes the rest of that fill first.
        {5, 4, src, 2, 3, 0xEE, {0xEE, 0x33, 0x44, 0xEE, 0xEE}, 2},
        // 4-byte elements narrowed to 3.
        {8, 3, {1, 2, 3, 4, 5, 6, 7, 8}, 4, 0, 0xAA, {1, 2, 3, 5, 6, 7, 0xAA, 0xAA}, 6},
        // A short last element: what there is of it, then fill.
        {6, 4, {1, 2, 3}, 2, 0, 0xAA, {1, 2, 0xAA, 0xAA, 3, 0xAA}, 3},
        // Equal widths: a plain copy from the offset, clamped.
        {3, 2, src, 2, 2, 0xAA, {0x33, 0x44, 0xAA}, 2},
        {3, 7, src, 7, 4, 0xAA, {0xAA, 0xAA, 0xAA}, 0},
        {3, 0, src, 0, 1, 0xAA, {0x22, 0x33, 0x44}, 3},
        // One width 0: all fill.
        {3, 0, src, 2, 0, 0xAA, {0xAA, 0xAA, 0xAA}, 0},
        {3, 2, src, 0, 0, 0xAA, {0xAA, 0xAA, 0xAA}, 0},
        // Offsets past the end, up to the largest.
        {3, 4, src, 2, 100, 0xAA, {0xAA, 0xAA, 0xAA}, 0},
        {3, 1, src, 2, SizeMax, 0xAA, {0xAA, 0xAA, 0xAA}, 0},
        {3, 2, src, 2, SizeMax, 0xAA, {0xAA, 0xAA, 0xAA}, 0},
        // Empty source.
        {2, 4, {}, 2, 0, 0xAA, {0xAA, 0xAA}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.destSize << "/" << c.destWidth << " from " << c.source.size() << "/"
                                        << c.sourceWidth << " at " << c.offset);
        Bytes dest = exact(c.destSize, 0x5A);
        const Bytes source = c.source;
        EXPECT_EQ(MyMemory::copyvec(dest.data(), dest.size(), c.destWidth, source.data(), source.size(), c.sourceWidth,
                      c.offset, c.fill),
            c.copied);
        EXPECT_EQ(dest, c.expected);
    }
    EXPECT_EQ(MyMemory::copyvec(nullptr, 0, 4, src.data(), src.size(), 2, 0, 0), 0u);
}

// Every small combination of sizes, widths (odd ones included) and offsets,
// in exact-size buffers, against the definition.
TEST(MyMemoryCopyvec, MatchesTheDefinitionForAllSmallArguments)
{
    const std::size_t offsets[] = { 0, 1, 2, 3, 5, 7, 11, 17, 40, SizeMax / 2, SizeMax - 1, SizeMax };
    for (std::size_t sourceSize = 0; sourceSize <= 9; ++sourceSize) {
        Bytes source = exact(sourceSize);
        for (std::size_t i = 0; i < sourceSize; ++i)
            source[i] = static_cast<std::uint8_t>(0x10 + i);
        for (std::size_t destSize = 0; destSize <= 9; ++destSize)
            for (std::size_t destWidth = 0; destWidth <= 5; ++destWidth)
                for (std::size_t sourceWidth = 0; sourceWidth <= 5; ++sourceWidth)
                    for (std::size_t offset : offsets) {
                        Bytes expected = exact(destSize, 0x5A);
                        const std::size_t expectedCopied
                            = referenceCopyvec(expected, destWidth, source, sourceWidth, offset, 0xEE);
                        Bytes dest = exact(destSize, 0x5A);
                        const std::size_t copied = MyMemory::copyvec(dest.data(), destSize, destWidth, source.data(),
                            sourceSize, sourceWidth, offset, 0xEE);
                        ASSERT_EQ(dest, expected)
                            << sourceSize << " " << destSize << " " << destWidth << " " << sourceWidth << " " << offset;
                        ASSERT_EQ(copied, expectedCopied);
                    }
    }
}

// Source and destination in one buffer, overlapping either way: the result
// is that of copying from an untouched copy of the source.
TEST(MyMemoryCopyvec, OverlappingRangesReadTheSourceAsItWas)
{
    const std::size_t widths[][2] = { { 1, 1 }, { 2, 2 }, { 4, 2 }, { 2, 4 }, { 3, 5 }, { 5, 3 } };
    for (const auto& w : widths)
        for (std::size_t destStart = 0; destStart <= 8; destStart += 2)
            for (std::size_t sourceStart = 0; sourceStart <= 8; sourceStart += 2)
                for (std::size_t offset : { 0, 1, 3 }) {
                    Bytes buffer = exact(20);
                    for (std::size_t i = 0; i < buffer.size(); ++i)
                        buffer[i] = static_cast<std::uint8_t>(i + 1);
                    const Bytes source(buffer.begin() + sourceStart, buffer.begin() + sourceStart + 10);
                    Bytes expected(12);
                    const std::size_t expectedCopied = referenceCopyvec(expected, w[0], source, w[1], offset, 0);
                    const std::size_t copied = MyMemory::copyvec(buffer.data() + destStart, 12, w[0],
                        buffer.data() + sourceStart, 10, w[1], offset, 0);
                    ASSERT_EQ(Bytes(buffer.begin() + destStart, buffer.begin() + destStart + 12), expected)
                        << w[0] << "/" << w[1] << " dest " << destStart << " source " << sourceStart;
                    ASSERT_EQ(copied, expectedCopied);
                }
}
