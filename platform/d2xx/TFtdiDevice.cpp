/*
 * Offers a cable as overlapped serial calls in the Windows style, over a TFtdiWire. At most one
 * read and one event wait are pending; input from the wire goes through ring_ into the pending
 * read, and Raise hands events to the pending wait. mutex_ guards this state and is released
 * around calls to the wire. No timer runs here: a read's time-out takes effect when
 * GetOverlappedResult, ClearCommError, new input or Service looks at it, so some thread must wait
 * on the read or call Service again after the time it returned.
 */
#include "platform/d2xx/TFtdiDevice.h"

#include "platform/serial/TSignal.h"

#include <algorithm>

using namespace Win32;

namespace {
// One value per thread, so a call on another thread does not change the code LastError gives here.
thread_local DWORD lastError = 0;

// What a gone cable's calls report: the port takes it as the device lost.
constexpr DWORD GoneError = ERROR_ACCESS_DENIED;
} // namespace

TFtdiDevice::TFtdiDevice(std::unique_ptr<TFtdiWire> Wire) : wire_(std::move(Wire))
{
    // Comes after the members are built, as the wire may call Received from its own thread at
    // once.
    wire_->Start(*this);
}

TFtdiDevice::~TFtdiDevice()
{
    Close();
}

DWORD TFtdiDevice::LastError()
{
    return lastError;
}

void TFtdiDevice::SetLastError(DWORD Code)
{
    lastError = Code;
}

bool TFtdiDevice::Fail(DWORD Code)
{
    lastError = Code;
    return false;
}

// The caller holds mutex_, as for the helpers below up to ReadDueAt. The result is stored before
// the event is set, so a woken thread finds it.
void TFtdiDevice::Complete(OVERLAPPED* Overlapped, DWORD Result, DWORD Count)
{
    Overlapped->Internal = Result;
    Overlapped->InternalHigh = Count;
    if (Overlapped->hEvent)
        Overlapped->hEvent->Set();
    completed_.notify_all();
}

void TFtdiDevice::FillRead()
{
    const auto n = std::min<std::size_t>(ring_.size(), read_.Size - read_.Got);
    if (n == 0)
        return;
    std::copy_n(ring_.begin(), n, read_.Buffer + read_.Got);
    ring_.erase(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(n));
    read_.Got += static_cast<DWORD>(n);
    read_.LastByte = Clock::now();
}

// Does nothing without a pending read, so callers need not check. Clearing read_ makes room for
// the next ReadFile and loses Got.
void TFtdiDevice::EndRead(DWORD Result)
{
    if (!read_.Overlapped)
        return;
    Complete(read_.Overlapped, Result, read_.Got);
    read_ = TRead{};
}

void TFtdiDevice::EndWait(DWORD Events, DWORD Result)
{
    if (!waitOverlapped_)
        return;
    if (waitMask_)
        *waitMask_ = Events;
    Complete(waitOverlapped_, Result, 0);
    waitOverlapped_ = nullptr;
    waitMask_ = nullptr;
}

// Events outside the mask are dropped; the rest go to the pending wait together or stay in events_
// for the next WaitCommEvent.
void TFtdiDevice::Raise(DWORD Events)
{
    events_ |= Events & eventMask_;
    if (waitOverlapped_ && events_) {
        EndWait(events_, ERROR_SUCCESS);
        events_ = 0;
    }
}

bool TFtdiDevice::ReadDue(Clock::time_point Now) const
{
    return read_.Overlapped && (read_.Got == read_.Size || (read_.AnyByteEnds && read_.Got > 0) || Now >= ReadDueAt());
}

// With a Deadline 500 ms after the start, an interval of 20 ms and the last bytes at 100 ms, the
// read is due at 120 ms. The interval does not count before the first byte.
TFtdiDevice::Clock::time_point TFtdiDevice::ReadDueAt() const
{
    if (!read_.Overlapped)
        return Clock::time_point::max();
    const DWORD interval = timeOuts_.ReadIntervalTimeout;
    if (interval != 0 && interval != MAXDWORD && read_.Got > 0)
        return std::min(read_.Deadline, read_.LastByte + std::chrono::milliseconds(interval));
    return read_.Deadline;
}

bool TFtdiDevice::ReadFile(void* Buffer, DWORD Size, DWORD* Transferred, OVERLAPPED* Overlapped)
{
    std::lock_guard lock(mutex_);
    if (Transferred)
        *Transferred = 0;
    if (gone_ || closed_)
        return Fail(GoneError);
    if (!Buffer || Size == 0 || !Overlapped || read_.Overlapped)
        return Fail(ERROR_INVALID_PARAMETER);

    const COMMTIMEOUTS& t = timeOuts_;
    // Buffer and Overlapped are kept past the return when the read stays pending, so both must
    // live until it ends.
    read_.Overlapped = Overlapped;
    read_.Buffer = static_cast<std::uint8_t*>(Buffer);
    read_.Size = Size;
    const bool returnAtOnce
        = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
    read_.AnyByteEnds = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD;
    const std::uint64_t total = read_.AnyByteEnds
        ? t.ReadTotalTimeoutConstant
        : std::uint64_t(t.ReadTotalTimeoutMultiplier) * Size + t.ReadTotalTimeoutConstant;
    if (total != 0 && !(read_.AnyByteEnds && t.ReadTotalTimeoutConstant == MAXDWORD))
        read_.Deadline = TimeOutEnd(Clock::now(), total);
    Overlapped->Internal = STATUS_PENDING;
    Overlapped->InternalHigh = 0;

    FillRead();
    if (returnAtOnce || ReadDue(Clock::now())) {
        // Saved first, as EndRead resets read_.
        const DWORD got = read_.Got;
        EndRead(ERROR_SUCCESS);
        if (Transferred)
            *Transferred = got;
        lastError = ERROR_SUCCESS;
        return true;
    }
    return Fail(ERROR_IO_PENDING);
}

bool TFtdiDevice::WriteFile(const void* Buffer, DWORD Size, DWORD* Transferred, OVERLAPPED* Overlapped)
{
    if (Transferred)
        *Transferred = 0;
    {
        std::lock_guard lock(mutex_);
        if (gone_ || closed_)
            return Fail(GoneError);
    }
    if (!Buffer || Size == 0)
        return Fail(ERROR_INVALID_PARAMETER);
    std::uint32_t sent = 0;
    // Sent without mutex_, which Received needs: a slow write would otherwise hold up input.
    const bool ok = wire_->Send(static_cast<const std::uint8_t*>(Buffer), Size, sent);
    if (!ok) {
        Lost();
        return Fail(GoneError);
    }
    std::lock_guard lock(mutex_);
    // The write is over by now, so Overlapped is completed before the call returns and does not
    // stay pending.
    if (Overlapped)
        Complete(Overlapped, ERROR_SUCCESS, sent);
    if (Transferred)
        *Transferred = sent;
    Raise(EV_TXEMPTY);
    lastError = ERROR_SUCCESS;
    return true;
}

bool TFtdiDevice::WaitCommEvent(DWORD* Mask, OVERLAPPED* Overlapped)
{
    std::lock_guard lock(mutex_);
    if (gone_ || closed_)
        return Fail(GoneError);
    if (!Overlapped || waitOverlapped_)
        return Fail(ERROR_INVALID_PARAMETER);
    // Events gathered since the last wait answer at once; otherwise input that came between two
    // waits would go unnoticed until more arrived.
    if (events_) {
        if (Mask)
            *Mask = events_;
        events_ = 0;
        Complete(Overlapped, ERROR_SUCCESS, 0);
        lastError = ERROR_SUCCESS;
        return true;
    }
    Overlapped->Internal = STATUS_PENDING;
    waitOverlapped_ = Overlapped;
    // EndWait writes through this pointer later, so it must stay valid until the wait ends.
    waitMask_ = Mask;
    return Fail(ERROR_IO_PENDING);
}

bool TFtdiDevice::GetOverlappedResult(OVERLAPPED* Overlapped, DWORD* Transferred, bool Wait)
{
    if (!Overlapped)
        return Fail(ERROR_INVALID_PARAMETER);
    std::unique_lock lock(mutex_);
    for (;;) {
        // A read past its time ends as a success with the bytes it has.
        if (Overlapped == read_.Overlapped && ReadDue(Clock::now()))
            EndRead(ERROR_SUCCESS);
        if (Overlapped->Internal != STATUS_PENDING || !Wait)
            break;
        // An event wait has no time limit; a read is looked at again when due, even if no input
        // comes.
        const auto due = Overlapped == read_.Overlapped ? ReadDueAt() : Clock::time_point::max();
        if (due != Clock::time_point::max())
            completed_.wait_until(lock, due);
        else
            completed_.wait(lock);
    }
    if (Transferred)
        *Transferred = Overlapped->InternalHigh;
    if (Overlapped->Internal == STATUS_PENDING)
        return Fail(ERROR_IO_INCOMPLETE);
    if (Overlapped->Internal != ERROR_SUCCESS)
        return Fail(Overlapped->Internal);
    lastError = ERROR_SUCCESS;
    return true;
}

bool TFtdiDevice::SetCommMask(DWORD Mask)
{
    std::lock_guard lock(mutex_);
    if (gone_ || closed_)
        return Fail(GoneError);
    eventMask_ = Mask;
    // Events that came before a new wait is armed are kept for it: input
    // that arrived meanwhile must not go unannounced.
    events_ &= Mask;
    // A wait in progress ends with no event, as the system's does.
    EndWait(0, ERROR_SUCCESS);
    return true;
}

bool TFtdiDevice::SetCommTimeouts(const COMMTIMEOUTS& TimeOuts)
{
    std::lock_guard lock(mutex_);
    if (gone_ || closed_)
        return Fail(GoneError);
    // A pending read keeps its Deadline, but ReadDueAt uses the new interval for it.
    timeOuts_ = TimeOuts;
    return true;
}

bool TFtdiDevice::SetCommState(const DCB& State)
{
    bool on;
    {
        std::lock_guard lock(mutex_);
        if (gone_ || closed_)
            return Fail(GoneError);
        on = break_;
    }
    if (!wire_->SetLine(State, on))
        return Fail(GoneError);
    std::lock_guard lock(mutex_);
    // Stored after success, for SetBreak to send again with the new break state.
    state_ = State;
    return true;
}

bool TFtdiDevice::SetBreak(bool On)
{
    DCB state;
    {
        std::lock_guard lock(mutex_);
        if (gone_ || closed_)
            return Fail(GoneError);
        state = state_;
    }
    if (!wire_->SetLine(state, On))
        return Fail(GoneError);
    std::lock_guard lock(mutex_);
    break_ = On;
    return true;
}

bool TFtdiDevice::ClearCommError(DWORD* Errors, COMSTAT* Status)
{
    std::lock_guard lock(mutex_);
    if (gone_ || closed_)
        return Fail(GoneError);
    if (ReadDue(Clock::now()))
        EndRead(ERROR_SUCCESS);
    if (Errors)
        *Errors = errors_;
    // Cleared even when Errors is null, so a caller that passes none loses them.
    errors_ = 0;
    if (Status)
        *Status = COMSTAT{ 0, static_cast<DWORD>(ring_.size()), 0 };
    return true;
}

bool TFtdiDevice::GetCommModemStatus(DWORD* ModemStatus)
{
    {
        std::lock_guard lock(mutex_);
        if (gone_ || closed_)
            return Fail(GoneError);
    }
    std::uint32_t status = 0;
    if (!wire_->ModemStatus(status)) {
        Lost();
        return Fail(GoneError);
    }
    if (ModemStatus)
        *ModemStatus = status;
    return true;
}

bool TFtdiDevice::PurgeComm(DWORD Flags)
{
    {
        std::lock_guard lock(mutex_);
        if (gone_ || closed_)
            return Fail(GoneError);
        if (Flags & PURGE_RXABORT)
            EndRead(ERROR_OPERATION_ABORTED);
        if (Flags & PURGE_RXCLEAR)
            ring_.clear();
    }
    const bool rx = Flags & PURGE_RXCLEAR;
    const bool tx = Flags & PURGE_TXCLEAR;
    if ((rx || tx) && !wire_->Purge(rx, tx))
        return Fail(GoneError);
    return true;
}

bool TFtdiDevice::CancelIo()
{
    std::lock_guard lock(mutex_);
    EndRead(ERROR_OPERATION_ABORTED);
    EndWait(0, ERROR_OPERATION_ABORTED);
    return true;
}

void TFtdiDevice::Close()
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        // Set before the wire closes, so input still on its way is dropped.
        closed_ = true;
        EndRead(ERROR_OPERATION_ABORTED);
        EndWait(0, ERROR_OPERATION_ABORTED);
    }
    // Called outside the lock, as a wire's Close may join a thread that is waiting for mutex_ in
    // Received.
    wire_->Close();
}

void TFtdiDevice::Received(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0)
        return;
    std::lock_guard lock(mutex_);
    if (closed_)
        return;
    const std::size_t room = RingSize - ring_.size();
    if (Size > room) {
        errors_ |= CE_RXOVER;
        Size = room;
    }
    ring_.insert(ring_.end(), Data, Data + Size);
    if (read_.Overlapped) {
        FillRead();
        if (ReadDue(Clock::now()))
            EndRead(ERROR_SUCCESS);
    }
    // Raised even when the pending read took all the bytes; EV_ERR repeats with new input until
    // ClearCommError clears CE_RXOVER.
    Raise(EV_RXCHAR | (errors_ & CE_RXOVER ? EV_ERR : 0));
}

void TFtdiDevice::LineErrors(DWORD Errors)
{
    if (Errors == 0)
        return;
    std::lock_guard lock(mutex_);
    if (closed_)
        return;
    errors_ |= Errors;
    Raise(EV_ERR | (Errors & CE_BREAK ? EV_BREAK : 0));
}

void TFtdiDevice::Lost()
{
    std::lock_guard lock(mutex_);
    // The loss may be reported more than once, as by several failed writes; the first report ends
    // the pending calls.
    if (gone_)
        return;
    gone_ = true;
    EndRead(GoneError);
    EndWait(0, GoneError);
}

DWORD TFtdiDevice::Service()
{
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    if (ReadDue(now))
        EndRead(ERROR_SUCCESS);
    const auto due = ReadDueAt();
    if (due == Clock::time_point::max())
        return INFINITE;
    // Rounded up, so that 2.3 ms gives 3 and the caller does not come back just before the read is
    // due.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    return static_cast<DWORD>(std::max<long long>(left, 0));
}
