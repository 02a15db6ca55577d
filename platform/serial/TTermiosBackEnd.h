#pragma once
#include "platform/serial/TModemLines.h"
#include "platform/serial/TPortBackEnd.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// A serial device (a tty) through termios, its ioctls and poll(). The device
// is held for this program alone: a second open fails with access denied,
// also across programs and for programs that take no lock. The line errors
// come from the driver's counters; a modem-line change wakes the event wait
// as it happens. A hang-up (the device unplugged, the far end of a pseudo-terminal closed)
// fails every later call with ERROR_ACCESS_DENIED.
class TTermiosBackEnd : public TPortBackEnd {
public:
    // Bytes held back by SetRxEventCount count as an event at the latest
    // this long after the first of them came.
    static constexpr std::chrono::milliseconds MaxRxHold{ 40 };

    // The modem lines of the device opened on a descriptor.
    using TModemLinesSource = std::function<std::unique_ptr<TModemLines>(int Fd)>;

    // Without a source the tty's own lines are used.
    explicit TTermiosBackEnd(TModemLinesSource ModemLinesSource = nullptr);
    ~TTermiosBackEnd() override;

    std::uint32_t Open(const QString& Name) override;
    std::uint32_t Close() override;
    std::uint32_t SetLine(const Win32::DCB& State) override;
    std::uint32_t SetTimeOuts(const Win32::COMMTIMEOUTS& TimeOuts) override;
    std::uint32_t SetBreak(bool On) override;
    void SetRxEventCount(std::uint32_t Count) override;
    std::uint32_t Read(void* Buffer, std::uint32_t Size, std::uint32_t& Transferred) override;
    std::uint32_t Write(const void* Buffer, std::uint32_t Size, std::uint32_t& Transferred) override;
    std::uint32_t TakeStatus(TLineStatus& Status) override;
    std::uint32_t ModemLines(std::uint32_t& Lines) override;
    std::uint32_t Purge(bool Input, bool Output) override;
    std::uint32_t WaitEvent(std::uint32_t Mask, std::uint32_t Milliseconds, std::uint32_t& Events) override;
    void Wake() override;
    void Abort() override;

protected:
    // Takes a device opened elsewhere (non-blocking, close-on-exec) as the
    // open one; on failure closes it.
    std::uint32_t Adopt(int Fd);

private:
    using Clock = std::chrono::steady_clock;
    using TLock = std::unique_lock<std::mutex>;

    // 0 while the device may be used, else the code every call fails with.
    std::uint32_t Usable();
    // Blocks until the device or one of the wake-ups is ready, or Until.
    // Returns the device's poll events; 0 on time-out or wake-up.
    short Block(TLock& Lock, int Fd, short Events, Clock::time_point Until);
    // Looks for a hang-up.
    void Harvest();
    void Lose();
    void WatchLine(Clock::time_point Now);
    std::uint32_t PendingEvents(Clock::time_point Now);
    Clock::time_point RxHoldEnd() const;
    void RxTaken(std::uint32_t Count);
    Clock::time_point NextLook() const;
    void Signal(int Fd);

    mutable std::mutex FMutex;
    std::condition_variable FIdle;
    int FFd = -1;
    int FEpoll = -1;
    const TModemLinesSource FModemLinesSource;
    std::unique_ptr<TModemLines> FModemLines;
    const int FWakeFd;
    const int FAbortFd;
    int FBlocked = 0; // calls inside Block
    bool FLost = false;
    bool FAborted = false;
    bool FWoken = false;
    Win32::COMMTIMEOUTS FTimeOuts{};
    std::uint32_t FMask = 0;
    std::uint32_t FEventsPending = 0;
    std::uint32_t FErrors = 0;
    std::uint32_t FRxSeen = 0;
    std::uint32_t FRxEventCount = 1;
    std::uint32_t FRxQueued = 0;                               // the input queue when last looked at
    Clock::time_point FRxArrived{};                            // when it last grew
    Clock::time_point FRxHeldSince = Clock::time_point::max(); // the first byte not announced
    unsigned FCharMicroseconds = 1000;
    bool FCountersWork = true;
    int FCounters[5] = {};
    bool FModemWorks = true;
    int FModem = 0;
    bool FTxBusy = false;
    std::uint32_t FTxQueued = 0; // the output queue when last looked at
    Clock::time_point FTxCheck = Clock::time_point::max();
};
