#pragma once
#include "platform/serial/Win32Comm.h"

#include <QString>
#include <cstdint>

// The device under a port, named by what the port does with it: the port's
// worker opens it, sets the line and waits on it for line events; reads and
// writes come from the worker or the port's own thread and end by the
// time-outs the port set. Any thread may call; the calls that block (Read,
// Write, WaitEvent) never use the processor while they wait.
//
// Results are 0 or the code the port's events report for the failure; a
// device that went away fails every call with the same code from then on.
class TPortBackEnd {
public:
    // The line now: bytes waiting in either direction, and the line errors
    // (Win32::CE_*) found since the last look, which the look clears.
    struct TLineStatus {
        std::uint32_t InQueue = 0;
        std::uint32_t OutQueue = 0;
        std::uint32_t Errors = 0;
    };

    TPortBackEnd() = default;
    TPortBackEnd(const TPortBackEnd&) = delete;
    TPortBackEnd& operator=(const TPortBackEnd&) = delete;
    virtual ~TPortBackEnd() = default;

    virtual std::uint32_t Open(const QString& Name) = 0;
    // Ends what still waits on the device and lets it go; later calls fail
    // with ERROR_INVALID_HANDLE.
    virtual std::uint32_t Close() = 0;

    virtual std::uint32_t SetLine(const Win32::DCB& State) = 0;
    virtual std::uint32_t SetTimeOuts(const Win32::COMMTIMEOUTS& TimeOuts) = 0;
    virtual std::uint32_t SetBreak(bool On) = 0;
    // Received bytes count as a line event once Count of them wait, or once
    // the line pauses, instead of at each arrival; 1 (or 0) at each arrival.
    virtual void SetRxEventCount(std::uint32_t Count) = 0;

    // Moves bytes until Size have moved or the time-outs end the transfer;
    // Transferred holds what moved, also on failure.
    virtual std::uint32_t Read(void* Buffer, std::uint32_t Size, std::uint32_t& Transferred) = 0;
    virtual std::uint32_t Write(const void* Buffer, std::uint32_t Size, std::uint32_t& Transferred) = 0;

    virtual std::uint32_t TakeStatus(TLineStatus& Status) = 0;
    // The modem lines (Win32::MS_*); a device without them reports none.
    virtual std::uint32_t ModemLines(std::uint32_t& Lines) = 0;
    // Empties the input and/or the output queue.
    virtual std::uint32_t Purge(bool Input, bool Output) = 0;

    // Waits for a line event of Mask (Win32::EV_*): 0 with Events, or 0 with
    // none after Wake, or WAIT_TIMEOUT once Milliseconds have passed
    // (INFINITE never).
    virtual std::uint32_t WaitEvent(std::uint32_t Mask, std::uint32_t Milliseconds, std::uint32_t& Events) = 0;
    virtual void Wake() = 0;
    // The port lets the device go: every Read, Write and WaitEvent in
    // progress, and every later one, ends with ERROR_OPERATION_ABORTED.
    virtual void Abort() = 0;
};
