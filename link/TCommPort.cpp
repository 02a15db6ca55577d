/*
 * Drives one serial line through a worker thread that holds the device, and turns what happens on
 * it into events. Open closes the current worker, starts a new one and raises Opening, Open and
 * Opened; CloseThread takes the port back through Closing and Closed. Transfers run in the caller
 * or wait in a slot of the worker, to which pendingRead_ and pendingWrite_ point. Status polls
 * meet in ClearError and UpdateStatus, which also measure the receive speed. Handlers may close or
 * re-open the port, so code that raises events compares thread_ with the worker it began with
 * before it goes on.
 */
#include "link/TCommPort.h"

#include "foundation/MySystem.h"
#include "foundation/TPrecTimer.h"
#include "link/TCommThread.h"
#include "link/TCommTimeOuts.h"
#include "link/ThenAlways.h"
#include "platform/serial/TPortBackEnd.h"
#include "platform/vcl/TApplication.h"

#include <chrono>
#include <exception>
#include <new>

using namespace Win32;
using Vcl::Morvctrls::TPrecTimer;

// The closing slash is part of the value, as callers put a bare port name straight behind it.
const QString TCommPort::DeviceNameSpace = QStringLiteral("/dev/");

namespace {

// Wide enough for the products of rates, times and counts.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

std::uint64_t Baud(const TCommState& State)
{
    // The line is never run at 0 baud; dividing by it must not crash.
    return State.BaudRate ? State.BaudRate : 1;
}

// Rounds up without adding Den - 1 to Num, a sum that could overflow. Den must not be 0; Baud sees
// to that for a line rate.
std::uint64_t CeilDiv(std::uint64_t Num, std::uint64_t Den)
{
    return Num / Den + (Num % Den != 0);
}

// Too large a value becomes the largest 32-bit number. Plain truncation could turn a very long
// time into a very short one.
std::uint32_t Saturate(UInt128 Value)
{
    return Value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(Value);
}

// The events after which DoOnEvent empties the receive queue when autoReceive_ is set.
constexpr TCommEventMask ReceiveEvents = Bit(cEvRxReceive) | Bit(cEvRxEvtChar) | Bit(cEvRx80Full);
// The low five error bits. A report with one of them replaces the errors shown, break included;
// see SetCommErrors.
constexpr TCommErrorMask LineErrorBits = 0x1F;

} // namespace

// ---------------------------------------------------------------- lifecycle

TCommPort::TCommPort(TComponent* AOwner)
    : TCommPort(AOwner, DefaultBaudRate, DefaultParity, DefaultDataBits, DefaultStopBits)
{
}

TCommPort::TCommPort(TComponent* AOwner, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits)
    : TComponent(AOwner)
    , TLineSettings(BaudRate, Parity, DataBits, StopBits, DefaultEvtChar)
{
    Create();
}

// Both constructors end here, after the line settings are in place, since the first time-outs are
// calculated from them. The timer stays off until MeasureRxSpeed sees bytes arrive.
void TCommPort::Create()
{
    commEvents_ = AllCommEvents;
    CalculateTimeOuts(timeOuts_, commState_);

    speedTimer_ = new TPrecTimer(this);
    speedTimer_->SetEnabled(false);
    speedTimer_->SetTime(-SpeedTimerLLMin);
    speedTimer_->SetOnTimer(TNotifyEvent(this, &TCommPort::SymbolOnTimer));

    commTimeOuts_ = new TCommTimeOuts();
    commTimeOuts_->OnChange = TNotifyEvent(this, &TCommPort::TimeOutsChange);
}

TCommPort::~TCommPort()
{
    // Closing comes first, while the timer and the handlers still exist, so that listeners hear of
    // it. The second Close below catches a port that one of those handlers has opened again. The
    // handlers are cut off only after that.
    CloseThread(ccReasonClose);
    delete speedTimer_;
    speedTimer_ = nullptr;
    delete commTimeOuts_;
    commTimeOuts_ = nullptr;
    Close();
    rxSpeed_ = 0;
    OnOpening = OnOpen = OnOpened = nullptr;
    OnClosing = OnClosed = nullptr;
    OnEvent = nullptr;
    OnStatusUpdate = nullptr;
    OnError = nullptr;
    OnWrite = OnRead = nullptr;
    OnRxSpeed = nullptr;
    OnModemLost = nullptr;
    OpeningListeners.Clear();
    OpenListeners.Clear();
    OpenedListeners.Clear();
    ClosingListeners.Clear();
    ClosedListeners.Clear();
    EventListeners.Clear();
    StatusUpdateListeners.Clear();
    ErrorListeners.Clear();
    WriteListeners.Clear();
    ReadListeners.Clear();
    RxSpeedListeners.Clear();
    ModemLostListeners.Clear();
}

// Null here: this class has no device of its own to give to the worker that Open builds.
std::shared_ptr<TPortBackEnd> TCommPort::CreateBackEnd(const QString&) const
{
    return nullptr;
}

// ---------------------------------------------------------------- properties

void TCommPort::SetPortName(const QString& Name)
{
    portName_ = Name;
}

void TCommPort::SetThreadedEvent(bool Value)
{
    threadedEvent_ = Value;
    if (thread_)
        thread_->SetThreadedEvent(Value);
}

bool TCommPort::SetCommEvents(TCommEvents Events)
{
    // Stored before the device is looked for, so the mask stays set even when a closed port makes
    // this return false.
    commEvents_ = Events;
    if (!Device())
        return false;
    thread_->SetEventMask(Events);
    return true;
}

void TCommPort::SetCommTimeOuts(TCommTimeOuts* Value)
{
    // Only the time-out values are handed over and the pointer is not stored; null changes
    // nothing.
    if (Value)
        commTimeOuts_->SetTimeOuts(Value->TimeOuts());
}

// ---------------------------------------------------------------- open / close

bool TCommPort::Open(const QString& Name)
{
    // The shorter overloads fill in the current settings for what the caller leaves out, and end
    // in the overload with all five arguments.
    return Open(Name, BaudRate(), Parity(), DataBits(), StopBits());
}

bool TCommPort::Open(const QString& Name, std::uint32_t BaudRate)
{
    return Open(Name, BaudRate, Parity(), DataBits(), StopBits());
}

bool TCommPort::Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity)
{
    return Open(Name, BaudRate, Parity, DataBits(), StopBits());
}

bool TCommPort::Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits)
{
    return Open(Name, BaudRate, Parity, DataBits, StopBits());
}

bool TCommPort::Open(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits)
{
    return Open(PortName(), BaudRate, Parity, DataBits, StopBits);
}

bool TCommPort::Open()
{
    return Open(BaudRate(), Parity(), DataBits(), StopBits());
}

bool TCommPort::ReOpen()
{
    // The name is cleared when the port closes, which is why the full Open copies its argument
    // before it closes anything.
    return Open(OpenedPortName());
}

bool TCommPort::Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits)
{
    // The name may be one of our own fields, which closing changes.
    const QString requested = Name;
    // The old port is closed before the new settings are checked, so an Open refused for a baud
    // rate of 0 still leaves the port closed.
    const std::uint32_t openTimeOut = CloseForOpen(OpenTimeOut);
    if (BaudRate == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const QString resolved = ResolvePortName(requested);
    // The time-outs stay as they are, explicit ones included: only a setting
    // changed on the open line recomputes them.
    commState_.BaudRate = BaudRate;
    commState_.Parity = Parity;
    commState_.ByteSize = DataBits;
    commState_.StopBits = StopBits;
    // The worker is built inside a function because StartThread raises Opening first and turns a
    // lack of memory into a failed open.
    return StartThread(resolved,
        [&] { return new TCommThread(this, CreateBackEnd(resolved), synchronousOpen_, openTimeOut, resolved); });
}

std::uint32_t TCommPort::CloseForOpen(std::uint32_t OpenTimeOut)
{
    // ERROR_NOT_READY means the old worker may still hold the device, so the new open gets the
    // closing time on top of its own. With no port open the error is ERROR_INVALID_HANDLE and the
    // time-out stays as it was. The last error is read only after a failed CloseThread, since
    // success leaves it alone.
    if (!CloseThread(ccReasonReOpen) && GetLastError() == ERROR_NOT_READY)
        return OpenTimeOut + CloseTimeOut;
    return OpenTimeOut;
}

bool TCommPort::StartThread(const QString& Name, const std::function<TCommThread*()>& Create)
{
    // Sets lastInQue_ to 0, so that the first bytes of the new line are not compared with what the
    // old one had waiting.
    UpdateStatus(TCommStatus{}, 0);
    DoOnOpening(Name, 0);

    TCommThread* thread = nullptr;
    try {
        thread = Create();
    } catch (const std::bad_alloc&) {
        // The failure is reported like any other failed open, which puts the status back to
        // closed. The last error is set afterwards because a handler may change it.
        DoOnOpen(Name, ERROR_NOT_ENOUGH_MEMORY);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // Set before the worker starts, as OnOpenEvent tells by thread_ whether the worker is still
    // the port's.
    thread_ = thread;
    thread->Start();
    // In this mode true says only that the worker was started; whether the device opened is told
    // by the Open event.
    if (!synchronousOpen_)
        return true;

    thread->WaitOpenDone();
    // Copied now, because a handler of the Open event may free the worker before the value is
    // returned.
    const std::uint32_t result = static_cast<std::uint32_t>(thread->Result());
    // Released also when a handler throws: a parked worker would leave the
    // port looking open while nothing reads. A handler may have closed the
    // port, which has freed the worker.
    ThenAlways([&] { OnOpenEvent(thread); },
        [&] {
            if (thread_ == thread)
                thread->ReleaseOpenDone();
        });
    SetLastError(result);
    return result == 0;
}

void TCommPort::OnOpenEvent(TCommThread* Thread)
{
    const std::uint32_t result = static_cast<std::uint32_t>(Thread->Result());
    // Name and result are copied, as a handler may close the port and free the worker. An
    // exception from a handler is kept until the remaining events have been raised, then passed
    // on.
    const QString name = Thread->Name();
    commErrors_ = 0;
    std::exception_ptr error;
    try {
        DoOnOpen(name, result);
    } catch (...) {
        error = std::current_exception();
    }
    // A handler may have closed or re-opened the port: the rest belongs to
    // this worker only while it is still the port's.
    if (thread_ == Thread) {
        // A failed open goes on to Closing, which leaves the status at psClosing. A later
        // CloseThread therefore raises Closed without a second Closing.
        if (result != 0) {
            DoOnClosing(name, result, ccReasonError);
        } else {
            DoOnOpened(name, 0);
            // Picks up the bytes and errors that are already there when the line opens.
            ClearError(nullptr, nullptr);
        }
    }
    if (error)
        std::rethrow_exception(error);
}

bool TCommPort::Close()
{
    return CloseThread(ccReasonClose);
}

// Takes the worker away from the port, raises the closing events, settles both pending transfers
// and then ends the worker in one of three ways. False with ERROR_NOT_READY means that the port is
// closed but the worker may still be letting go of the device.
bool TCommPort::CloseThread(TCommCloseReason Reason)
{
    TCommThread* thread = thread_;
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Held here so that the device outlives the detached worker and can still be told to abort.
    const std::shared_ptr<TPortBackEnd> device = thread->Device();
    const bool hadHandle = device != nullptr;
    const bool mayWait = thread->MayWait();
    const bool wait = mayWait && synchronousClose_;
    std::uint32_t result = static_cast<std::uint32_t>(thread->Result());
    const QString name = thread->Name();

    // The worker is let go before any event is raised. A handler that calls Close then finds no
    // worker and returns with ERROR_INVALID_HANDLE, so closing cannot run inside itself.
    thread->Detach();
    thread_ = nullptr;
    // Closing in the middle of an opening must still answer that opening: Open is raised with
    // ERROR_OPERATION_ABORTED, then Closing. A port at psClosing has had its Closing event and
    // gets no other.
    if (eventStatus_ == psOpening) {
        result = ERROR_OPERATION_ABORTED;
        DoOnOpen(name, result);
        DoOnClosing(name, result, Reason);
    } else if (eventStatus_ == psOpen) {
        DoOnClosing(name, result, Reason);
    }
    // The caller's buffers must be left alone before they are reported.
    if (hadHandle && (pendingRead_ || pendingWrite_))
        device->Abort();
    // Reported with ERROR_INVALID_HANDLE, as the port no longer has a worker.
    SyncPending(thread, true);
    SyncPending(thread, false);

    // Up to here this was the worker's own result; from here on it is the result of closing.
    result = 0;
    // A worker that may be waited for, or one not being replaced, is told to stop. It is deleted
    // here only after WaitFor has returned; otherwise it frees itself when done, and a device it
    // held makes the result ERROR_NOT_READY.
    if (mayWait || Reason != ccReasonReOpen) {
        thread->Stop();
        if (wait) {
            thread->WaitFor();
            delete thread;
        } else {
            if (hadHandle)
                result = ERROR_NOT_READY;
            thread->FreeWhenDone();
        }
    } else {
        // Re-opening with a worker that must not be waited for: the device is closed directly, so
        // that the new worker can open it while the old one is still running out.
        if (synchronousClose_)
            result = thread->CloseDevice();
        else if (hadHandle)
            result = ERROR_NOT_READY;
        thread->Stop();
        thread->FreeWhenDone();
    }
    if (eventStatus_ != psClosed)
        DoOnClosed(name, result, Reason);
    if (result != 0)
        SetLastError(result);
    return result == 0;
}

void TCommPort::CommThreadTerminate(TCommThread* Thread)
{
    if (std::exception_ptr error = Thread->FatalException()) {
        try {
            // Thrown again so that it is the current exception while HandleException runs. Without
            // an Application it is dropped.
            std::rethrow_exception(error);
        } catch (...) {
            if (Application)
                Application->HandleException(this);
        }
    }
    // A worker that CloseThread has already replaced or let go is left alone. The pending pointers
    // lead into the worker's own slots, so they must be cleared before it is freed.
    if (thread_ == Thread) {
        thread_ = nullptr;
        pendingRead_ = nullptr;
        pendingWrite_ = nullptr;
        Thread->Detach();
        Thread->FreeWhenDone();
    }
}

bool TCommPort::IsValid() const
{
    // Asks the worker directly and not through Device(), so a closed port does not change the last
    // error.
    return thread_ && thread_->Device();
}

bool TCommPort::Validate()
{
    // Goes further than IsValid: the device itself has to answer a query for its modem lines.
    return GetModemStatus(nullptr);
}

std::shared_ptr<TPortBackEnd> TCommPort::Device() const
{
    // Sets the last error when there is no device, so callers need only return. The shared pointer
    // keeps the device alive even if a handler closes the port during the call.
    std::shared_ptr<TPortBackEnd> device = thread_ ? thread_->Device() : nullptr;
    if (!device)
        SetLastError(ERROR_INVALID_HANDLE);
    return device;
}

bool TCommPort::Succeeded(std::uint32_t Result)
{
    // Success leaves the last error as it was; a caller that wants it cleared must do so itself.
    if (Result != ERROR_SUCCESS)
        SetLastError(Result);
    return Result == ERROR_SUCCESS;
}

QString TCommPort::ResolvePortName(const QString& Name) const
{
    return Name;
}

// ---------------------------------------------------------------- event steps

void TCommPort::DoOnOpening(const QString& Name, std::uint32_t Result)
{
    rxSpeed_ = 0;
    // Numbers the openings. DoOnOpen compares it to see whether one of its handlers has started
    // another.
    ++FOpening;
    portStatus_ = eventStatus_ = psOpening;
    openedPortName_ = Name;
    if (OnOpening)
        OnOpening(this, Name, Result);
    OpeningListeners.Raise(this, Name, Result);
}

void TCommPort::DoOnOpen(const QString& Name, std::uint32_t Result)
{
    if (Result == 0) {
        portStatus_ = psOpen;
        DoOnRxSpeed(0, static_cast<std::uint64_t>(SystemTime()));
    }
    // Set even for a failed open, and before the handlers run. A handler that closes the port then
    // gets Closing only, as CloseThread would raise Open again for a status of psOpening.
    eventStatus_ = psOpen;
    // Copied because Name may refer to a field that a handler changes by closing or re-opening the
    // port.
    const QString name = Name;
    const std::uint64_t opening = FOpening;
    ThenAlways(
        [&] {
            if (OnOpen)
                OnOpen(this, name, Result);
            OpenListeners.Raise(this, name, Result);
        },
        [this, Result, opening] {
            // A handler that opened the port again started an opening of its
            // own, which this failed one must leave as it is.
            if (Result != 0 && FOpening == opening) {
                portStatus_ = eventStatus_ = psClosed;
                openedPortName_.clear();
            }
        });
}

void TCommPort::DoOnOpened(const QString& Name, std::uint32_t Result)
{
    portStatus_ = eventStatus_ = psOpen;
    if (OnOpened)
        OnOpened(this, Name, Result);
    OpenedListeners.Raise(this, Name, Result);
}

void TCommPort::DoOnClosing(const QString& Name, std::uint32_t Result, TCommCloseReason Reason)
{
    portStatus_ = eventStatus_ = psClosing;
    if (OnClosing)
        OnClosing(this, Name, Result, Reason);
    ClosingListeners.Raise(this, Name, Result, Reason);
    // When CloseThread raises this event thread_ is already null, so the poll ends with
    // ERROR_INVALID_HANDLE. A failed open that comes through OnOpenEvent still has its worker
    // here.
    ClearError(nullptr, nullptr);
}

void TCommPort::DoOnClosed(const QString& Name, std::uint32_t Result, TCommCloseReason Reason)
{
    // Taken before any handler runs, so the drop of the speed to 0 carries the time at which
    // closing began.
    const std::int64_t entered = SystemTime();
    // Copied, as openedPortName_ is cleared below before the handlers are given the name.
    const QString name = Name;
    IOSync();
    // CloseThread has already taken its worker away. One still attached here, such as one opened
    // by a handler, is let go before the status becomes closed.
    if (TCommThread* thread = thread_) {
        thread_ = nullptr;
        thread->Detach();
        thread->FreeWhenDone();
    }
    portStatus_ = eventStatus_ = psClosed;
    openedPortName_.clear();
    // The destructor deletes the timer before its last Close, so it may be null here.
    if (speedTimer_)
        speedTimer_->SetEnabled(false);
    DoOnRxSpeed(0, static_cast<std::uint64_t>(entered));
    if (OnClosed)
        OnClosed(this, name, Result, Reason);
    ClosedListeners.Raise(this, name, Result, Reason);
}

void TCommPort::DoOnEvent(TCommEventMask EventMask, std::uint32_t Result, const TCommStatus& Status,
    TCommErrorMask Errors)
{
    UpdateStatus(Status, Errors);
    if (OnEvent)
        OnEvent(this, EventMask, Result, Status, Errors);
    EventListeners.Raise(this, EventMask, Result, Status, Errors);
    // Runs after the handlers, so they see the event before its bytes are taken; the bytes
    // themselves are reported through OnRead. If a handler has closed the port, ReadExisting finds
    // it invalid and reads nothing.
    if (autoReceive_ && (EventMask & ReceiveEvents))
        Receive(nullptr);
}

void TCommPort::DoOnStatusUpdate(const TCommStatus& Status, TCommErrorMask Errors)
{
    if (OnStatusUpdate)
        OnStatusUpdate(this, Status, Errors);
    StatusUpdateListeners.Raise(this, Status, Errors);
}

void TCommPort::DoOnError(TCommErrorMask Errors)
{
    if (OnError)
        OnError(this, Errors);
    ErrorListeners.Raise(this, Errors);
}

void TCommPort::DoOnWrite(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
    TCommErrorMask Errors, std::uint32_t Result)
{
    if (OnWrite)
        OnWrite(this, Buffer, BufferSize, Transferred, Errors, Result);
    WriteListeners.Raise(this, Buffer, BufferSize, Transferred, Errors, Result);
}

void TCommPort::DoOnRead(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
    TCommErrorMask Errors, std::uint32_t Result)
{
    // Bytes taken out must not hide new ones. With 10 known and 4 read, 6 remain, so a later
    // status of 9 counts as 3 new bytes. A read of more than was known gives 0 and does not wrap.
    lastInQue_ = lastInQue_ > Transferred ? lastInQue_ - Transferred : 0;
    if (OnRead)
        OnRead(this, Buffer, BufferSize, Transferred, Errors, Result);
    ReadListeners.Raise(this, Buffer, BufferSize, Transferred, Errors, Result);
}

void TCommPort::DoOnModemLost(std::uint32_t Result)
{
    if (OnModemLost)
        OnModemLost(this, Result);
    ModemLostListeners.Raise(this, Result);
}

void TCommPort::DoOnModemLostEvent(std::uint32_t Result)
{
    DoOnModemLost(Result);
}

void TCommPort::DoOnRxSpeed(std::uint32_t Speed, std::uint64_t SysTime)
{
    ThenAlways(
        [&] {
            // Silence after silence is not reported. The new speed is stored after the handlers,
            // even if one throws, so during the event rxSpeed_ still holds the previous speed.
            if (Speed == 0 && rxSpeed_ == 0)
                return;
            if (OnRxSpeed)
                OnRxSpeed(this, Speed, SysTime);
            RxSpeedListeners.Raise(this, Speed, SysTime);
        },
        [&] { rxSpeed_ = Speed; });
}

// ---------------------------------------------------------------- status

bool TCommPort::ClearError(TCommErrorMask* Errors, TCommStatus* Status)
{
    // The one place where line status is taken from the device. The errors go into the sums of
    // both directions, so that a transfer the worker is running still reports errors that this
    // poll took.
    const std::shared_ptr<TPortBackEnd> device = Device();
    if (!device)
        return false;
    TPortBackEnd::TLineStatus line;
    if (!Succeeded(device->TakeStatus(line)))
        return false;
    const TCommErrorMask errors = line.Errors;
    const TCommStatus status{ 0, line.InQueue, line.OutQueue };
    readErrors_ |= errors;
    writeErrors_ |= errors;
    UpdateStatus(status, errors);
    // UpdateStatus has already set commErrors_, with a break kept in it. Writing the plain errors
    // over the port's own field would lose that break.
    if (Errors && Errors != &commErrors_)
        *Errors = errors;
    if (Status && Status != &commStatus_)
        *Status = status;
    return true;
}

bool TCommPort::GetStatus(TCommStatus& Status)
{
    return ClearError(nullptr, &Status);
}

void TCommPort::UpdateStatus(const TCommStatus& Status, TCommErrorMask Errors)
{
    std::exception_ptr error;
    // A longer queue means that bytes have arrived. They are measured before lastInQue_ is
    // overwritten, since MeasureRxSpeed subtracts it. An exception from there waits until the
    // status and the errors have been delivered.
    if (Status.cbInQue > lastInQue_) {
        try {
            MeasureRxSpeed(Status.cbInQue);
        } catch (...) {
            error = std::current_exception();
        }
    }
    lastInQue_ = Status.cbInQue;
    const TCommStatus status = Status; // a handler may change the caller's record
    DoOnStatusUpdate(status, Errors);
    // Stored after the status handlers, so while they run commStatus_ still holds the record
    // before this one.
    commStatus_ = status;
    if (Errors != 0)
        DoOnError(Errors);
    SetCommErrors(Errors);
    if (error)
        std::rethrow_exception(error);
}

void TCommPort::SetCommErrors(TCommErrorMask Errors)
{
    // A break stays shown until a report of new line errors replaces it.
    if (Errors & LineErrorBits)
        commErrors_ = Errors;
    else
        commErrors_ = (commErrors_ & Bit(cErrRxBreak)) | Errors;
}

bool TCommPort::GetModemStatus(TCommModemStatus* ModemStatus)
{
    const std::shared_ptr<TPortBackEnd> device = Device();
    if (!device)
        return false;
    std::uint32_t lines = 0;
    if (!Succeeded(device->ModemLines(lines)))
        return false;
    // A null pointer is allowed and makes the call a mere test of the device, as Validate uses it.
    if (ModemStatus)
        *ModemStatus = lines;
    return true;
}

bool TCommPort::Purge(TCommPurgeMask Mask)
{
    const std::shared_ptr<TPortBackEnd> device = Device();
    // Only the two CLEAR bits reach the device; the ABORT bits that PurgeAll also passes have no
    // effect here.
    if (!device || !Succeeded(device->Purge(Mask & PURGE_RXCLEAR, Mask & PURGE_TXCLEAR)))
        return false;
    // A count left standing would hide new bytes: with 50 still noted, a status of 20 after the
    // purge would look like a shorter queue and not be measured.
    if (Mask & PURGE_RXCLEAR)
        lastInQue_ = 0;
    return true;
}

void TCommPort::SetRxEventCount(std::uint32_t Count)
{
    // A hint, given in the middle of other work: it leaves the last error as
    // it found it.
    if (const std::shared_ptr<TPortBackEnd> device = thread_ ? thread_->Device() : nullptr)
        device->SetRxEventCount(Count);
}

bool TCommPort::PurgeAll()
{
    return Purge(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
}

bool TCommPort::SetBreak(bool On)
{
    const std::shared_ptr<TPortBackEnd> device = Device();
    return device && Succeeded(device->SetBreak(On));
}

// ---------------------------------------------------------------- settings

bool TCommPort::UpdateState()
{
    COMMTIMEOUTS timeOuts;
    CalculateTimeOuts(timeOuts, commState_);
    // Time-outs set by hand are replaced here when they differ from those the line settings give.
    // They are sent before the line settings, and the return value speaks only for SetLine. On a
    // closed port the new state is kept although the result is false.
    if (!(timeOuts == timeOuts_)) {
        timeOuts_ = timeOuts;
        UpdateTimeOuts();
    }
    const std::shared_ptr<TPortBackEnd> device = Device();
    return device && Succeeded(device->SetLine(commState_));
}

bool TCommPort::UpdateTimeOuts()
{
    const std::shared_ptr<TPortBackEnd> device = Device();
    return device && Succeeded(device->SetTimeOuts(timeOuts_));
}

void TCommPort::TimeOutsChange(TObject*)
{
    commTimeOuts_->GetTimeOuts(timeOuts_);
    UpdateTimeOuts();
}

bool TCommPort::SetState(const TCommState& State)
{
    // Refused before anything is stored, so the previous state stays in force.
    if (State.BaudRate == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    commState_ = State;
    // The caller's length field is not relied on.
    commState_.DCBlength = sizeof(TCommState);
    return UpdateState();
}

bool TCommPort::SetTimeOuts(const COMMTIMEOUTS& TimeOuts)
{
    // The handler is taken off while the object is filled, so the device gets the time-outs once,
    // from the call below, whose result can then be returned.
    const TNotifyEvent handler = commTimeOuts_->OnChange;
    commTimeOuts_->OnChange = nullptr;
    commTimeOuts_->SetTimeOuts(TimeOuts);
    commTimeOuts_->OnChange = handler;
    timeOuts_ = TimeOuts;
    return UpdateTimeOuts();
}

bool TCommPort::SetFlowControl(TCommFlowControl FlowControl)
{
    // A value outside 1 to 3 changes nothing and leaves the last error alone.
    if (FlowControl < 1 || FlowControl > 3)
        return false;
    SetFlowControl(commState_, FlowControl);
    return UpdateState();
}

bool TCommPort::SetParityCheck(bool Value)
{
    // No change is a success even on a closed port, and leaves time-outs set by hand untouched
    // because UpdateState does not run.
    if (commState_.fParity == static_cast<DWORD>(Value))
        return true;
    commState_.fParity = Value;
    return UpdateState();
}

// 3 turns on the fOutX and fInX flags; 2 puts DTR and RTS on handshake and makes output heed CTS
// and DSR; other values turn all of these off. The last line reads fDtrControl, so it has to stay
// behind the line that sets it.
void TCommPort::SetFlowControl(TCommState& State, TCommFlowControl FlowControl)
{
    State.fOutX = State.fInX = FlowControl == 3;
    State.fDtrControl = FlowControl == 2 ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_DISABLE;
    State.fRtsControl = FlowControl == 2 ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
    State.fOutxCtsFlow = State.fOutxDsrFlow = State.fDtrControl != DTR_CONTROL_DISABLE;
}

// ---------------------------------------------------------------- timing

std::uint32_t TCommPort::SymbolBitHalves(const TCommState& State)
{
    // Counted in half bits so that one and a half stop bits stay a whole number: StopBits of 0, 1
    // or 2 adds that many halves to the one stop bit already counted. Eight data bits, no parity
    // and one stop bit give 2 * (1 + 8 + 0 + 1) + 0 = 20 halves, or 10 bits.
    return 2 * (1 + State.ByteSize + (State.Parity != sParityNone ? 1 : 0) + 1) + State.StopBits;
}

std::uint32_t TCommPort::CalculateTime(std::uint32_t N, const TCommState& State)
{
    // A half bit lasts 500 / baud milliseconds. 100 bytes of 20 halves at 9600 baud take 1000000 /
    // 9600 = 104.2, rounded up to 105, so that a wait based on it is not too short.
    const std::uint64_t ms = CeilDiv(std::uint64_t(SymbolBitHalves(State)) * 500 * N, Baud(State));
    return Saturate(ms);
}

void TCommPort::CalculateTime(std::uint64_t& Time, std::uint32_t N, const TCommState& State)
{
    Time = CeilDiv(std::uint64_t(SymbolBitHalves(State)) * 5000000 * N, Baud(State));
}

std::uint32_t TCommPort::BytesInTime(std::uint32_t Milliseconds, const TCommState& State)
{
    // The reverse of CalculateTime, rounded down so that only whole bytes count: 105 ms at 9600
    // baud with 20 halves is 1008000 / 10000 = 100.8, giving 100.
    return Saturate((UInt128)Milliseconds * Baud(State) / (SymbolBitHalves(State) * 500ull));
}

// The type of the argument picks the unit: one second is 1000 in the 32-bit overload and 10000000
// here, in steps of 100 ns.
std::uint32_t TCommPort::BytesInTime(std::uint64_t Time, const TCommState& State)
{
    return static_cast<std::uint32_t>((UInt128)Time * Baud(State) / (SymbolBitHalves(State) * 5000000ull));
}

void TCommPort::CalculateTimeOuts(COMMTIMEOUTS& TimeOuts, const TCommState& State)
{
    const std::uint64_t halves = SymbolBitHalves(State);
    const std::uint64_t baud = Baud(State);
    // The time of one byte, rounded up, plus a fixed reserve. At 115200 baud with 20 halves a byte
    // takes 0.09 ms, which rounding down would turn into 0.
    TimeOuts.ReadIntervalTimeout = static_cast<DWORD>(CeilDiv(halves * 500, baud) + CommTimeConst);
    // Multiplied by the factor before the division, so the fraction is not lost and rounding
    // happens once.
    TimeOuts.ReadTotalTimeoutMultiplier = TimeOuts.WriteTotalTimeoutMultiplier
        = static_cast<DWORD>(CeilDiv(halves * 500 * CommTimeMlt, baud * CommTimeDiv));
    TimeOuts.ReadTotalTimeoutConstant = TimeOuts.WriteTotalTimeoutConstant = CommTimeConst;
}

std::uint32_t TCommPort::CalcSpeed(std::uint32_t N, std::int64_t Elapsed) const
{
    // No bytes, or a clock that has not moved, gives no rate to calculate, so the set baud rate
    // stands in. Otherwise 960 bytes of 20 halves in 10000000 units (one second) give 9600.
    if (N == 0 || Elapsed <= 0)
        return commState_.BaudRate;
    return Saturate((UInt128)N * SymbolBitHalves(commState_) * 5000000u / static_cast<std::uint64_t>(Elapsed));
}

std::uint32_t TCommPort::CalculateRxSpeed(std::uint32_t N, std::int64_t Elapsed, bool First,
    std::int64_t& DueTime) const
{
    Int128 time;
    std::uint32_t speed;
    // After silence the time since the last bytes says nothing about the rate. The bytes are taken
    // to have come at the set baud rate, and their time is calculated from it.
    if (First) {
        std::uint64_t t;
        CalculateTime(t, N, commState_);
        time = t;
        speed = commState_.BaudRate;
    } else {
        time = Elapsed;
        speed = CalcSpeed(N, Elapsed);
    }
    const Int128 baud = static_cast<Int128>(Baud(commState_));
    // Works out 650000 - 1.2 * time * speed / baud in whole numbers, in units of 100 ns. The
    // product of time and speed stands for the bits received, so the wait grows with their number
    // and not with how fast they came. For a first 100 bytes at 9600 baud with 20 halves the time
    // is 1041667, which gives about -600000, a wait of 60 ms.
    const Int128 num = 3250000 * baud - 6 * time * speed;
    const Int128 den = 5 * baud;
    Int128 due = num / den;
    if (num % den != 0 && num > 0)
        ++due; // division truncates; negative quotients are rounded up by it already
    // Few bytes can even give a positive value: 10 bytes in the same setting give 525000. Such
    // values become the shortest wait, and the next test caps the longest.
    if (due > -SpeedTimerLLMin)
        due = -SpeedTimerLLMin;
    if (due < -SpeedTimerLLMax)
        due = -SpeedTimerLLMax;
    DueTime = static_cast<std::int64_t>(due);
    return speed;
}

void TCommPort::MeasureRxSpeed(std::uint32_t InQue)
{
    // InQue must be above lastInQue_, or the unsigned difference would wrap; UpdateStatus calls
    // this only when it is.
    const std::uint32_t n = InQue - lastInQue_;
    const std::int64_t now = SystemTime();
    const std::int64_t elapsed = now - lastRxTime_;
    speedTimer_->SetEnabled(false);
    std::int64_t dueTime;
    // A speed of 0 marks a quiet line, so these bytes count as the first. This has to be read
    // before DoOnRxSpeed stores the new speed.
    const std::uint32_t speed = CalculateRxSpeed(n, elapsed, rxSpeed_ == 0, dueTime);
    DoOnRxSpeed(speed, static_cast<std::uint64_t>(now));
    lastRxTime_ = now;
    speedTimer_->SetTime(dueTime);
    try {
        speedTimer_->SetEnabled(true);
    } catch (...) {
        // Without the timer nothing would notice the line falling silent. Back at 0, the next
        // bytes count as first ones and try the timer again.
        rxSpeed_ = 0;
        throw;
    }
}

void TCommPort::SymbolOnTimer(TObject*)
{
    const std::int64_t now = SystemTime();
    // The poll decides: new bytes lead to MeasureRxSpeed, which turns the timer on again. If it is
    // still off afterwards, the line has fallen silent and the speed drops to 0, stamped with the
    // time before the poll.
    ClearError(nullptr, nullptr);
    if (!speedTimer_->Enabled())
        DoOnRxSpeed(0, static_cast<std::uint64_t>(now));
}

void TCommPort::ResetRxSpeed()
{
    // Bytes already waiting are counted into lastInQue_ first, so that a later poll does not take
    // them for new ones.
    ClearError(nullptr, nullptr);
    // The line counts as quiet from here on; bytes that come later are
    // announced and measured anew, so the speed timer has nothing left to
    // find.
    speedTimer_->SetEnabled(false);
    if (rxSpeed_ != 0)
        DoOnRxSpeed(0, static_cast<std::uint64_t>(SystemTime()));
}

// ---------------------------------------------------------------- unit services

QString TCommPort::LastPathComponent(const QString& Name)
{
    // Without a separator both searches give -1, and adding 1 takes the whole name. A name that
    // ends in a separator gives an empty string, which GetCommPortID checks for.
    return Name.mid(std::max(Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\'))) + 1);
}

int TCommPort::GetCommPortID(const QString& Name)
{
    const QString last = LastPathComponent(Name);
    if (last.length() > 3 && last.startsWith(QLatin1String("COM"))) {
        const QString digits = last.mid(3);
        bool ok = false;
        const int number = digits.toInt(&ok, 10);
        // toInt would also accept a sign, as in "COM+5", so each character is checked; toInt
        // itself catches a number too large for an int. "COM12" gives 12, "COMx" gives -1.
        const bool allDigits = std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
        return ok && allDigits ? number : -1;
    }
    if (!Name.startsWith(QLatin1Char('/')) || last.isEmpty())
        return -1;
    // A device path: FNV-1a of the path, kept above the range of COM numbers
    // so the two kinds never meet.
    std::uint32_t hash = 2166136261u;
    for (QChar c : Name) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    // The remainder keeps the sum between 256 and 0x7FFFFFFE, a positive int, so -1 stays free to
    // mean failure.
    return 256 + static_cast<int>(hash % (0x7FFFFFFFu - 256u));
}

QString TCommPort::ErrorToStr(std::uint32_t Code, std::uint32_t LanguageId)
{
    QString text = MySystem::FormatMessageEx(0x13FF, nullptr, Code, LanguageId);
    // System message texts usually end in a line break, which would spoil a text shown inside a
    // sentence or a label.
    while (!text.isEmpty() && (text.back().isSpace()))
        text.chop(1);
    return text;
}

std::int64_t TCommPort::SystemTime()
{
    // A running counter for measuring intervals; the speed code takes its differences as units of
    // 100 ns. It is not a time of day, for which CurrentTime serves.
    return static_cast<std::int64_t>(
        static_cast<long double>(MySystem::StaticCounter().Read()) * MySystem::SystemCounter().Factor);
}

std::uint64_t TCommPort::CurrentTime()
{
    using namespace std::chrono;
    constexpr std::uint64_t unixTo1601 = 11644473600ull * 10000000ull;
    const auto since1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // Units of 100 ns since 1601, as in a Win32 FILETIME: the start of 1970 gives
    // 116444736000000000.
    return unixTo1601 + static_cast<std::uint64_t>(since1970 / 100);
}

// ---------------------------------------------------------------- transfers

std::uint32_t TCommPort::Read(void* Buffer, std::uint32_t Size, TCommErrorMask* Errors)
{
    return ReadInternal(Buffer, Size, false, Errors, synchronousIO_);
}

std::uint32_t TCommPort::ReadInternal(void* Buffer, std::uint32_t Size, bool Accumulate, TCommErrorMask* Errors,
    bool Synchronous)
{
    return Transfer(true, Buffer, Size, Accumulate, Errors, Synchronous);
}

std::uint32_t TCommPort::Write(const void* Buffer, std::uint32_t Size, TCommErrorMask* Errors)
{
    // Both directions share Transfer and its one buffer type. The constness can be dropped because
    // RunTransfer hands the buffer of a write to the device's Write alone.
    return Transfer(false, const_cast<void*>(Buffer), Size, false, Errors, synchronousIO_);
}

// Checks the device, settles an earlier transfer of the same direction, collects the line errors
// so far, and then runs the transfer here or leaves it to the worker. Only a synchronous call
// returns a byte count. Otherwise the result is 0 with ERROR_IO_PENDING, the count comes with the
// OnRead or OnWrite event, and the buffer must stay valid until then.
std::uint32_t TCommPort::Transfer(bool Reading, void* Buffer, std::uint32_t Size, bool Accumulate,
    TCommErrorMask* Errors, bool Synchronous)
{
    TCommThread* thread = thread_;
    if (!thread)
        return 0;
    TCommErrorMask startMask = 0;
    // With Accumulate the caller's errors are carried into this transfer's report; otherwise they
    // are cleared at once, so that an early return leaves no old ones.
    if (Errors) {
        if (Accumulate)
            startMask = *Errors;
        else
            *Errors = 0;
    }
    if (!Buffer || Size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Held here: a handler called below may close the port and free the worker.
    const std::shared_ptr<TPortBackEnd> device = Device();
    if (!device)
        return 0;
    // Each event raised below may close or re-open the port from a handler.
    auto gone = [&] {
        if (thread_ == thread)
            return false;
        SetLastError(ERROR_INVALID_HANDLE);
        return true;
    };

    // Asking for the modem lines shows whether the device still answers. If not, the loss is
    // reported before any bytes are promised.
    std::uint32_t lines = 0;
    if (const std::uint32_t error = device->ModemLines(lines)) {
        TransferLost(thread, error);
        SetLastError(error);
        return 0;
    }
    TTransferResult*& pending = Reading ? pendingRead_ : pendingWrite_;
    if (pending) {
        // Cleared before settling, since a handler of that report may start or synchronise a
        // transfer and would otherwise settle this one twice. Each direction has one slot, so the
        // old transfer must be finished before the slot is filled again.
        pending = nullptr;
        const TTransferResult done = SettlePending(thread, Reading);
        // This error of the earlier transfer is treated as loss of the port and ends the new
        // request too. Other errors have been reported with their own transfer and do not stop
        // this one.
        if (done.Result == ERROR_ACCESS_DENIED) {
            TransferLost(thread, ERROR_ACCESS_DENIED);
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        if (gone())
            return 0;
    }
    (Reading ? readErrors_ : writeErrors_) = 0;

    TCommErrorMask errors = 0;
    ClearError(&errors, nullptr);
    if (gone())
        return 0;
    errors |= startMask;

    if (!Synchronous) {
        // From here on the worker runs it, or the next request of this
        // direction settles it.
        TTransferResult& transfer = thread->Transfer(Reading);
        // The slot is filled and marked as pending before the request, so that the worker finds it
        // complete.
        transfer = TTransferResult{ Buffer, Size, 0, 0, errors };
        pending = &transfer;
        thread->Request(Reading);
        if (Errors)
            *Errors = errors;
        SetLastError(ERROR_IO_PENDING);
        return 0;
    }
    const TTransferResult done = RunTransfer(*device, Reading, Buffer, Size, errors);
    // The transfer is reported first and the loss of the port second, so handlers learn how many
    // bytes got through before they hear that the port is gone.
    ReportTransfer(done, Reading);
    // Unless a handler of its report has let the port go.
    if (done.Result != ERROR_SUCCESS && done.Result != ERROR_OPERATION_ABORTED && !gone())
        TransferLost(thread, done.Result);
    if (Errors)
        *Errors = done.Errors;
    // Set last, on success too, because the polls and handlers above may have changed it.
    SetLastError(done.Result);
    return done.Transferred;
}

TCommPort::TTransferResult TCommPort::RunTransfer(TPortBackEnd& Device, bool Reading, void* Buffer, std::uint32_t Size,
    TCommErrorMask Errors)
{
    TTransferResult done{ Buffer, Size, 0, 0, Errors };
    done.Result = Reading ? Device.Read(Buffer, Size, done.Transferred) : Device.Write(Buffer, Size, done.Transferred);
    // Polled once more after the transfer, so that errors which arose while it ran go into its own
    // report.
    TCommErrorMask more = 0;
    ClearError(&more, nullptr);
    done.Errors |= more;
    return done;
}

TCommPort::TTransferResult TCommPort::SettlePending(TCommThread* Owner, bool Reading)
{
    // True means that the worker had not begun and the transfer is now the caller's to run;
    // otherwise the finished result is in done. Either way it is reported once, below. The caller
    // must have cleared the pending pointer first.
    TTransferResult done;
    if (Owner->Settle(Reading, done)) {
        // The worker had not started it: run here, unless the port has let
        // the worker go.
        const std::shared_ptr<TPortBackEnd> device = thread_ == Owner ? Owner->Device() : nullptr;
        if (device)
            done = RunTransfer(*device, Reading, done.Buffer, done.BufferSize, done.Errors);
        else
            done.Result = ERROR_INVALID_HANDLE;
    }
    ReportTransfer(done, Reading);
    return done;
}

// Takes its own copy, since a handler may start another transfer in the same slot or free the
// worker that owns it.
void TCommPort::ReportTransfer(TTransferResult Transfer, bool Reading)
{
    const auto* buffer = static_cast<const std::uint8_t*>(Transfer.Buffer);
    if (Reading)
        DoOnRead(buffer, Transfer.BufferSize, Transfer.Transferred, Transfer.Errors, Transfer.Result);
    else
        DoOnWrite(buffer, Transfer.BufferSize, Transfer.Transferred, Transfer.Errors, Transfer.Result);
}

void TCommPort::TransferLost(TCommThread* Thread, std::uint32_t Result)
{
    // A kind of port whose worker ends with the loss keeps it as the worker's
    // result; a handler of the transfer's report may have let that worker go.
    if (thread_ == Thread)
        Thread->NoteTransferLoss(Result);
    // Raised even when the worker has been replaced, as the loss was real for the transfer that
    // met it.
    DoOnModemLost(Result);
}

void TCommPort::DoOnTransferEvent(TTransferResult Transfer, bool Reading, const TCommStatus& Status,
    TCommErrorMask TransferErrors)
{
    TCommErrorMask& gathered = Reading ? readErrors_ : writeErrors_;
    // Adds the errors that polls took while the worker was busy with this transfer, which its own
    // result does not contain. The sum is emptied after the report.
    Transfer.Errors |= gathered;
    UpdateStatus(Status, TransferErrors);
    ReportTransfer(Transfer, Reading);
    gathered = 0;
}

void TCommPort::DoOnReadEvent(const TTransferResult& Transfer, const TCommStatus& Status, TCommErrorMask TransferErrors)
{
    // Cleared before the events, so that a handler can start the next read at once without this
    // finished one being settled again. The write side does the same.
    pendingRead_ = nullptr;
    DoOnTransferEvent(Transfer, true, Status, TransferErrors);
}

void TCommPort::DoOnWriteEvent(const TTransferResult& Transfer, const TCommStatus& Status,
    TCommErrorMask TransferErrors)
{
    pendingWrite_ = nullptr;
    DoOnTransferEvent(Transfer, false, Status, TransferErrors);
}

void TCommPort::ReadSync()
{
    SyncPending(thread_, true);
}

void TCommPort::WriteSync()
{
    SyncPending(thread_, false);
}

// Owner is looked at only when something is pending, so it may be null on a closed port.
// CloseThread passes the worker it has just let go, because thread_ no longer leads to it.
void TCommPort::SyncPending(TCommThread* Owner, bool Reading)
{
    TTransferResult*& pending = Reading ? pendingRead_ : pendingWrite_;
    if (pending) {
        pending = nullptr;
        SettlePending(Owner, Reading);
    }
}

void TCommPort::IOSync()
{
    ReadSync();
    WriteSync();
}

const void* TCommPort::GetBufferReading() const
{
    return pendingRead_ ? pendingRead_->Buffer : nullptr;
}

const void* TCommPort::GetBufferWriting() const
{
    return pendingWrite_ ? pendingWrite_->Buffer : nullptr;
}

bool TCommPort::GetReadBufferBusy(const void* Buffer) const
{
    // Without the null test a null buffer would count as busy whenever nothing is pending, as
    // GetBufferReading returns null then.
    return Buffer && GetBufferReading() == Buffer;
}

bool TCommPort::GetWriteBufferBusy(const void* Buffer) const
{
    return Buffer && GetBufferWriting() == Buffer;
}

// ---------------------------------------------------------------- whole queue

std::uint32_t TCommPort::ReadExisting(void* Buffer, TBufferGetLength GetLength, TBufferSetLength SetLength, bool Append,
    TCommErrorMask* Errors)
{
    TCommErrorMask local = 0;
    // The errors are gathered in a local variable when the caller does not want them, so the loop
    // need not test for null.
    TCommErrorMask& out = Errors ? *Errors : local;
    out = 0;
    std::uint32_t base = 0;
    std::uint32_t total = 0;
    if (!IsValid()) {
        SetLastError(ERROR_INVALID_HANDLE);
    } else {
        // Lets the caller tell an empty queue from a failure, as both return 0.
        SetLastError(ERROR_SUCCESS);
        if (Append)
            base = GetLength(Buffer);
        total = base;
        // More bytes may arrive during a read, so it goes on until the queue is empty. With 5
        // bytes kept and 10 waiting, the buffer grows to 15 and total follows; a poll that finds
        // nothing then ends the loop and 10 is returned.
        for (;;) {
            TCommErrorMask errors = 0;
            TCommStatus status{};
            if (!ClearError(&errors, &status))
                break;
            out |= errors;
            const std::uint32_t waiting = status.cbInQue;
            if (waiting == 0)
                break;
            std::uint8_t* data = SetLength(Buffer, total + waiting);
            if (!data) {
                // The buffer goes back to its starting length: the call returns 0 and content kept
                // by Append stays.
                total = base;
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                break;
            }
            // The read reports the errors that the poll found with the bytes.
            TCommErrorMask readErrors = errors;
            // Synchronous whatever synchronousIO_ says, since the count is needed at once.
            // Handlers of OnRead see a pointer into the caller's buffer, which may move when the
            // next round enlarges it.
            const std::uint32_t read = ReadInternal(data + total, waiting, true, &readErrors, true);
            out |= readErrors;
            total += read;
            if (read == 0)
                break; // the queue did not give what it announced: do not ask forever
        }
    }
    // Cuts off space that a short read left unused. Without Append it also empties the buffer when
    // the port is closed or nothing was waiting.
    SetLength(Buffer, total);
    return total - base;
}

std::uint32_t TCommPort::ReadExisting(std::vector<std::uint8_t>& Buffer, bool Append, TCommErrorMask* Errors)
{
    return ReadExisting(
        &Buffer, [](void* b) { return static_cast<std::uint32_t>(static_cast<std::vector<std::uint8_t>*>(b)->size()); },
        [](void* b, std::uint32_t length) -> std::uint8_t* {
            auto* vector = static_cast<std::vector<std::uint8_t>*>(b);
            try {
                vector->resize(length);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            // May be null for an empty vector, but the loop asks only for lengths above 0, where
            // null can only mean a lack of memory.
            return vector->data();
        },
        Append, Errors);
}

std::uint32_t TCommPort::ReadExisting(QByteArray& Buffer, bool Append, TCommErrorMask* Errors)
{
    return ReadExisting(
        &Buffer, [](void* b) { return static_cast<std::uint32_t>(static_cast<QByteArray*>(b)->size()); },
        [](void* b, std::uint32_t length) -> std::uint8_t* {
            auto* bytes = static_cast<QByteArray*>(b);
            const qsizetype old = bytes->size();
            try {
                bytes->resize(length);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            // QByteArray leaves added bytes unset, unlike a vector, so they are zeroed before a
            // short read can expose them.
            if (length > old)
                std::fill(bytes->begin() + old, bytes->end(), '\0');
            return reinterpret_cast<std::uint8_t*>(bytes->data());
        },
        Append, Errors);
}

std::uint32_t TCommPort::Receive(TCommErrorMask* Errors)
{
    // Each call replaces the content of rxBuffer_, so bytes a handler wants to keep must be copied
    // before the next one.
    return ReadExisting(rxBuffer_, false, Errors);
}
