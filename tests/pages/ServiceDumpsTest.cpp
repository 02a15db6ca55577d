// The service window's dumps: the line of a chart record's OBD item, the
// line count asked for, and the scanner's recording in hex.
#include "pages/TServiceDumps.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace {

TEST(ServiceDumps, ARecordGivesTheLineOfItsObdItemOrNone)
{
    std::array<std::uint8_t, 128> record{};
    std::iota(record.begin(), record.end(), 0);
    // Byte 7 + 8 names the length byte; the item starts at 2 × (that + 1).
    record[7] = 2;   // byte 10
    record[10] = 19; // item at 40
    const std::optional<QString> line = TServiceDumps::RecordLine(record.data());
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->startsWith(QStringLiteral("40\t40\t29 2A 2B 2C 2D 2E    2F 30 ")));
    EXPECT_TRUE(line->endsWith(QStringLiteral("7E 7F ")));

    const struct {
        std::uint8_t Byte7, LengthByte;
    } none[] = { { 120, 0 }, { 2, 63 }, { 2, 200 } };
    for (const auto& c : none) {
        record[7] = c.Byte7;
        record[10] = c.LengthByte;
        EXPECT_FALSE(TServiceDumps::RecordLine(record.data())) << int(c.Byte7) << " " << int(c.LengthByte);
    }
}

TEST(ServiceDumps, TheLineCountIsTenForTextAndNeverNegative)
{
    const struct {
        const char* Text;
        int Lines;
    } cases[] = { { "1000", 1000 }, { " 7 ", 7 }, { "abc", 10 }, { "", 10 }, { "-5", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(TServiceDumps::LineCount(QString::fromLatin1(c.Text)), c.Lines) << c.Text;
}

TEST(ServiceDumps, TheScannerRecordingShowsItsFirst128000BytesInLinesOf128)
{
    std::vector<std::uint8_t> ring(230400, 0xAB);
    ring[128] = 0x05;
    const QStringList lines = TServiceDumps::ScannerLines(ring.data(), static_cast<std::uint32_t>(ring.size()));
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines[0].size(), 128 * 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("05 AB ")));
    EXPECT_TRUE(lines[999].endsWith(QStringLiteral("AB ")));
}

} // namespace
