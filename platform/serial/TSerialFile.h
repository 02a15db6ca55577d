#pragma once
#include "platform/serial/TSignal.h"
#include "platform/serial/Win32Comm.h"

#include <QString>
#include <chrono>
#include <mutex>

// An open serial device (a tty) with overlapped transfers in the manner of
// the system serial interface. A transfer that cannot finish at once stays
// pending; it is carried on by whichever thread waits on the device
// (WaitForSignals, or Result with Wait), which blocks in poll() on the device
// and wakes for new bytes, free output room, a hang-up or the next
// time-out. Every call may come from any thread.
//
// Failures return false (or null) with the reason as the thread's last
// error. A hang-up (the device unplugged, the far end of a pseudo-terminal
// closed) fails every pending and later call with ERROR_ACCESS_DENIED.
class TSerialFile {
public:
    // Opens the device for this program alone (a second open fails with
    // ERROR_ACCESS_DENIED, also across programs, and a plain open by a
    // program that takes no lock fails too).
    static TSerialFile* Open(const QString& Path);
    ~TSerialFile();
    TSerialFile(const TSerialFile&) = delete;
    TSerialFile& operator=(const TSerialFile&) = delete;

    Win32::DWORD FileType() const;
    bool SetState(const Win32::DCB& Dcb);
    bool SetTimeouts(const Win32::COMMTIMEOUTS& TimeOuts);
    bool SetMask(Win32::DWORD EventMask);
    bool Read(void* Buffer, Win32::DWORD Size, Win32::DWORD* Transferred, Win32::OVERLAPPED* Overlapped);
    bool Write(const void* Buffer, Win32::DWORD Size, Win32::DWORD* Transferred, Win32::OVERLAPPED* Overlapped);
    bool WaitEvent(Win32::DWORD* EventMask, Win32::OVERLAPPED* Overlapped);
    bool Result(Win32::OVERLAPPED* Overlapped, Win32::DWORD* Transferred, bool Wait);
    // A device without modem lines (a pseudo-terminal) reports none.
    bool ModemStatus(Win32::DWORD* Status);
    bool Break(bool On);
    bool ClearError(Win32::DWORD* Errors, Win32::COMSTAT* Status);
    // Received bytes are announced (EV_RXCHAR) once Count of them wait to be
    // read, or once the line has paused for two character times, or once the
    // first of them has waited MaxRxHold: a reader that knows how many bytes
    // it awaits is woken once for them, not once a byte. 1, the default,
    // announces every arrival.
    bool SetRxEventCount(Win32::DWORD Count);
    bool Purge(Win32::DWORD Flags);
    bool Cancel();
    Win32::DWORD WaitForSignals(TSignal* const* Signals, std::size_t Count, Win32::DWORD Milliseconds);

    static constexpr std::chrono::milliseconds MaxRxHold{ 40 };

private:
    using Clock = std::chrono::steady_clock;
    struct Op {
        Win32::OVERLAPPED* overlapped = nullptr;
        unsigned char* buffer = nullptr;
        Win32::DWORD size = 0;
        Win32::DWORD done = 0;
        Win32::DWORD* mask = nullptr;
        Clock::time_point total = Clock::time_point::max(); // whole-transfer time-out
        Clock::time_point last{};                           // last byte, for the interval
        TSignal ended;
    };

    TSerialFile(int Fd, int Epoll);
    Win32::DWORD Serve();
    void Harvest();
    void ProgressRead(Clock::time_point Now);
    void ProgressWrite(Clock::time_point Now);
    void WatchLine(Clock::time_point Now);
    Win32::DWORD PendingEvents(Clock::time_point Now);
    // When bytes held back are announced even if fewer than the count.
    Clock::time_point RxHoldEnd() const;
    // Bytes left the input queue.
    void RxTaken(Win32::DWORD Count);
    // When the read in progress ends by its time-outs; max() for never.
    Clock::time_point ReadDueAt() const;
    void Complete(Op& Operation, Win32::DWORD Result);
    // Ends every pending transfer and wait with Result.
    void EndAll(Win32::DWORD Result);
    void Lose();
    bool FailIfLost();
    Op* Find(const Win32::OVERLAPPED* Overlapped);
    bool Issue(Op& Operation, Win32::OVERLAPPED* Overlapped, Win32::DWORD* Transferred);
    Win32::DWORD UntilNext(Clock::time_point Now) const;

    mutable std::mutex mutex_;
    const int fd_;
    const int epoll_;
    TSignal wake_;
    bool lost_ = false;
    Win32::COMMTIMEOUTS timeOuts_{};
    Win32::DWORD mask_ = 0;
    Win32::DWORD eventsPending_ = 0;
    Win32::DWORD errors_ = 0;
    Win32::DWORD rxSeen_ = 0;
    Win32::DWORD FRxEventCount = 1;
    Win32::DWORD FRxQueued = 0;                                // the input queue when last looked at
    Clock::time_point FRxArrived{};                            // when it last grew
    Clock::time_point FRxHeldSince = Clock::time_point::max(); // the first byte not announced
    unsigned charMicroseconds_ = 1000;
    bool countersWork_ = true;
    int counters_[5] = {};
    bool modemWorks_ = true;
    int modem_ = 0;
    bool txBusy_ = false;
    Win32::DWORD FTxQueued = 0; // the output queue when last looked at
    Clock::time_point txCheck_ = Clock::time_point::max();
    Op read_, write_, wait_;
};
