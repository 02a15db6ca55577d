#pragma once
#include "platform/d2xx/TFtdiWire.h"

#include <atomic>
#include <mutex>
#include <thread>

struct ftdi_context;

// One cable opened with libftdi1. The kernel's serial driver is detached
// while it is open and attached again when it closes. A reader thread of its
// own blocks in USB bulk reads and hands the input, line errors and the
// cable's loss to the device; it wakes when the chip reports (at least once
// per latency period), so the stop request is seen without spinning. The
// modem lines come from the status that heads each packet it receives.
class LibFtdiWire : public TFtdiWire {
public:
    // The chip's latency timer (ms): low, so that the line and not the USB
    // polling bounds a round trip.
    static constexpr unsigned char LatencyTimer = 2;

    // Takes an opened context.
    explicit LibFtdiWire(ftdi_context* Context);
    ~LibFtdiWire() override;

    void Start(TFtdiBackEnd& Device) override;
    bool Send(const std::uint8_t* Data, std::uint32_t Size, std::uint32_t& Sent) override;
    bool SetLine(const Win32::DCB& State, bool Break) override;
    bool ModemStatus(std::uint32_t& Status) override;
    bool Purge(bool Receive, bool Transmit) override;
    void Close() override;

private:
    void ReadLoop(TFtdiBackEnd* Device);

    ftdi_context* context_;
    std::mutex mutex_; // control requests and writes
    std::thread reader_;
    std::atomic<bool> stop_{ false };
    // As the chip last reported them, in the system's MS_* bits.
    std::atomic<std::uint32_t> modemStatus_{ 0 };
    bool closed_ = false;
};
