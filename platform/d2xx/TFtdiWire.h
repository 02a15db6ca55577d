#pragma once
#include "platform/serial/Win32Comm.h"

#include <cstdint>

class TFtdiBackEnd;

// The raw link to one opened cable under TFtdiBackEnd: what a driver must
// do to the chip. Calls come from any thread; the back-end serialises them
// as its chip needs. A back-end delivers what the chip sends through the
// device's Received, LineErrors and Lost, from a thread of its own.
class TFtdiWire {
public:
    virtual ~TFtdiWire() = default;

    // Starts delivering input to Device; called once, after the open.
    virtual void Start(TFtdiBackEnd& Device) = 0;
    // Sends the bytes; false when the cable is gone.
    virtual bool Send(const std::uint8_t* Data, std::uint32_t Size, std::uint32_t& Sent) = 0;
    virtual bool SetLine(const Win32::DCB& State, bool Break) = 0;
    // The modem-line bits (Win32::MS_*); false when the cable is gone.
    virtual bool ModemStatus(std::uint32_t& Status) = 0;
    // Empties the chip's receive and/or transmit buffers.
    virtual bool Purge(bool Receive, bool Transmit) = 0;
    // Stops delivering input and releases the chip; nothing is delivered
    // after it returns.
    virtual void Close() = 0;
};
