/*
 * Splits one bulk read into its packets, strips the two status bytes from each and joins the
 * payloads in order. Line errors add up over the packets, while the modem lines are overwritten so
 * that the last packet wins.
 */
#include "platform/d2xx/FtdiPackets.h"

#include "platform/serial/Win32Comm.h"

#include <algorithm>

namespace {

// Bits of the line-status byte.
constexpr std::uint8_t StatusOverrun = 0x02;
constexpr std::uint8_t StatusParity = 0x04;
constexpr std::uint8_t StatusFraming = 0x08;
constexpr std::uint8_t StatusBreak = 0x10;
// The chip's modem bits sit where the system's MS_* bits do.
constexpr std::uint8_t ModemLines = Win32::MS_CTS_ON | Win32::MS_DSR_ON | Win32::MS_RING_ON | Win32::MS_RLSD_ON;

std::uint32_t LineErrorsOf(std::uint8_t Status)
{
    std::uint32_t errors = 0;
    if (Status & StatusOverrun)
        errors |= Win32::CE_OVERRUN;
    if (Status & StatusParity)
        errors |= Win32::CE_RXPARITY;
    if (Status & StatusFraming)
        errors |= Win32::CE_FRAME;
    if (Status & StatusBreak)
        errors |= Win32::CE_BREAK;
    return errors;
}

} // namespace

// With packets of 64, a read of 70 bytes yields 62 data bytes from the first packet and 4 from the
// second. A single trailing byte is ignored, as it is no full header. A packet size of 2 or less
// returns an empty result; 0 would never move the loop forward.
TFtdiPackets SplitFtdiPackets(const std::uint8_t* Buffer, std::size_t Length, std::size_t PacketSize)
{
    TFtdiPackets result;
    if (PacketSize <= 2)
        return result;
    for (std::size_t at = 0; at + 2 <= Length; at += PacketSize) {
        const std::size_t end = std::min(at + PacketSize, Length);
        result.ModemStatus = Buffer[at] & ModemLines;
        result.HasModemStatus = true;
        if (end > at + 2) {
            result.LineErrors |= LineErrorsOf(Buffer[at + 1]);
            result.Data.insert(result.Data.end(), Buffer + at + 2, Buffer + end);
        }
    }
    return result;
}
