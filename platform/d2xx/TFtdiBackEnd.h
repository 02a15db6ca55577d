#pragma once
#include "platform/d2xx/D2xxTypes.h"
#include "platform/serial/TPortBackEnd.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class FtdiApi;
struct ftdi_context;

// One FTDI cable as a port's device, driven with libftdi1: a receive ring
// that a reader thread of its own fills, line events and errors gathered
// from what it reads, read time-outs, and the cable's loss. The reader
// blocks in USB bulk reads and wakes whenever the chip reports (at least
// once per latency period), so a stop is seen without spinning; the status
// heading each packet keeps the modem lines fresh without asking the chip.
// Writes end once the chip took them. Reads and event waits block on a
// condition variable that input, the loss, Wake and Abort signal. The
// kernel's serial driver is detached while the cable is open and attached
// again when it closes.
class TFtdiBackEnd : public TPortBackEnd {
public:
    using Clock = std::chrono::steady_clock;

    // Bytes the ring keeps; more input is dropped and reported as CE_RXOVER.
    static constexpr std::size_t RingSize = 65536;

    TFtdiBackEnd();
    ~TFtdiBackEnd() override;

    // Opens the cable that Address names (How: one of D2xx::FT_OPEN_BY_*,
    // Address the text, or the location id as the pointer's value).
    std::uint32_t OpenBy(const void* Address, std::uint32_t How);
    // The driver's handle of the open cable, for its queries; null when none.
    D2xx::FT_HANDLE Handle() const;

    // Opens by serial number.
    std::uint32_t Open(const QString& Name) override;
    std::uint32_t Close() override;
    std::uint32_t SetLine(const Win32::DCB& State) override;
    std::uint32_t SetTimeOuts(const Win32::COMMTIMEOUTS& TimeOuts) override;
    std::uint32_t SetBreak(bool On) override;
    void SetRxEventCount(std::uint32_t) override {}
    std::uint32_t Read(void* Buffer, std::uint32_t Size, std::uint32_t& Transferred) override;
    std::uint32_t Write(const void* Buffer, std::uint32_t Size, std::uint32_t& Transferred) override;
    std::uint32_t TakeStatus(TLineStatus& Status) override;
    std::uint32_t ModemLines(std::uint32_t& Lines) override;
    std::uint32_t Purge(bool Input, bool Output) override;
    std::uint32_t WaitEvent(std::uint32_t Mask, std::uint32_t Milliseconds, std::uint32_t& Events) override;
    void Wake() override;
    void Abort() override;

private:
    // 0 while the cable may be used, else the code every call fails with.
    std::uint32_t Usable() const;
    // Runs Request on the chip, one request at a time: the code of an
    // unusable cable, or the loss when the request fails.
    template <class TRequest>
    std::uint32_t OnChip(TRequest Request);

    // ---- the reader thread
    void ReadLoop(ftdi_context* Context);
    void Received(const std::uint8_t* Data, std::size_t Size);
    void LineErrors(std::uint32_t Errors);
    void Lost();

    const std::shared_ptr<FtdiApi> FApi;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    // The chip's requests and writes take turns under FChipMutex; the
    // context is freed under it too, after the reader has ended.
    std::mutex FChipMutex;
    ftdi_context* FContext = nullptr;
    std::thread FReader;
    std::atomic<bool> FStop{ false };
    // As the chip last reported them, in the system's MS_* bits.
    std::atomic<std::uint32_t> FModemStatus{ 0 };
    D2xx::FT_HANDLE FHandle = nullptr;
    std::deque<std::uint8_t> FRing;
    std::uint32_t FErrors = 0;
    std::uint32_t FEvents = 0;
    Win32::COMMTIMEOUTS FTimeOuts{ Win32::MAXDWORD, 0, 0, 0, 0 };
    Win32::DCB FState{};
    bool FBreak = false;
    bool FOpen = false;
    bool FGone = false;
    bool FClosed = false;
    bool FAborted = false;
    bool FWoken = false;
};
