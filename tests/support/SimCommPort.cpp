/*
 * Stands in for a serial port by passing writes straight to a simulated peer and scheduling the
 * peer's output on the event loop. Each chunk waits in onTheWay_ until its timer delivers it as a
 * read event or a direct read collects it through held_, whichever comes first. Closing drops both
 * stores and cancels the timers. The callbacks may call back into the port, so state is updated
 * before they run and open_ is checked again after some of them.
 */
#include "tests/support/SimCommPort.h"

#include "tests/support/SimController.h"

#include <QTimer>
#include <algorithm>
#include <cstring>

SimCommPort::SimCommPort(TComponent* AOwner, SimController* Peer)
    : TCommPort(AOwner, 19200, sParityOdd, 8, sStopBits1)
    , peer_(Peer)
    , context_(std::make_unique<QObject>())
{
    clock_.start();
}

SimCommPort::~SimCommPort()
{
    // Here, while this class's steps still exist.
    Close();
}

bool SimCommPort::Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits)
{
    // Closing first drops the bytes and timers of the former session, so none of them reach the
    // new one.
    if (open_)
        CloseWith(0, ccReasonReOpen);
    SetBaudRate(BaudRate);
    SetParity(Parity);
    SetDataBits(DataBits);
    SetStopBits(StopBits);
    DoOnOpening(Name, 0);
    open_ = true;
    DoOnOpen(Name, 0);
    // The port may have been closed during DoOnOpen; then DoOnOpened is not raised and the caller
    // gets false.
    if (open_)
        DoOnOpened(Name, 0);
    return open_;
}

bool SimCommPort::Close()
{
    if (!open_) {
        Win32::SetLastError(Win32::ERROR_INVALID_HANDLE);
        return false;
    }
    CloseWith(0, ccReasonClose);
    return true;
}

void SimCommPort::Vanish()
{
    if (open_)
        CloseWith(Win32::ERROR_DEVICE_NOT_CONNECTED, ccReasonError);
}

void SimCommPort::CloseWith(std::uint32_t Result, TCommCloseReason Reason)
{
    const QString name = OpenedPortName();
    DoOnClosing(name, Result, Reason);
    open_ = false;
    held_.clear();
    // What was still on its way is gone with the line.
    context_ = std::make_unique<QObject>();
    onTheWay_.clear();
    DoOnClosed(name, Result, Reason);
}

std::uint32_t SimCommPort::Write(const void* Buffer, std::uint32_t Size, TCommErrorMask* Errors)
{
    if (Errors)
        *Errors = 0;
    if (!open_ || !Buffer || Size == 0) {
        Win32::SetLastError(open_ ? Win32::ERROR_INVALID_PARAMETER : Win32::ERROR_INVALID_HANDLE);
        return 0;
    }
    // With a limit of 3, a write of 10 bytes takes 3, and the peer sees just those; a negative
    // limit takes all.
    const std::uint32_t taken = writeLimit_ < 0 ? Size : std::min<std::uint32_t>(Size, writeLimit_);
    const QByteArray bytes(static_cast<const char*>(Buffer), taken);
    writes_.push_back(bytes);
    DoOnWrite(static_cast<const std::uint8_t*>(Buffer), Size, taken, 0, 0);
    // Checked again because DoOnWrite may have led to a close.
    if (peer_ && open_ && taken) {
        peer_->Receive(bytes);
        TakePeerOutput();
    }
    return taken;
}

void SimCommPort::TakePeerOutput()
{
    int due = 0;
    for (SimLineChunk& chunk : peer_->TakeChunks()) {
        // Each delay counts from the chunk before it: delays of 0, 20 and 5 ms fall due at 0, 20
        // and 25.
        due += chunk.DelayMs;
        const std::uint64_t id = nextId_++;
        const qint64 dueAt = clock_.elapsed() + due;
        // In the order their events come: a delayed reply may still be on
        // its way when a later one is due.
        const auto at = std::upper_bound(onTheWay_.begin(), onTheWay_.end(), dueAt,
            [](qint64 Due, const Chunk& Later) { return Due < Later.DueMs; });
        onTheWay_.insert(at, { id, dueAt, std::move(chunk.Bytes) });
        // The timer belongs to context_, so replacing that object in CloseWith cancels it; the id
        // finds the chunk even after others have been inserted or removed.
        QTimer::singleShot(due, context_.get(), [this, id] { Deliver(id); });
    }
    // Uses the last chunk's delay, so the output sent before the loss is due first.
    if (peer_->Faults().Vanished())
        QTimer::singleShot(due, context_.get(), [this] { Vanish(); });
}

void SimCommPort::Deliver(std::uint64_t Id)
{
    // A read the program made may have taken the chunk already.
    const auto chunk = std::find_if(onTheWay_.begin(), onTheWay_.end(), [Id](const Chunk& c) { return c.Id == Id; });
    if (chunk == onTheWay_.end())
        return;
    // Moved out and erased before Feed, so a read made from the event handler cannot take the same
    // bytes twice.
    const QByteArray bytes = std::move(chunk->Bytes);
    onTheWay_.erase(chunk);
    if (!bytes.isEmpty())
        Feed(bytes);
}

void SimCommPort::HoldArrived()
{
    const qint64 now = clock_.elapsed();
    // Looking at the front is enough because the queue is sorted by due time. The timers of chunks
    // taken here later find no matching id and do nothing.
    while (!onTheWay_.empty() && onTheWay_.front().DueMs <= now) {
        held_ += onTheWay_.front().Bytes;
        onTheWay_.pop_front();
    }
}

void SimCommPort::ReportSpeed()
{
    if (!reportSpeed_)
        return;
    DoOnRxSpeed(BaudRate(), static_cast<std::uint64_t>(SystemTime()));
    // Deferred to the event loop, so the zero speed is reported only if nothing is on its way by
    // then.
    QTimer::singleShot(0, context_.get(), [this] {
        if (onTheWay_.empty() && RxSpeed() != 0)
            DoOnRxSpeed(0, static_cast<std::uint64_t>(SystemTime()));
    });
}

void SimCommPort::Feed(const QByteArray& Bytes)
{
    if (!open_)
        return;
    ReportSpeed();
    DoOnRead(reinterpret_cast<const std::uint8_t*>(Bytes.constData()), static_cast<std::uint32_t>(Bytes.size()),
        static_cast<std::uint32_t>(Bytes.size()), 0, 0);
}

std::uint32_t SimCommPort::ReadExisting(void* Buffer, TBufferGetLength GetLength, TBufferSetLength SetLength,
    bool Append, TCommErrorMask* Errors)
{
    if (Errors)
        *Errors = 0;
    if (!open_)
        return 0;
    const std::size_t onTheWay = onTheWay_.size();
    HoldArrived();
    if (held_.isEmpty())
        return 0;
    // Only chunks that just came off the line bring a speed report; bytes placed by Hold alone do
    // not.
    if (onTheWay_.size() != onTheWay)
        ReportSpeed();
    // Empties held_ before the callbacks run, so a nested read does not get these bytes again.
    const QByteArray bytes = std::exchange(held_, QByteArray());
    // Appending 3 bytes to a buffer of 5 sets the length to 8 and copies from offset 5; without
    // Append the copy starts at 0.
    const std::uint32_t base = Append ? GetLength(Buffer) : 0;
    const auto n = static_cast<std::uint32_t>(bytes.size());
    std::uint8_t* data = SetLength(Buffer, base + n);
    if (!data)
        return 0;
    std::memcpy(data + base, bytes.constData(), n);
    DoOnRead(data + base, n, n, 0, 0);
    return n;
}

bool SimCommPort::ClearError(TCommErrorMask* Errors, TCommStatus* Status)
{
    if (!open_) {
        Win32::SetLastError(Win32::ERROR_INVALID_HANDLE);
        return false;
    }
    if (Errors)
        *Errors = 0;
    if (Status) {
        *Status = TCommStatus{};
        Status->cbInQue = static_cast<Win32::DWORD>(held_.size());
    }
    return true;
}

void SimCommPort::ReportErrors(TCommErrorMask Errors, std::uint32_t InQue)
{
    TCommStatus status{};
    status.cbInQue = InQue;
    UpdateStatus(status, Errors);
}
