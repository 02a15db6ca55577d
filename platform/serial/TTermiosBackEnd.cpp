/*
 * Drives a serial line through a non-blocking descriptor, using termios, ioctl and poll().
 * Transfers, settings and status calls take FMutex, and Block releases it while a thread sleeps,
 * so a read, a write and the event wait can overlap. WaitEvent is woken by the edge-triggered
 * FEpoll, by FWakeFd or at the time NextLook gives; WatchLine and PendingEvents then turn the
 * state of the line into event bits. FAbortFd turns blocked calls back, and Close waits for them
 * before it closes the device. Once Lose has run, calls that check Usable fail with
 * ERROR_ACCESS_DENIED.
 */
#include "platform/serial/TTermiosBackEnd.h"

#include "platform/serial/SerialErrno.h"
#include "platform/serial/SerialTermios.h"
#include "platform/serial/TTtyModemLines.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/serial.h>
#include <new>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Win32;

namespace {

// Calls a device without the call being a verdict on it.
bool NotSupported(int Error)
{
    // Drivers answer so to a request they do not implement, such as modem lines on a
    // pseudo-terminal; callers then carry on without it.
    return Error == ENOTTY || Error == EINVAL;
}

int NewEventFd()
{
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0)
        throw std::bad_alloc();
    return fd;
}

} // namespace

TTermiosBackEnd::TTermiosBackEnd(TModemLinesSource ModemLinesSource)
    : FModemLinesSource(
        ModemLinesSource ? std::move(ModemLinesSource) : [](int Fd) { return std::make_unique<TTtyModemLines>(Fd); })
    , FWakeFd(NewEventFd())
    , FAbortFd(NewEventFd())
{
}

TTermiosBackEnd::~TTermiosBackEnd()
{
    Close();
    ::close(FWakeFd);
    ::close(FAbortFd);
}

std::uint32_t TTermiosBackEnd::Open(const QString& Name)
{
    const QByteArray path = QFile::encodeName(Name);
    if (path.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    // O_NONBLOCK keeps the open from waiting for a carrier and makes read() and write() return
    // EAGAIN, so that Read and Write sleep in Block, where an abort can reach them.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SerialErrno::FromOpen(errno);
    // The lock keeps out the programs that take it; the exclusive mode also
    // those that open the device without asking.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (::ioctl(fd, TIOCEXCL) != 0 && !NotSupported(errno))) {
        const int error = errno;
        ::close(fd);
        return SerialErrno::FromOpen(error);
    }
    return Adopt(fd);
}

// Takes ownership of Fd: closed here if the epoll descriptor cannot be made, otherwise by Close.
std::uint32_t TTermiosBackEnd::Adopt(int Fd)
{
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0) {
        ::close(Fd);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    // Edge-triggered: a wake-up means something changed, so bytes left
    // unread in the queue never keep the waiting thread busy. A file that
    // cannot be watched (not a device) is refused by its line settings.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT | EPOLLET;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, Fd, &event);

    std::lock_guard lock(FMutex);
    FFd = Fd;
    FEpoll = epoll;
    FModemLines = FModemLinesSource(Fd);
    WatchLine(Clock::now()); // the counters and lines as found
    // The first look only sets the starting point; the differences it found are not news and are
    // dropped.
    FErrors = FEventsPending = 0;
    if (FModemWorks)
        FModemLines->Watch([this] { Signal(FWakeFd); });
    return ERROR_SUCCESS;
}

std::uint32_t TTermiosBackEnd::Close()
{
    TLock lock(FMutex);
    if (FFd < 0)
        return ERROR_INVALID_HANDLE;
    // The flag and FAbortFd turn blocked calls back, and wait() releases FMutex so that they can
    // leave Block. Closing before FBlocked is 0 would leave poll() on a descriptor number the
    // system may have given to another file.
    FAborted = true;
    Signal(FAbortFd);
    FIdle.wait(lock, [this] { return FBlocked == 0; });
    FModemLines.reset();
    ::close(FEpoll);
    // A pseudo-terminal keeps the mode while its other side is open.
    ::ioctl(FFd, TIOCNXCL);
    ::close(FFd);
    FFd = FEpoll = -1;
    return ERROR_SUCCESS;
}

// Needs FMutex held. poll() reports POLLHUP and POLLERR even when no events are asked for, and the
// zero time-out makes this a look, not a wait.
std::uint32_t TTermiosBackEnd::Usable()
{
    if (FFd < 0)
        return ERROR_INVALID_HANDLE;
    if (!FLost) {
        // Asked without taking the edges the event wait lives on.
        pollfd device{ FFd, 0, 0 };
        if (::poll(&device, 1, 0) > 0 && (device.revents & (POLLHUP | POLLERR)))
            Lose();
    }
    return FLost ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

void TTermiosBackEnd::Signal(int Fd)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(Fd, &one, sizeof one);
}

// Sleeps until Fd is ready, an abort or Until, and for FEpoll also until a wake. Returns the
// events of Fd alone, so 0 may mean any of the other endings. Lock must be held on entry and is
// held again on return, but other threads ran meanwhile: the caller has to check FAborted and the
// device state anew.
short TTermiosBackEnd::Block(TLock& Lock, int Fd, short Events, Clock::time_point Until)
{
    const bool waitsForEvents = Fd == FEpoll;
    pollfd fds[3] = { { Fd, Events, 0 }, { FAbortFd, POLLIN, 0 }, { FWakeFd, POLLIN, 0 } };
    int timeOut = -1;
    if (Until != Clock::time_point::max()) {
        // Rounded up, so that the deadline has passed when the wait ends.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(Until - Clock::now()).count();
        // 1500 microseconds left give 2 ms. A deadline too far for an int is cut to INT_MAX, and
        // the caller's loop waits again.
        timeOut = left <= 0 ? 0 : static_cast<int>(std::min<long long>((left + 999) / 1000, INT_MAX));
    }
    // Counted before the lock is released, so Close cannot find 0 while this thread is about to
    // poll.
    ++FBlocked;
    Lock.unlock();
    const int ready = ::poll(fds, waitsForEvents ? 3 : 2, timeOut);
    Lock.lock();
    if (--FBlocked == 0)
        FIdle.notify_all();
    // Emptied here, or the next poll would return at once. FAbortFd is left set, so it turns back
    // every blocked thread and not just the first.
    if (waitsForEvents && (fds[2].revents & POLLIN)) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t taken = ::read(FWakeFd, &count, sizeof count);
    }
    return ready > 0 ? fds[0].revents : 0;
}

void TTermiosBackEnd::Harvest()
{
    epoll_event events[4];
    const int n = ::epoll_wait(FEpoll, events, 4, 0);
    for (int i = 0; i < n; ++i)
        if (events[i].events & (EPOLLHUP | EPOLLERR))
            Lose();
}

// Out of FEpoll the device raises no more edges there, hence the signal to FWakeFd. FFd itself
// stays open until Close, as other threads may still be polling it.
void TTermiosBackEnd::Lose()
{
    if (FLost)
        return;
    FLost = true;
    ::epoll_ctl(FEpoll, EPOLL_CTL_DEL, FFd, nullptr);
    Signal(FWakeFd); // the event wait reports it
}

// ---------------------------------------------------------------- settings

std::uint32_t TTermiosBackEnd::SetLine(const DCB& State)
{
    std::lock_guard lock(FMutex);
    if (const std::uint32_t error = Usable())
        return error;
    termios settings{};
    if (::tcgetattr(FFd, &settings) != 0)
        return SerialErrno::FromIo(errno);
    if (!SerialTermios::FromDcb(State, settings))
        return ERROR_INVALID_PARAMETER;
    if (::tcsetattr(FFd, TCSANOW, &settings) != 0) {
        const int error = errno;
        termios now{};
        // After EINVAL the settings are read back, and the call goes on if TookAllButParity
        // accepts what the device now holds.
        if (error != EINVAL || ::tcgetattr(FFd, &now) != 0 || !SerialTermios::TookAllButParity(settings, now))
            return SerialErrno::FromIo(error);
    }
    auto line
        = [this](int Bit, bool On) { return ::ioctl(FFd, On ? TIOCMBIS : TIOCMBIC, &Bit) == 0 || NotSupported(errno); };
    if (State.fDtrControl != DTR_CONTROL_HANDSHAKE && !line(TIOCM_DTR, State.fDtrControl == DTR_CONTROL_ENABLE))
        return SerialErrno::FromIo(errno);
    if (State.fRtsControl != RTS_CONTROL_HANDSHAKE && !line(TIOCM_RTS, State.fRtsControl == RTS_CONTROL_ENABLE))
        return SerialErrno::FromIo(errno);
    // WatchLine uses this to estimate when the output runs empty, RxHoldEnd to recognise a pause
    // in the input.
    FCharMicroseconds = SerialTermios::CharacterMicroseconds(State);
    return ERROR_SUCCESS;
}

std::uint32_t TTermiosBackEnd::SetTimeOuts(const COMMTIMEOUTS& TimeOuts)
{
    std::lock_guard lock(FMutex);
    if (const std::uint32_t error = Usable())
        return error;
    // Counts from the next transfer: one already running worked with the values found at its
    // start.
    FTimeOuts = TimeOuts;
    return ERROR_SUCCESS;
}

std::uint32_t TTermiosBackEnd::SetBreak(bool On)
{
    std::lock_guard lock(FMutex);
    if (const std::uint32_t error = Usable())
        return error;
    if (::ioctl(FFd, On ? TIOCSBRK : TIOCCBRK) != 0 && !NotSupported(errno))
        return SerialErrno::FromIo(errno);
    return ERROR_SUCCESS;
}

void TTermiosBackEnd::SetRxEventCount(std::uint32_t Count)
{
    std::lock_guard lock(FMutex);
    // A count of 0 acts as 1. Only a lower count can make held bytes due: with 3 held, going from
    // 8 to 2 announces them, going to 12 does not.
    const std::uint32_t count = std::max<std::uint32_t>(Count, 1);
    const bool sooner = count < FRxEventCount;
    FRxEventCount = count;
    // Bytes held back may be due now: the waiting thread looks again.
    if (sooner && FRxHeldSince != Clock::time_point::max())
        Signal(FWakeFd);
}

// ---------------------------------------------------------------- transfers

std::uint32_t TTermiosBackEnd::Read(void* Buffer, std::uint32_t Size, std::uint32_t& Transferred)
{
    Transferred = 0;
    TLock lock(FMutex);
    if (const std::uint32_t error = Usable())
        return error;
    auto* bytes = static_cast<unsigned char*>(Buffer);
    // A copy, since SetTimeOuts may run while Block has released the lock.
    const COMMTIMEOUTS t = FTimeOuts;
    const auto start = Clock::now();
    // Limit for the whole transfer: multiplier 2 and constant 50 give 2 * 10 + 50 = 70 ms for 10
    // bytes, and both at 0 give no limit. With interval and multiplier at MAXDWORD the constant
    // alone counts.
    auto total = Clock::time_point::max();
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD && t.ReadTotalTimeoutConstant
        && t.ReadTotalTimeoutConstant != MAXDWORD)
        total = TimeOutEnd(start, t.ReadTotalTimeoutConstant);
    else if (t.ReadTotalTimeoutMultiplier || t.ReadTotalTimeoutConstant)
        total = TimeOutEnd(start, std::uint64_t(t.ReadTotalTimeoutMultiplier) * Size + t.ReadTotalTimeoutConstant);
    auto last = start;
    for (;;) {
        if (FAborted)
            return ERROR_OPERATION_ABORTED;
        // Queued bytes are taken before any time-out is checked, so they are delivered even when
        // the time is up.
        while (Transferred < Size) {
            const ssize_t n = ::read(FFd, bytes + Transferred, Size - Transferred);
            if (n > 0) {
                Transferred += static_cast<std::uint32_t>(n);
                last = Clock::now();
                RxTaken(static_cast<std::uint32_t>(n));
            } else if (n < 0 && errno == EAGAIN) {
                break;
            } else if (n == 0 || errno != EINTR) {
                Lose(); // end of file or an I/O error: the device is gone
                return ERROR_ACCESS_DENIED;
            }
        }
        // With the interval at MAXDWORD, a multiplier and constant of 0 return at once even
        // without a byte; a multiplier other than 0 returns as soon as there is one.
        const bool atOnce = t.ReadIntervalTimeout == MAXDWORD
            && (t.ReadTotalTimeoutMultiplier == 0 ? t.ReadTotalTimeoutConstant == 0 : Transferred > 0);
        // The interval runs from the last byte, so it applies only after one has arrived, and the
        // total still caps it. Running out of time is a success with Transferred below Size.
        auto due = total;
        if (Transferred > 0 && t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD)
            due = std::min(total, last + std::chrono::milliseconds(t.ReadIntervalTimeout));
        if (Transferred == Size || atOnce || Clock::now() >= due)
            return ERROR_SUCCESS;
        const short ready = Block(lock, FFd, POLLIN, due);
        // If POLLIN is set too, bytes from before the hang-up remain, and the loop reads them
        // first.
        if ((ready & (POLLHUP | POLLERR)) && !(ready & POLLIN)) {
            Lose();
            return ERROR_ACCESS_DENIED;
        }
    }
}

std::uint32_t TTermiosBackEnd::Write(const void* Buffer, std::uint32_t Size, std::uint32_t& Transferred)
{
    Transferred = 0;
    TLock lock(FMutex);
    if (const std::uint32_t error = Usable())
        return error;
    const auto* bytes = static_cast<const unsigned char*>(Buffer);
    const COMMTIMEOUTS& t = FTimeOuts;
    const auto total = t.WriteTotalTimeoutMultiplier || t.WriteTotalTimeoutConstant
        ? TimeOutEnd(Clock::now(), std::uint64_t(t.WriteTotalTimeoutMultiplier) * Size + t.WriteTotalTimeoutConstant)
        : Clock::time_point::max();
    for (;;) {
        if (FAborted)
            return ERROR_OPERATION_ABORTED;
        while (Transferred < Size) {
            const ssize_t n = ::write(FFd, bytes + Transferred, Size - Transferred);
            if (n > 0) {
                Transferred += static_cast<std::uint32_t>(n);
                FTxBusy = true;
            } else if (n < 0 && errno == EAGAIN) {
                break;
            } else if (n == 0 || errno != EINTR) {
                Lose();
                return ERROR_ACCESS_DENIED;
            }
        }
        if (Transferred == Size || Clock::now() >= total) {
            // The event wait looks for the output queue running empty.
            if (FTxBusy && FTxCheck == Clock::time_point::max()) {
                // No look at the output queue is scheduled yet. This one sets the time for the
                // next, or finds the queue empty and leaves EV_TXEMPTY pending; the event wait is
                // woken to act on either.
                WatchLine(Clock::now());
                Signal(FWakeFd);
            }
            return ERROR_SUCCESS;
        }
        const short ready = Block(lock, FFd, POLLOUT, total);
        if ((ready & (POLLHUP | POLLERR)) && !(ready & POLLOUT)) {
            Lose();
            return ERROR_ACCESS_DENIED;
        }
    }
}

// ---------------------------------------------------------------- line state

std::uint32_t TTermiosBackEnd::TakeStatus(TLineStatus& Status)
{
    std::lock_guard lock(FMutex);
    if (const std::uint32_t error = Usable())
        return error;
    WatchLine(Clock::now());
    int inQue = 0;
    if (::ioctl(FFd, FIONREAD, &inQue) != 0 && !NotSupported(errno)) {
        const std::uint32_t error = SerialErrno::FromIo(errno);
        Lose();
        return error;
    }
    Status.InQueue = static_cast<std::uint32_t>(inQue);
    // The look above has just read the output queue, unless nothing was
    // written since it ran empty.
    Status.OutQueue = FTxBusy ? FTxQueued : 0;
    Status.Errors = std::exchange(FErrors, 0);
    // The look above may have absorbed a change the waiting thread would have found itself, so
    // that thread is told to collect it.
    if (FEventsPending & FMask)
        Signal(FWakeFd);
    return ERROR_SUCCESS;
}

std::uint32_t TTermiosBackEnd::ModemLines(std::uint32_t& Lines)
{
    std::lock_guard lock(FMutex);
    Lines = 0;
    if (const std::uint32_t error = Usable())
        return error;
    // A device found without modem lines (a pseudo-terminal) is not asked
    // again.
    int lines = 0;
    if (FModemWorks && !FModemLines->Get(lines)) {
        if (!NotSupported(errno)) {
            const std::uint32_t error = SerialErrno::FromIo(errno);
            Lose();
            return error;
        }
        lines = 0;
    }
    Lines = (lines & TIOCM_CTS ? MS_CTS_ON : 0) | (lines & TIOCM_DSR ? MS_DSR_ON : 0)
        | (lines & TIOCM_RI ? MS_RING_ON : 0) | (lines & TIOCM_CD ? MS_RLSD_ON : 0);
    return ERROR_SUCCESS;
}

std::uint32_t TTermiosBackEnd::Purge(bool Input, bool Output)
{
    std::lock_guard lock(FMutex);
    if (const std::uint32_t error = Usable())
        return error;
    if (!Input && !Output)
        return ERROR_SUCCESS;
    if (::tcflush(FFd, Input && Output ? TCIOFLUSH : Input ? TCIFLUSH : TCOFLUSH) != 0 && !NotSupported(errno))
        return SerialErrno::FromIo(errno);
    // With 5 bytes seen and then flushed, 3 new ones would pass for already announced if the mark
    // stayed at 5.
    if (Input)
        FRxSeen = FRxQueued = 0;
    return ERROR_SUCCESS;
}

// ---------------------------------------------------------------- events

std::uint32_t TTermiosBackEnd::WaitEvent(std::uint32_t Mask, std::uint32_t Milliseconds, std::uint32_t& Events)
{
    Events = 0;
    TLock lock(FMutex);
    if (FFd < 0)
        return ERROR_INVALID_HANDLE;
    FMask = Mask;
    const auto idleEnd = Milliseconds == INFINITE ? Clock::time_point::max() : TimeOutEnd(Clock::now(), Milliseconds);
    for (;;) {
        if (FAborted)
            return ERROR_OPERATION_ABORTED;
        // Edges are taken before the queues are examined: bytes arriving after the look raise a
        // new edge and end the Block below. In the other order their edge could be swallowed
        // unseen.
        Harvest();
        if (const std::uint32_t error = Usable())
            return error;
        const auto now = Clock::now();
        WatchLine(now);
        if ((Events = PendingEvents(now)))
            return ERROR_SUCCESS;
        // A Wake ends the wait with success and no events. The flag keeps a Wake that came before
        // the wait began; pending events are returned first and leave it set.
        if (std::exchange(FWoken, false))
            return ERROR_SUCCESS;
        if (now >= idleEnd)
            return WAIT_TIMEOUT;
        Block(lock, FEpoll, POLLIN, std::min(NextLook(), idleEnd));
    }
}

void TTermiosBackEnd::Wake()
{
    std::lock_guard lock(FMutex);
    FWoken = true;
    Signal(FWakeFd);
}

void TTermiosBackEnd::Abort()
{
    std::lock_guard lock(FMutex);
    FAborted = true;
    Signal(FAbortFd);
}

// Compares counters, modem lines and output queue with the last look and collects the differences
// in FErrors and FEventsPending, where they stay until taken. Needs FMutex held.
void TTermiosBackEnd::WatchLine(Clock::time_point Now)
{
    if (FCountersWork) {
        serial_icounter_struct counters{};
        if (::ioctl(FFd, TIOCGICOUNT, &counters) == 0) {
            const int now[5]
                = { counters.buf_overrun, counters.overrun, counters.parity, counters.frame, counters.brk };
            static const std::uint32_t bits[5] = { CE_RXOVER, CE_OVERRUN, CE_RXPARITY, CE_FRAME, CE_BREAK };
            for (int i = 0; i < 5; ++i) {
                // Any difference sets the bit once: parity errors going from 3 to 5 give one
                // CE_RXPARITY and one EV_ERR.
                if (now[i] != FCounters[i]) {
                    FErrors |= bits[i];
                    FEventsPending |= bits[i] == CE_BREAK ? EV_BREAK : EV_ERR;
                }
                FCounters[i] = now[i];
            }
        } else {
            FCountersWork = false; // a pseudo-terminal counts nothing
        }
    }
    if (FModemWorks) {
        int lines = 0;
        if (FModemLines->Get(lines)) {
            const int changed = lines ^ FModem;
            FEventsPending |= (changed & TIOCM_CTS ? EV_CTS : 0) | (changed & TIOCM_DSR ? EV_DSR : 0)
                | (changed & TIOCM_CD ? EV_RLSD : 0) | (changed & TIOCM_RI ? EV_RING : 0);
            FModem = lines;
        } else if (NotSupported(errno)) {
            FModemWorks = false;
        }
    }
    if (FTxBusy) {
        int outQue = 0;
        // A failed request counts as empty, so a device that cannot tell is not asked for ever.
        if (::ioctl(FFd, TIOCOUTQ, &outQue) != 0 || outQue == 0) {
            FTxBusy = false;
            FTxQueued = 0;
            FTxCheck = Clock::time_point::max();
            FEventsPending |= EV_TXEMPTY;
        } else {
            // 100 bytes at 1000 microseconds each are looked at again after 101 ms, one of them as
            // a margin.
            FTxQueued = static_cast<std::uint32_t>(outQue);
            // The driver says nothing when its queue runs empty: look again
            // when it should have.
            FTxCheck = Now + std::chrono::microseconds(std::uint64_t(outQue) * FCharMicroseconds + 1000);
        }
    }
}

std::uint32_t TTermiosBackEnd::PendingEvents(Clock::time_point Now)
{
    std::uint32_t events = FEventsPending & FMask;
    int inQue = 0;
    if (::ioctl(FFd, FIONREAD, &inQue) == 0) {
        const std::uint32_t waiting = static_cast<std::uint32_t>(inQue);
        // Bytes have left the queue since they were announced, so the mark comes down with them;
        // whatever lies above it is new.
        if (waiting < FRxSeen)
            FRxSeen = waiting;
        if (waiting > FRxQueued)
            FRxArrived = Now;
        FRxQueued = waiting;
        if (!(FMask & EV_RXCHAR) || waiting <= FRxSeen) {
            FRxHeldSince = Clock::time_point::max(); // nothing held back
        } else {
            if (FRxHeldSince == Clock::time_point::max())
                FRxHeldSince = Now;
            // With a count of 8 and 3 bytes waiting, the event is held until 5 more come, the line
            // pauses or MaxRxHold is over.
            if (waiting >= FRxEventCount || Now >= RxHoldEnd()) {
                events |= EV_RXCHAR;
                FRxSeen = waiting;
                FRxHeldSince = Clock::time_point::max();
            }
        }
    }
    // Clears just what is reported; bits outside FMask stay for a later wait that asks for them.
    FEventsPending &= ~events;
    return events;
}

TTermiosBackEnd::Clock::time_point TTermiosBackEnd::RxHoldEnd() const
{
    // Meaningful only while bytes are held: adding to an FRxHeldSince of max() would overflow, so
    // callers check or set it first.
    return std::min<Clock::time_point>(FRxArrived + std::chrono::microseconds(2 * FCharMicroseconds),
        FRxHeldSince + MaxRxHold);
}

// Keeps the marks in step with Read. With 10 bytes announced and all read, 4 new ones lie above a
// mark of 0; against 10 they would pass for old. Stops at 0, since a read may take more than the
// last look saw.
void TTermiosBackEnd::RxTaken(std::uint32_t Count)
{
    FRxSeen = FRxSeen > Count ? FRxSeen - Count : 0;
    FRxQueued = FRxQueued > Count ? FRxQueued - Count : 0;
}

// The time at which the event wait must look again unprompted, for output running empty or held
// bytes falling due; max() lets it sleep until a descriptor wakes it.
TTermiosBackEnd::Clock::time_point TTermiosBackEnd::NextLook() const
{
    if (FRxHeldSince != Clock::time_point::max())
        return std::min(FTxCheck, RxHoldEnd());
    return FTxCheck;
}
