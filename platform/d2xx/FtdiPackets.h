#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// What one bulk read from an FTDI chip carries. The chip sends packets of
// up to PacketSize bytes, each headed by two status bytes: the modem lines,
// then the line status. It sends a status-only packet every latency period
// even when no byte came; such a packet repeats a held break or error, so
// line errors are taken only from packets that carry data.
struct TFtdiPackets {
    std::vector<std::uint8_t> Data;
    // The system's CE_* bits of the packets with data.
    std::uint32_t LineErrors = 0;
    // The modem lines (the system's MS_* bits) of the last packet.
    std::uint32_t ModemStatus = 0;
    bool HasModemStatus = false;
};

TFtdiPackets SplitFtdiPackets(const std::uint8_t* Buffer, std::size_t Length, std::size_t PacketSize);
