#pragma once
#include "platform/d2xx/TFtdiWire.h"
#include "platform/serial/Win32Comm.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

// One opened cable as the Win32-style calls see it: a receive ring filled by
// the back-end, one overlapped read and one line-event wait that complete
// when input arrives, line events gathered under the event mask, read
// time-outs, and the cable's loss. Writes complete at once. Thread-safe:
// the port's thread, its worker and the back-end's reader call it together.
// Failures leave their code for LastError (per calling thread).
class TFtdiDevice {
public:
    using DWORD = Win32::DWORD;
    using Clock = std::chrono::steady_clock;

    // Bytes the ring keeps; more input is dropped and reported as CE_RXOVER.
    static constexpr std::size_t RingSize = 65536;

    explicit TFtdiDevice(std::unique_ptr<TFtdiWire> Wire);
    ~TFtdiDevice();
    TFtdiDevice(const TFtdiDevice&) = delete;
    TFtdiDevice& operator=(const TFtdiDevice&) = delete;

    // ---- Win32-style calls
    bool ReadFile(void* Buffer, DWORD Size, DWORD* Transferred, Win32::OVERLAPPED* Overlapped);
    bool WriteFile(const void* Buffer, DWORD Size, DWORD* Transferred, Win32::OVERLAPPED* Overlapped);
    bool WaitCommEvent(DWORD* Mask, Win32::OVERLAPPED* Overlapped);
    bool GetOverlappedResult(Win32::OVERLAPPED* Overlapped, DWORD* Transferred, bool Wait);
    bool SetCommMask(DWORD Mask);
    bool SetCommTimeouts(const Win32::COMMTIMEOUTS& TimeOuts);
    bool SetCommState(const Win32::DCB& State);
    bool SetBreak(bool On);
    bool ClearCommError(DWORD* Errors, Win32::COMSTAT* Status);
    bool GetCommModemStatus(DWORD* ModemStatus);
    bool PurgeComm(DWORD Flags);
    bool CancelIo();
    // Ends everything pending and releases the cable.
    void Close();

    // The code of the calling thread's last failed call.
    static DWORD LastError();
    static void SetLastError(DWORD Code);

    // ---- from the back-end
    void Received(const std::uint8_t* Data, std::size_t Size);
    void LineErrors(DWORD Errors);
    void Lost();
    // Completes a read whose time-out has passed; returns how long until the
    // next one may pass (milliseconds), or Win32::INFINITE.
    DWORD Service();

private:
    struct TRead {
        Win32::OVERLAPPED* Overlapped = nullptr;
        std::uint8_t* Buffer = nullptr;
        DWORD Size = 0;
        DWORD Got = 0;
        bool AnyByteEnds = false;
        Clock::time_point Deadline = Clock::time_point::max();
        Clock::time_point LastByte = Clock::time_point::max();
    };

    bool Fail(DWORD Code);
    void Complete(Win32::OVERLAPPED* Overlapped, DWORD Result, DWORD Count);
    void FillRead();
    void EndRead(DWORD Result);
    void EndWait(DWORD Events, DWORD Result);
    void Raise(DWORD Events);
    bool ReadDue(Clock::time_point Now) const;
    // When the read in progress ends by its time-outs; max() for never.
    Clock::time_point ReadDueAt() const;

    std::unique_ptr<TFtdiWire> wire_;
    std::mutex mutex_;
    std::condition_variable completed_;
    std::deque<std::uint8_t> ring_;
    DWORD errors_ = 0;
    DWORD eventMask_ = 0;
    DWORD events_ = 0;
    Win32::COMMTIMEOUTS timeOuts_{ Win32::MAXDWORD, 0, 0, 0, 0 };
    Win32::DCB state_{};
    bool break_ = false;
    bool gone_ = false;
    bool closed_ = false;
    TRead read_;
    Win32::OVERLAPPED* waitOverlapped_ = nullptr;
    DWORD* waitMask_ = nullptr;
};
