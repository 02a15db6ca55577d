#include "foundation/GuidLess.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

// A GUID from its 16 bytes as laid out in memory (the first three fields
// little-endian).
QUuid fromBytes(const std::array<std::uint8_t, 16>& b)
{
    return QUuid(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24, std::uint16_t(b[4] | b[5] << 8),
        std::uint16_t(b[6] | b[7] << 8), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

} // namespace

TEST(GuidLess, BytesEightToFifteenDecideBeforeZeroToSeven)
{
    const GuidLess less;
    std::array<std::uint8_t, 16> a{}, b{};
    b[0] = 1; // differ only in byte 0
    EXPECT_TRUE(less(fromBytes(a), fromBytes(b)));
    EXPECT_FALSE(less(fromBytes(b), fromBytes(a)));

    a[8] = 1; // byte 8 outweighs byte 0
    EXPECT_TRUE(less(fromBytes(b), fromBytes(a)));
    EXPECT_FALSE(less(fromBytes(a), fromBytes(b)));

    // Within a half the last byte is the most significant.
    std::array<std::uint8_t, 16> c{}, d{};
    c[7] = 1;
    d[0] = 0xFF;
    d[6] = 0xFF;
    EXPECT_TRUE(less(fromBytes(d), fromBytes(c)));
    c = {};
    d = {};
    c[15] = 1;
    d[8] = 0xFF;
    EXPECT_TRUE(less(fromBytes(d), fromBytes(c)));

    EXPECT_FALSE(less(fromBytes(a), fromBytes(a))); // equal is not less
}

TEST(GuidLess, KeysAMap)
{
    std::map<QUuid, int, GuidLess> images;
    images[QUuid("{4d36e978-e325-11ce-bfc1-08002be10318}")] = 1;
    images[QUuid("{4d36e96d-e325-11ce-bfc1-08002be10318}")] = 2;
    images[QUuid("{4d36e978-e325-11ce-bfc1-08002be10318}")] = 3;
    EXPECT_EQ(images.size(), 2u);
    EXPECT_EQ(images.at(QUuid("{4d36e978-e325-11ce-bfc1-08002be10318}")), 3);
}
