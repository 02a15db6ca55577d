/*
 * Feeds hand-built packet bytes to the FTDI packet splitter and compares the joined data, the line
 * errors and the modem lines it returns. The input is cut into packets of the given size, and two
 * status bytes are taken off the front of each.
 */
#include "platform/d2xx/FtdiPackets.h"
#include "platform/serial/Win32Comm.h"

#include <gtest/gtest.h>
#include <string>

using namespace Win32;

namespace {

// A packet: modem byte, line-status byte, then the data.
std::string Packet(std::uint8_t Modem, std::uint8_t Line, const std::string& Data = {})
{
    return std::string{ char(Modem), char(Line) } + Data;
}

} // namespace

TEST(FtdiPackets, SplitsDataFromStatusAndTakesLineErrorsOnlyWithData)
{
    // 62 data bytes and the two status bytes make exactly one 64-byte packet, so whatever follows
    // must be read as a new packet.
    const std::string full62(62, 'x');
    const struct {
        const char* name;
        std::string bytes;
        // The row with size 4 ends its first packet after "ab"; the next has no data, so its break
        // is dropped while its modem byte still counts.
        std::size_t packetSize;
        std::string data;
        std::uint32_t errors;
        // The last complete status wins. A lone trailing 0x21 is not complete, so the 0x01 before
        // it stands and gives no lines.
        std::uint32_t modem;
        // Tells a status with no line set from no status at all, as both leave modem at 0.
        bool hasModem;
        // clang-format off
    } cases[] = {
        {"nothing", "", 64, "", 0, 0, false},
        {"a lone status byte", "\x31", 64, "", 0, 0, false},
        {"status only, idle line", Packet(0x31, 0x60), 64, "", 0, MS_CTS_ON | MS_DSR_ON, true},
        {"status only with a held break", Packet(0x11, 0x70), 64, "", 0, MS_CTS_ON, true},
        {"status only with the overrun bit", Packet(0x01, 0x62), 64, "", 0, 0, true},
        {"data with the overrun bit", Packet(0x01, 0x62, "ab"), 64, "ab", CE_OVERRUN, 0, true},
        {"data with parity and framing errors", Packet(0x01, 0x6C, "a"), 64, "a", CE_RXPARITY | CE_FRAME, 0, true},
        {"data, then status with a break", Packet(0x01, 0x60, "ab") + Packet(0x81, 0x70), 4, "ab", 0, MS_RLSD_ON, true},
        {"a full packet, then two more bytes", Packet(0x01, 0x60, full62) + Packet(0x41, 0x60, "yz"), 64,
            full62 + "yz", 0, MS_RING_ON, true},
        {"break with data in the second of two packets", Packet(0x01, 0x60, full62) + Packet(0x01, 0x70, std::string(1, '\0')), 64,
            full62 + std::string(1, '\0'), CE_BREAK, 0, true},
        {"a packet cut after its status", Packet(0x01, 0x60, full62) + "\x21", 64, full62, 0, 0, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TFtdiPackets got
            = SplitFtdiPackets(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), c.packetSize);
        EXPECT_EQ(std::string(got.Data.begin(), got.Data.end()), c.data);
        EXPECT_EQ(got.LineErrors, c.errors);
        EXPECT_EQ(got.ModemStatus, c.modem);
        EXPECT_EQ(got.HasModemStatus, c.hasModem);
    }
}
