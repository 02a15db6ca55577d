/*
 * Gives a Linux tty the overlapped reads, writes and event waits of a Win32 serial port. Read,
 * Write and WaitEvent each fill an Op and pass it to Issue, which marks the OVERLAPPED pending and
 * calls Serve. Serve moves what it can without blocking, completes what is finished or due, and
 * returns the milliseconds until it should run again. No thread is started here: pending work
 * advances when a caller comes in, chiefly one waiting in Result or WaitForSignals. mutex_ guards
 * the operations, and Lose ends them all once the device is gone.
 */
#include "platform/serial/TSerialFile.h"

#include "platform/serial/SerialErrno.h"
#include "platform/serial/SerialTermios.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Win32;

namespace {
// Returns false in every case, so that a caller can set the error and return in one expression.
bool Fail(DWORD Code)
{
    SetLastError(Code);
    return false;
}

// Calls a device without the call being a verdict on it.
bool NotSupported(int Error)
{
    return Error == ENOTTY || Error == EINVAL;
}
} // namespace

TSerialFile* TSerialFile::Open(const QString& Path)
{
    const QByteArray path = Path.toLocal8Bit();
    if (path.isEmpty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // O_NONBLOCK keeps the open from waiting for a carrier and makes later transfers return EAGAIN
    // instead of blocking; O_NOCTTY keeps the tty from becoming the controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(SerialErrno::FromOpen(errno));
        return nullptr;
    }
    // The lock keeps out the programs that take it; the exclusive mode also
    // those that open the device without asking.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (::ioctl(fd, TIOCEXCL) != 0 && !NotSupported(errno))) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        SetLastError(SerialErrno::FromOpen(error));
        return nullptr;
    }
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0) {
        ::close(fd);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Edge-triggered: a wake-up means something changed, so bytes left
    // unread in the queue never keep a waiting thread busy. A file that
    // cannot be watched (not a device) is refused later by the type check.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT | EPOLLET;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
    // The new object owns both descriptors and closes them in its destructor.
    return new TSerialFile(fd, epoll);
}

TSerialFile::TSerialFile(int Fd, int Epoll) : fd_(Fd), epoll_(Epoll)
{
    std::lock_guard lock(mutex_);
    WatchLine(Clock::now()); // the counters and lines as found
    // The first look compares with the initial members, not with an earlier state of the line.
    // What it found is dropped, or the first wait would report changes that never happened.
    errors_ = eventsPending_ = 0;
}

TSerialFile::~TSerialFile()
{
    {
        std::lock_guard lock(mutex_);
        // Signals whatever is still pending, so that no OVERLAPPED is left at STATUS_PENDING.
        EndAll(ERROR_OPERATION_ABORTED);
    }
    ::close(epoll_);
    // A pseudo-terminal keeps the mode while its other side is open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

DWORD TSerialFile::FileType() const
{
    // Open takes any path it can open and lock, so this is where a caller learns that it is not a
    // character device.
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        SetLastError(SerialErrno::FromIo(errno));
        return FILE_TYPE_UNKNOWN;
    }
    if (S_ISCHR(info.st_mode))
        return FILE_TYPE_CHAR;
    if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || S_ISBLK(info.st_mode))
        return FILE_TYPE_DISK;
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        return FILE_TYPE_PIPE;
    return FILE_TYPE_UNKNOWN;
}

// ---------------------------------------------------------------- settings

bool TSerialFile::SetState(const DCB& Dcb)
{
    std::lock_guard lock(mutex_);
    if (FailIfLost())
        return false;
    // Starting from the current settings keeps the flags that FromDcb does not touch.
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0)
        return Fail(SerialErrno::FromIo(errno));
    // FromDcb has already set the last error.
    if (!SerialTermios::FromDcb(Dcb, settings))
        return false;
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0)
        return Fail(SerialErrno::FromIo(errno));
    // A device without modem lines counts as success. On a real failure errno is left for the
    // caller to translate.
    auto line = [this](int Bit, bool On) {
        if (::ioctl(fd_, On ? TIOCMBIS : TIOCMBIC, &Bit) != 0 && !NotSupported(errno))
            return false;
        return true;
    };
    // A line under handshake control is not forced to a level here.
    if (Dcb.fDtrControl != DTR_CONTROL_HANDSHAKE && !line(TIOCM_DTR, Dcb.fDtrControl == DTR_CONTROL_ENABLE))
        return Fail(SerialErrno::FromIo(errno));
    if (Dcb.fRtsControl != RTS_CONTROL_HANDSHAKE && !line(TIOCM_RTS, Dcb.fRtsControl == RTS_CONTROL_ENABLE))
        return Fail(SerialErrno::FromIo(errno));
    // WatchLine and RxHoldEnd derive their waiting times from this.
    charMicroseconds_ = SerialTermios::CharacterMicroseconds(Dcb);
    return true;
}

bool TSerialFile::SetTimeouts(const COMMTIMEOUTS& TimeOuts)
{
    std::lock_guard lock(mutex_);
    if (FailIfLost())
        return false;
    // A read in progress keeps the total time-out worked out when it was issued, but ReadDueAt
    // takes the new interval at its next look.
    timeOuts_ = TimeOuts;
    return true;
}

bool TSerialFile::SetMask(DWORD EventMask)
{
    std::lock_guard lock(mutex_);
    if (FailIfLost())
        return false;
    mask_ = EventMask;
    // As on Windows, changing the mask ends a pending wait successfully with no events.
    if (wait_.overlapped) {
        *wait_.mask = 0;
        Complete(wait_, ERROR_SUCCESS);
    }
    return true;
}

bool TSerialFile::Break(bool On)
{
    std::lock_guard lock(mutex_);
    if (FailIfLost())
        return false;
    if (::ioctl(fd_, On ? TIOCSBRK : TIOCCBRK) != 0 && !NotSupported(errno))
        return Fail(SerialErrno::FromIo(errno));
    return true;
}

// ---------------------------------------------------------------- transfers

bool TSerialFile::Issue(Op& Operation, OVERLAPPED* Overlapped, DWORD* Transferred)
{
    // The caller holds mutex_ and has filled the operation's own fields. The OVERLAPPED and the
    // buffers behind it must stay valid until the operation completes, because later calls of
    // Serve write to them.
    Operation.overlapped = Overlapped;
    Operation.ended.Reset();
    Overlapped->Internal = STATUS_PENDING;
    Overlapped->InternalHigh = 0;
    if (Overlapped->hEvent)
        Overlapped->hEvent->Reset();
    // The operation may complete right here; then the result is returned at once and
    // ERROR_IO_PENDING is not reported.
    Serve();
    if (Overlapped->Internal == STATUS_PENDING) {
        wake_.Set(); // the waiting thread takes the new time-outs into account
        return Fail(ERROR_IO_PENDING);
    }
    if (Transferred)
        *Transferred = Overlapped->InternalHigh;
    return Overlapped->Internal == ERROR_SUCCESS || Fail(Overlapped->Internal);
}

bool TSerialFile::Read(void* Buffer, DWORD Size, DWORD* Transferred, OVERLAPPED* Overlapped)
{
    std::lock_guard lock(mutex_);
    if (Transferred)
        *Transferred = 0;
    if (FailIfLost())
        return false;
    // A non-null overlapped marks the operation as busy, so only one read can be pending at a
    // time.
    if (read_.overlapped || !Overlapped)
        return Fail(ERROR_INVALID_PARAMETER);
    const auto now = Clock::now();
    read_.buffer = static_cast<unsigned char*>(Buffer);
    read_.size = Size;
    read_.done = 0;
    read_.last = now;
    const COMMTIMEOUTS& t = timeOuts_;
    // The largest time point stands for no limit.
    read_.total = Clock::time_point::max();
    // With these values the read waits up to the constant for a first byte, and ProgressRead ends
    // it as soon as some bytes are there. Otherwise the total grows with the size: multiplier 10,
    // constant 100 and 20 bytes give 300 ms, computed in 64 bits so that the product cannot wrap.
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD && t.ReadTotalTimeoutConstant
        && t.ReadTotalTimeoutConstant != MAXDWORD)
        read_.total = TimeOutEnd(now, t.ReadTotalTimeoutConstant);
    else if (t.ReadTotalTimeoutMultiplier || t.ReadTotalTimeoutConstant)
        read_.total = TimeOutEnd(now, std::uint64_t(t.ReadTotalTimeoutMultiplier) * Size + t.ReadTotalTimeoutConstant);
    return Issue(read_, Overlapped, Transferred);
}

bool TSerialFile::Write(const void* Buffer, DWORD Size, DWORD* Transferred, OVERLAPPED* Overlapped)
{
    std::lock_guard lock(mutex_);
    if (Transferred)
        *Transferred = 0;
    if (FailIfLost())
        return false;
    if (write_.overlapped || !Overlapped)
        return Fail(ERROR_INVALID_PARAMETER);
    const auto now = Clock::now();
    // Op has one buffer type for both directions; ProgressWrite only reads from it.
    write_.buffer = static_cast<unsigned char*>(const_cast<void*>(Buffer));
    write_.size = Size;
    write_.done = 0;
    const COMMTIMEOUTS& t = timeOuts_;
    write_.total = t.WriteTotalTimeoutMultiplier || t.WriteTotalTimeoutConstant
        ? TimeOutEnd(now, std::uint64_t(t.WriteTotalTimeoutMultiplier) * Size + t.WriteTotalTimeoutConstant)
        : Clock::time_point::max();
    return Issue(write_, Overlapped, Transferred);
}

bool TSerialFile::WaitEvent(DWORD* EventMask, OVERLAPPED* Overlapped)
{
    std::lock_guard lock(mutex_);
    if (FailIfLost())
        return false;
    if (wait_.overlapped || !Overlapped || !EventMask)
        return Fail(ERROR_INVALID_PARAMETER);
    *EventMask = 0;
    // The events are stored through this pointer at completion, perhaps long after this call has
    // returned.
    wait_.mask = EventMask;
    return Issue(wait_, Overlapped, nullptr);
}

TSerialFile::Op* TSerialFile::Find(const OVERLAPPED* Overlapped)
{
    // Complete clears the pointer, so only operations still pending are found.
    for (Op* op : { &read_, &write_, &wait_ })
        if (op->overlapped == Overlapped)
            return op;
    return nullptr;
}

bool TSerialFile::Result(OVERLAPPED* Overlapped, DWORD* Transferred, bool Wait)
{
    std::unique_lock lock(mutex_);
    // Serving first lets even a call without Wait make progress and see a result that is just due.
    Serve();
    if (Overlapped->Internal == STATUS_PENDING) {
        Op* op = Find(Overlapped);
        if (!op || !Wait)
            return Fail(ERROR_IO_INCOMPLETE);
        TSignal* ended = &op->ended;
        // A wake-up may mean only that some bytes moved, so the state is tested again each time.
        while (Overlapped->Internal == STATUS_PENDING) {
            // The callback takes mutex_ itself, and other threads need it to issue or cancel, so
            // it must be free during the wait.
            lock.unlock();
            const DWORD waited = TSignal::WaitAny(&ended, 1, TSignal::Infinite, &epoll_, 1, [this] {
                std::lock_guard serving(mutex_);
                return Serve();
            });
            lock.lock();
            if (waited == TSignal::Failed && Overlapped->Internal == STATUS_PENDING)
                return Fail(ERROR_GEN_FAILURE);
        }
    }
    if (Transferred)
        *Transferred = Overlapped->InternalHigh;
    return Overlapped->Internal == ERROR_SUCCESS || Fail(Overlapped->Internal);
}

bool TSerialFile::Cancel()
{
    std::lock_guard lock(mutex_);
    // Bytes moved before the cancel are still counted, as Complete stores done in InternalHigh.
    EndAll(ERROR_OPERATION_ABORTED);
    return true;
}

bool TSerialFile::Purge(DWORD Flags)
{
    std::lock_guard lock(mutex_);
    // The aborts come before the test for a lost device, so they do not depend on the device.
    if (Flags & PURGE_RXABORT && read_.overlapped)
        Complete(read_, ERROR_OPERATION_ABORTED);
    if (Flags & PURGE_TXABORT && write_.overlapped)
        Complete(write_, ERROR_OPERATION_ABORTED);
    if (FailIfLost())
        return false;
    // Bit 1 is input and bit 2 output, which makes the value an index into which; both together
    // give 3, TCIOFLUSH.
    const int queues = (Flags & PURGE_RXCLEAR ? 1 : 0) | (Flags & PURGE_TXCLEAR ? 2 : 0);
    if (queues) {
        static const int which[] = { 0, TCIFLUSH, TCOFLUSH, TCIOFLUSH };
        if (::tcflush(fd_, which[queues]) != 0 && !NotSupported(errno))
            return Fail(SerialErrno::FromIo(errno));
        // The queue is empty now, so bytes that arrive from here on count as new.
        if (Flags & PURGE_RXCLEAR)
            rxSeen_ = FRxQueued = 0;
    }
    return true;
}

// ---------------------------------------------------------------- line state

bool TSerialFile::ModemStatus(DWORD* Status)
{
    std::lock_guard lock(mutex_);
    if (FailIfLost())
        return false;
    // A device found without modem lines (a pseudo-terminal) is not asked
    // again; a hang-up shows in the look for one above.
    int lines = 0;
    if (modemWorks_ && ::ioctl(fd_, TIOCMGET, &lines) != 0) {
        if (!NotSupported(errno)) {
            // Translated before Lose, whose system call may change errno.
            const DWORD error = SerialErrno::FromIo(errno);
            Lose();
            return Fail(error);
        }
        lines = 0; // no modem lines: the device is there all the same
    }
    if (Status)
        *Status = (lines & TIOCM_CTS ? MS_CTS_ON : 0) | (lines & TIOCM_DSR ? MS_DSR_ON : 0)
            | (lines & TIOCM_RI ? MS_RING_ON : 0) | (lines & TIOCM_CD ? MS_RLSD_ON : 0);
    return true;
}

bool TSerialFile::ClearError(DWORD* Errors, COMSTAT* Status)
{
    std::lock_guard lock(mutex_);
    Serve(); // looks for a hang-up first
    if (lost_)
        return Fail(ERROR_ACCESS_DENIED);
    int inQue = 0;
    if (::ioctl(fd_, FIONREAD, &inQue) != 0 && !NotSupported(errno)) {
        const DWORD error = SerialErrno::FromIo(errno);
        Lose();
        return Fail(error);
    }
    // Serve has just looked at the output queue, unless nothing was written
    // since it ran empty.
    const DWORD outQue = txBusy_ ? FTxQueued : 0;
    if (Errors)
        *Errors = errors_;
    // Cleared even if the caller passed no Errors pointer, so each error is reported by one look
    // only.
    errors_ = 0;
    if (Status)
        *Status = COMSTAT{ 0, static_cast<DWORD>(inQue), outQue };
    return true;
}

// ---------------------------------------------------------------- serving

DWORD TSerialFile::WaitForSignals(TSignal* const* Signals, std::size_t Count, DWORD Milliseconds)
{
    const int extra[] = { epoll_, wake_.Handle() };
    return TSignal::WaitAny(Signals, Count, Milliseconds, extra, 2, [this] {
        std::lock_guard lock(mutex_);
        // Reset before serving: PendingEvents may set wake_ again, and a later reset would lose
        // that.
        wake_.Reset();
        return Serve();
    });
}

DWORD TSerialFile::Serve()
{
    // The order matters. A pending read takes its bytes before PendingEvents counts the queue, so
    // they raise no EV_RXCHAR, and a write sets txBusy_ before WatchLine looks at the output
    // queue.
    Harvest();
    if (lost_)
        return TSignal::Infinite;
    const auto now = Clock::now();
    if (read_.overlapped)
        ProgressRead(now);
    if (write_.overlapped)
        ProgressWrite(now);
    WatchLine(now);
    // The transfers above may have found the device gone and ended the wait already.
    if (wait_.overlapped && !lost_) {
        if (const DWORD events = PendingEvents(now)) {
            *wait_.mask = events;
            Complete(wait_, ERROR_SUCCESS);
        }
    }
    return UntilNext(now);
}

void TSerialFile::Harvest()
{
    epoll_event events[4];
    // A zero time-out only collects what is there. epoll reports hang-ups and errors without being
    // asked for them.
    const int n = ::epoll_wait(epoll_, events, 4, 0);
    for (int i = 0; i < n; ++i)
        if (events[i].events & (EPOLLHUP | EPOLLERR))
            Lose();
}

void TSerialFile::ProgressRead(Clock::time_point Now)
{
    Op& op = read_;
    // Reads until the request is full or the queue is empty. A request for 0 bytes skips the loop
    // and completes at once.
    while (op.done < op.size) {
        const ssize_t n = ::read(fd_, op.buffer + op.done, op.size - op.done);
        if (n > 0) {
            op.done += static_cast<DWORD>(n);
            op.last = Now;
            RxTaken(static_cast<DWORD>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        Lose(); // end of file or an I/O error: the device is gone
        return;
    }
    const COMMTIMEOUTS& t = timeOuts_;
    // With interval MAXDWORD and both totals 0 the read ends with whatever was waiting, even
    // nothing. With a non-zero multiplier it ends once at least one byte has come.
    const bool immediate = t.ReadIntervalTimeout == MAXDWORD
        && (t.ReadTotalTimeoutMultiplier == 0 ? t.ReadTotalTimeoutConstant == 0 : op.done > 0);
    // A time-out is no error: the read succeeds with the smaller count in InternalHigh.
    if (op.done == op.size || immediate || Now >= ReadDueAt())
        Complete(op, ERROR_SUCCESS);
}

void TSerialFile::ProgressWrite(Clock::time_point Now)
{
    Op& op = write_;
    while (op.done < op.size) {
        const ssize_t n = ::write(fd_, op.buffer + op.done, op.size - op.done);
        if (n > 0) {
            op.done += static_cast<DWORD>(n);
            // The driver holds bytes now, so WatchLine follows its queue until it is empty and
            // then raises EV_TXEMPTY.
            txBusy_ = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        Lose();
        return;
    }
    // As with reads, running out of time completes the write successfully with what was sent so
    // far.
    if (op.done == op.size || Now >= op.total)
        Complete(op, ERROR_SUCCESS);
}

void TSerialFile::WatchLine(Clock::time_point Now)
{
    if (countersWork_) {
        serial_icounter_struct counters{};
        if (::ioctl(fd_, TIOCGICOUNT, &counters) == 0) {
            const int now[5]
                = { counters.buf_overrun, counters.overrun, counters.parity, counters.frame, counters.brk };
            static const DWORD bits[5] = { CE_RXOVER, CE_OVERRUN, CE_RXPARITY, CE_FRAME, CE_BREAK };
            for (int i = 0; i < 5; ++i) {
                // Any difference from the last look counts, so the size of a counter does not
                // matter. Several errors between two looks show as one.
                if (now[i] != counters_[i]) {
                    errors_ |= bits[i];
                    eventsPending_ |= bits[i] == CE_BREAK ? EV_BREAK : EV_ERR;
                }
                counters_[i] = now[i];
            }
        } else {
            countersWork_ = false; // a pseudo-terminal counts nothing
        }
    }
    if (modemWorks_) {
        int lines = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) == 0) {
            // The XOR leaves the bits that differ from the last look. A line that changed and went
            // back in between goes unnoticed.
            const int changed = lines ^ modem_;
            if (changed & TIOCM_CTS)
                eventsPending_ |= EV_CTS;
            if (changed & TIOCM_DSR)
                eventsPending_ |= EV_DSR;
            if (changed & TIOCM_CD)
                eventsPending_ |= EV_RLSD;
            if (changed & TIOCM_RI)
                eventsPending_ |= EV_RING;
            modem_ = lines;
        } else if (NotSupported(errno)) {
            modemWorks_ = false;
        }
    }
    if (txBusy_) {
        int outQue = 0;
        // A device that cannot tell its queue length is taken as empty, otherwise txBusy_ would
        // never end.
        if (::ioctl(fd_, TIOCOUTQ, &outQue) != 0 || outQue == 0) {
            txBusy_ = false;
            FTxQueued = 0;
            txCheck_ = Clock::time_point::max();
            eventsPending_ |= EV_TXEMPTY;
        } else {
            // 100 bytes at 1042 microseconds each give a next look after 105.2 ms, one of them
            // spare.
            FTxQueued = static_cast<DWORD>(outQue);
            // The driver says nothing when its queue runs empty: look again
            // when it should have.
            txCheck_ = Now + std::chrono::microseconds(std::uint64_t(outQue) * charMicroseconds_ + 1000);
        }
    }
}

DWORD TSerialFile::PendingEvents(Clock::time_point Now)
{
    // Events outside the mask stay in eventsPending_ and are reported if a later mask includes
    // them.
    DWORD events = eventsPending_ & mask_;
    int inQue = 0;
    if (::ioctl(fd_, FIONREAD, &inQue) == 0) {
        const DWORD waiting = static_cast<DWORD>(inQue);
        // The queue can have shrunk since the last look; without this, new bytes up to the old
        // count would go unreported.
        if (waiting < rxSeen_)
            rxSeen_ = waiting;
        if (waiting > FRxQueued)
            FRxArrived = Now;
        FRxQueued = waiting;
        // rxSeen_ is the part of the queue already reported, so only bytes beyond it can raise
        // EV_RXCHAR.
        if (!(mask_ & EV_RXCHAR) || waiting <= rxSeen_) {
            FRxHeldSince = Clock::time_point::max(); // nothing held back
        } else {
            if (FRxHeldSince == Clock::time_point::max()) {
                FRxHeldSince = Now;
                // Whoever serves here, the waiting thread must wake when the
                // hold ends: it looks again and takes the new time.
                wake_.Set();
            }
            // The whole queue is compared, not just the new bytes: with a count of 10, 4 waiting
            // bytes are held until 10 wait or the hold ends.
            if (waiting >= FRxEventCount || Now >= RxHoldEnd()) {
                events |= EV_RXCHAR;
                rxSeen_ = waiting;
                FRxHeldSince = Clock::time_point::max();
            }
        }
    }
    // Reported events are removed, so each change is delivered once.
    eventsPending_ &= ~events;
    return events;
}

TSerialFile::Clock::time_point TSerialFile::RxHoldEnd() const
{
    // Two character times without an arrival count as a pause, about 2.1 ms at 9600 baud with
    // 10-bit characters. MaxRxHold bounds the delay when bytes keep coming. Call this only while
    // FRxHeldSince is set, as adding to the largest time point would overflow.
    return std::min<Clock::time_point>(FRxArrived + std::chrono::microseconds(2 * charMicroseconds_),
        FRxHeldSince + MaxRxHold);
}

void TSerialFile::RxTaken(DWORD Count)
{
    // Reads take the oldest bytes, which are the reported ones. With 5 of 8 reported and 6 taken,
    // rxSeen_ drops to 0 and the last 2 still count as new. The test keeps the unsigned value from
    // wrapping.
    rxSeen_ = rxSeen_ > Count ? rxSeen_ - Count : 0;
    FRxQueued = FRxQueued > Count ? FRxQueued - Count : 0;
}

bool TSerialFile::SetRxEventCount(DWORD Count)
{
    std::lock_guard lock(mutex_);
    if (lost_)
        return Fail(ERROR_ACCESS_DENIED);
    // A count of 0 acts as 1, reporting each arrival.
    const DWORD count = std::max<DWORD>(Count, 1);
    const bool sooner = count < FRxEventCount;
    FRxEventCount = count;
    // Bytes held back may be due now: the waiting thread looks again.
    if (sooner && wait_.overlapped && FRxHeldSince != Clock::time_point::max())
        wake_.Set();
    return true;
}

DWORD TSerialFile::UntilNext(Clock::time_point Now) const
{
    // The earliest deadline wins; txCheck_ is the largest time point while nothing is being sent.
    auto next = txCheck_;
    if (wait_.overlapped && FRxHeldSince != Clock::time_point::max())
        next = std::min(next, RxHoldEnd());
    if (read_.overlapped)
        next = std::min(next, ReadDueAt());
    if (write_.overlapped)
        next = std::min(next, write_.total);
    if (next == Clock::time_point::max())
        return TSignal::Infinite;
    if (next <= Now)
        return 0;
    // Rounded up, so that the deadline has passed when the wait ends.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(next - Now).count();
    // 1500 microseconds give 2 ms; cut to 1, the wait would end early and Serve would find nothing
    // due.
    return static_cast<DWORD>((left + 999) / 1000);
}

TSerialFile::Clock::time_point TSerialFile::ReadDueAt() const
{
    const DWORD interval = timeOuts_.ReadIntervalTimeout;
    // The interval runs only after a first byte, from the last arrival. 0 means no interval, and
    // MAXDWORD is a mode that ProgressRead handles itself.
    if (read_.done > 0 && interval != 0 && interval != MAXDWORD)
        return std::min(read_.total, read_.last + std::chrono::milliseconds(interval));
    return read_.total;
}

void TSerialFile::Complete(Op& Operation, DWORD Result)
{
    // Needs mutex_ and a pending operation, since the pointer is used unchecked. Count and result
    // are stored before the signals because a woken thread reads them.
    OVERLAPPED* overlapped = Operation.overlapped;
    Operation.overlapped = nullptr;
    overlapped->InternalHigh = Operation.done;
    overlapped->Internal = Result;
    Operation.ended.Set();
    if (overlapped->hEvent)
        overlapped->hEvent->Set();
}

void TSerialFile::EndAll(DWORD Result)
{
    for (Op* op : { &read_, &write_, &wait_ })
        if (op->overlapped)
            Complete(*op, Result);
}

void TSerialFile::Lose()
{
    // Several paths can notice the same loss; only the first acts on it.
    if (lost_)
        return;
    lost_ = true;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd_, nullptr);
    EndAll(ERROR_ACCESS_DENIED);
}

bool TSerialFile::FailIfLost()
{
    // Looks for a hang-up first, so the current call already fails on it. Fail returns false, so
    // the result is true when the device is lost, and the last error is untouched otherwise.
    Harvest();
    return lost_ && !Fail(ERROR_ACCESS_DENIED);
}
