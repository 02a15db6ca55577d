/*
 * Checks two look-ups in byte tables, a bit map of supported PIDs and a list of error values, with
 * the answers they give for indexes outside the table.
 */
#include "foundation/DeviceMaps.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

TEST(DeviceMaps, SupportedPidBits)
{
    std::array<uint8_t, 32> map{};
    // PID 0 has no bit in the map and counts as supported even when the whole map is zero.
    EXPECT_TRUE(MorvDeviceDef::IsObdPidSupported(map, 0));
    // Each PID has exactly one bit, the first PID of a byte in its top bit.
    for (int pid = 1; pid <= 255; ++pid) {
        map.fill(0);
        // PID 9 gives byte 1 and mask 0x80, PID 255 gives byte 31 and mask 0x02.
        map[(pid - 1) / 8] = static_cast<uint8_t>(0x80 >> ((pid - 1) % 8));
        for (int other = 1; other <= 255; ++other)
            ASSERT_EQ(MorvDeviceDef::IsObdPidSupported(map, other), other == pid) << pid << " " << other;
    }
    // With every bit set, a refusal can come only from the range check: 256 would otherwise find a
    // bit in byte 31.
    map.fill(0xFF);
    for (int pid : { -1, 256, 1000 })
        EXPECT_FALSE(MorvDeviceDef::IsObdPidSupported(map, pid)) << pid;
    map.fill(0);
    map[0] = 0x81;
    map[1] = 0x80;
    EXPECT_TRUE(MorvDeviceDef::IsObdPidSupported(map, 1));
    EXPECT_TRUE(MorvDeviceDef::IsObdPidSupported(map, 8));
    EXPECT_TRUE(MorvDeviceDef::IsObdPidSupported(map, 9));
    EXPECT_FALSE(MorvDeviceDef::IsObdPidSupported(map, 2));
}

TEST(DeviceMaps, ErrorValues)
{
    std::array<uint8_t, 60> values{};
    values[0] = 5;
    // An entry of 0xFF is reported as 0.
    values[1] = 0xFF;
    values[47] = 0x12;
    values[48] = 0x34; // past the error list: never read
    const std::pair<int, uint8_t> cases[]
        = { { 0, 5 }, { 1, 0 }, { 2, 0 }, { 47, 0x12 }, { 48, 0 }, { -1, 0 }, { 1000, 0 } };
    for (const auto& [index, value] : cases)
        EXPECT_EQ(MorvDeviceDef::GetErrorValue(values, index), value) << index;
    EXPECT_EQ(MorvDeviceDef::GetErrorValue(std::span(values).first(10), 20), 0); // short reply
}
