#include "link/TCommThread.h"

#include "link/VCommPportInterface.h"
#include "platform/vcl/TApplication.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <poll.h>

using namespace Win32;

TCommPort::TCommThread::TCommThread(TCommPort* Port, bool SynchronousOpen, std::uint32_t OpenTimeOut,
    const QString& Name)
    : TThread(true)
    , port_(Port)
    , interface_(Port->GetCommInterface())
    , handle_(INVALID_HANDLE_VALUE)
    , name_(Name)
    , openTimeOut_(OpenTimeOut)
    , threadedEvent_(Port->ThreadedEvent())
    , state_(Port->CommState())
    , timeOuts_(Port->TimeOuts())
    , eventMask_(Port->CommEvents())
    , synchronousOpen_(SynchronousOpen)
{
    signals_[sigEvent] = std::make_shared<TSignal>(true);
    signals_[sigRead] = std::make_shared<TSignal>(false);
    signals_[sigWrite] = std::make_shared<TSignal>(false);
    signals_[sigReadIdle] = std::make_shared<TSignal>(true);
    signals_[sigWriteIdle] = std::make_shared<TSignal>(true);
    for (const auto& signal : signals_)
        if (!signal->Valid())
            throw std::bad_alloc();
    if (!stopEvent_.Valid())
        throw std::bad_alloc();
    OnTerminate = TNotifyEvent(this, &TCommThread::Terminated);
}

TCommPort::TCommThread::~TCommThread()
{
    Stop();
    WaitFor();
}

QString TCommPort::TCommThread::Name() const
{
    std::lock_guard lock(nameMutex_);
    return name_;
}

void TCommPort::TCommThread::SetName(const QString& Name)
{
    std::lock_guard lock(nameMutex_);
    name_ = Name;
}

bool TCommPort::TCommThread::MayWait() const
{
    return !inSync_ && workerId_.load() != std::this_thread::get_id();
}

// ---------------------------------------------------------------- worker body

void TCommPort::TCommThread::Execute()
{
    workerId_ = std::this_thread::get_id();
    try {
        Body();
    } catch (...) {
        result_ = static_cast<int>(ERROR_PROCESS_ABORTED);
        SetReturnValue(result_);
        {
            std::lock_guard lock(openMutex_);
            openDone_ = true;
        }
        openChanged_.notify_all();
        throw;
    }
    SetReturnValue(result_);
}

void TCommPort::TCommThread::Body()
{
    OpenDevice();
    if (stopped_)
        result_ = static_cast<int>(ERROR_OPERATION_ABORTED);
    if (Handle() == INVALID_HANDLE_VALUE) {
        if (result_ == 0)
            result_ = static_cast<int>(ERROR_INVALID_HANDLE);
        ReportOpen();
    } else {
        if (!stopped_) {
            ApplySettings();
            ReportOpen();
            // Stopped by a close, the worker is detached and raises nothing;
            // stopped by an open handler's exception, it owes the closing.
            if (result_ == 0) {
                if (!stopped_)
                    EventLoop();
                const DWORD result = static_cast<DWORD>(result_.load());
                HandOver([this, result](TCommPort* port) { port->DoOnClosing(Name(), result, ccReasonError); });
            }
        } else {
            ReportOpen();
        }
        result_ = CloseDevice() ? 0 : static_cast<int>(GetLastError());
    }
    const DWORD result = static_cast<DWORD>(result_.load());
    HandOver([this, result](TCommPort* port) { port->DoOnClosed(Name(), result, ccReasonError); });
}

bool TCommPort::TCommThread::DeviceAddress(QString& Name, DWORD& Flags) const
{
    Name = this->Name();
    Flags = FILE_FLAG_OVERLAPPED;
    return true;
}

bool TCommPort::TCommThread::RetryOpen(DWORD& Error) const
{
    switch (Error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_SEM_TIMEOUT:
    case ERROR_DEVICE_NOT_CONNECTED:
        return true;
    default:
        return false;
    }
}

void TCommPort::TCommThread::OpenDevice()
{
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    QString name;
    DWORD flags = 0;
    if (!DeviceAddress(name, flags))
        return;
    while (!stopped_) {
        const HANDLE handle = interface_->CreateFile(name, GENERIC_READ | GENERIC_WRITE, flags);
        if (handle != INVALID_HANDLE_VALUE) {
            std::lock_guard lock(handleMutex_);
            handle_ = handle;
            result_ = 0;
            if (stopped_) // Stop came while the device was being opened
                AbortIo(handle);
            return;
        }
        DWORD error = GetLastError();
        const bool retry = RetryOpen(error);
        result_ = static_cast<int>(error);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        if (!retry || elapsed > static_cast<long long>(openTimeOut_))
            return;
        if (SleepUnlessStopped(5))
            return;
    }
}

void TCommPort::TCommThread::ApplySettings()
{
    const HANDLE handle = Handle();
    SetLastError(ERROR_SUCCESS);
    const DWORD type = interface_->GetFileType(handle);
    DWORD result = GetLastError();
    if (result == 0 && type != FILE_TYPE_CHAR && type != FILE_TYPE_UNKNOWN)
        result = ERROR_BAD_FILE_TYPE;
    if (result == 0)
        result = ApplyLine();
    result_ = static_cast<int>(result);
}

DWORD TCommPort::TCommThread::ApplyLine()
{
    const HANDLE handle = Handle();
    if (!interface_->SetCommMask(handle, eventMask_) || !interface_->SetCommTimeouts(handle, timeOuts_)
        || !interface_->SetCommState(handle, state_))
        return GetLastError();
    return ERROR_SUCCESS;
}

void TCommPort::TCommThread::ReportOpen()
{
    if (!synchronousOpen_) {
        HandOver([this](TCommPort* port) { port->OnOpenEvent(this); });
        return;
    }
    std::unique_lock lock(openMutex_);
    openDone_ = true;
    openChanged_.notify_all();
    openChanged_.wait(lock, [this] { return openReleased_ || stopped_.load(); });
}

void TCommPort::TCommThread::WaitOpenDone()
{
    std::unique_lock lock(openMutex_);
    openChanged_.wait(lock, [this] { return openDone_; });
}

void TCommPort::TCommThread::ReleaseOpenDone()
{
    {
        std::lock_guard lock(openMutex_);
        openReleased_ = true;
    }
    openChanged_.notify_all();
}

void TCommPort::TCommThread::EventLoop()
{
    bool waitIssued = false;
    TSignal* const waits[] = { signals_[sigEvent].get(), signals_[sigRead].get(), signals_[sigWrite].get() };
    while (!stopped_) {
        const DWORD signalled = interface_->WaitForSignals(Handle(), waits, 3, openTimeOut_);
        if (stopped_)
            return;
        switch (signalled) {
        case sigEvent:
            LineEvent(waitIssued);
            break;
        case sigRead:
            CompleteTransfer(true);
            break;
        case sigWrite:
            CompleteTransfer(false);
            break;
        case TSignal::TimedOut:
            if (!interface_->GetModemStatus(Handle())) {
                const DWORD error = GetLastError();
                result_ = static_cast<int>(error);
                ModemLost(error);
            }
            break;
        default: {
            std::lock_guard lock(handleMutex_);
            AbortIo(Handle());
            return;
        }
        }
    }
}

void TCommPort::TCommThread::LineEvent(bool& WaitIssued)
{
    if (WaitIssued) {
        DWORD result = ERROR_SUCCESS;
        DWORD errors = 0;
        {
            std::lock_guard lock(handleMutex_);
            const HANDLE handle = handle_;
            DWORD count = 0;
            if (!interface_->GetOverlappedResult(handle, &eventOverlapped_, &count, false))
                result = GetLastError();
            // A signal left over: the wait in progress signals again. Arming a
            // new one here would end it at once, and again, without end.
            if (result == ERROR_IO_INCOMPLETE)
                return;
            interface_->ClearCommError(handle, &errors, &status_);
        }
        const TCommEventMask mask = static_cast<TCommEventMask>(eventMaskOut_);
        const TCommStatus status = status_;
        HandOver([=](TCommPort* port) { port->DoOnEvent(mask, result, status, errors); });
    }
    WaitIssued = false;
    if (const DWORD error = ArmLineEvent(WaitIssued)) {
        // The device is gone: reported once here, not again for the wait. No
        // wait runs now: the idle time-out's check goes on watching it.
        result_ = static_cast<int>(error);
        ModemLost(error);
    }
}

DWORD TCommPort::TCommThread::ArmLineEvent(bool& WaitIssued)
{
    // A handler the event was handed to may have re-opened the port, which
    // closed this worker's device: only the handle held now is used.
    std::lock_guard lock(handleMutex_);
    const HANDLE handle = handle_;
    if (stopped_) {
        AbortIo(handle);
        return ERROR_SUCCESS;
    }
    if (!interface_->SetCommMask(handle, eventMask_))
        return GetLastError();
    eventOverlapped_ = OVERLAPPED{};
    eventOverlapped_.Internal = STATUS_PENDING;
    eventOverlapped_.hEvent = signals_[sigEvent].get();
    eventMaskOut_ = 0;
    if (interface_->WaitCommEvent(handle, &eventMaskOut_, &eventOverlapped_)) {
        WaitIssued = true;
        signals_[sigEvent]->Set();
        return ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_IO_PENDING)
        return error;
    WaitIssued = true;
    result_ = 0;
    return ERROR_SUCCESS;
}

void TCommPort::TCommThread::CompleteTransfer(bool Reading)
{
    TSignal* idle = signals_[Reading ? sigReadIdle : sigWriteIdle].get();
    if (!stopped_ && !Detached()) {
        TSignal::WaitAny(&idle, 1, TSignal::Infinite);
        idle->Set(); // idle is a state: leave it as it was
    }
    TTransferResult done;
    DWORD errors = 0;
    {
        std::lock_guard lock(FTransferMutex);
        TTransferResult& transfer = Reading ? readTransfer_ : writeTransfer_;
        if (stopped_ || transfer.Completed || Detached())
            return;
        std::lock_guard handleLock(handleMutex_);
        const HANDLE handle = handle_;
        if (handle == INVALID_HANDLE_VALUE) {
            transfer.Result = ERROR_INVALID_HANDLE;
        } else {
            DWORD count = 0;
            if (interface_->GetOverlappedResult(handle, &transfer.Overlapped, &count, false)) {
                transfer.Overlapped.InternalHigh = count;
                transfer.Result = ERROR_SUCCESS;
            } else {
                transfer.Result = GetLastError();
                // A signal left over from a transfer completed at once: this
                // one is still running and will signal again.
                if (transfer.Result == ERROR_IO_INCOMPLETE)
                    return;
            }
        }
        interface_->ClearCommError(handle, &errors, &status_);
        transfer.Errors |= errors;
        // Taken: the port reports it through the step below, or itself when
        // it completes the transfer before that step has run.
        transfer.Completed = true;
        FReportOwed[Reading] = true;
        done = transfer;
    }
    const TCommStatus status = status_;
    HandOver([this, done, Reading, status, errors](TCommPort* port) {
        {
            std::lock_guard lock(FTransferMutex);
            if (!TakeReport(Reading))
                return;
        }
        if (Reading)
            port->DoOnReadEvent(done, status, errors);
        else
            port->DoOnWriteEvent(done, status, errors);
    });
}

bool TCommPort::TCommThread::TakeReport(bool Reading)
{
    const bool owed = FReportOwed[Reading];
    FReportOwed[Reading] = false;
    return owed;
}

// ---------------------------------------------------------------- hand-over

void TCommPort::TCommThread::HandOver(const std::function<void(TCommPort*)>& Step)
{
    if (Detached())
        return;
    auto run = [this, &Step] {
        TCommPort* port = port_;
        if (!port)
            return;
        try {
            Step(port);
        } catch (...) {
            // A handler failed: show it and end this worker.
            if (Application && !threadedEvent_)
                Application->HandleException(port);
            Stop();
        }
    };
    if (threadedEvent_) {
        run();
        return;
    }
    Synchronize([this, &run] {
        inSync_ = true;
        run();
        inSync_ = false;
    });
}

void TCommPort::TCommThread::ModemLost(std::uint32_t Result)
{
    HandOver([Result](TCommPort* port) { port->DoOnModemLostEvent(Result); });
}

// ---------------------------------------------------------------- stop and close

void TCommPort::TCommThread::Stop()
{
    Terminate();
    {
        std::lock_guard lock(openMutex_);
        stopped_ = true;
        openDone_ = true;
    }
    openChanged_.notify_all();
    stopEvent_.Set();
    {
        std::lock_guard lock(handleMutex_);
        const HANDLE handle = handle_;
        if (handle != INVALID_HANDLE_VALUE) {
            AbortIo(handle);
            ResetLine(handle);
        }
    }
    for (const auto& signal : signals_)
        signal->Set();
}

void TCommPort::TCommThread::AbortIo(HANDLE Handle)
{
    if (Handle == INVALID_HANDLE_VALUE)
        return;
    interface_->PurgeComm(Handle, PURGE_TXABORT | PURGE_RXABORT);
    interface_->CancelIo(Handle);
}

void TCommPort::TCommThread::ResetLine(HANDLE Handle)
{
    const COMMTIMEOUTS immediate{ MAXDWORD, 0, 0, 0, 1 };
    interface_->SetCommTimeouts(Handle, immediate);
    interface_->SetBreak(Handle, false);
    interface_->SetCommMask(Handle, 0);
    interface_->PurgeComm(Handle, StopPurge);
}

bool TCommPort::TCommThread::CloseDevice()
{
    std::lock_guard lock(handleMutex_);
    const HANDLE handle = handle_.exchange(INVALID_HANDLE_VALUE);
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    AbortIo(handle);
    return interface_->CloseHandle(handle);
}

bool TCommPort::TCommThread::SleepUnlessStopped(std::uint32_t Milliseconds)
{
    pollfd fd{ stopEvent_.Handle(), POLLIN, 0 };
    return ::poll(&fd, 1, static_cast<int>(Milliseconds)) > 0 || stopped_;
}

// ---------------------------------------------------------------- end

void TCommPort::TCommThread::Terminated(TObject*)
{
    {
        std::lock_guard lock(endMutex_);
        terminatedRan_ = true;
    }
    if (TCommPort* port = port_)
        port->CommThreadTerminate(this);
    bool orphan;
    {
        std::lock_guard lock(endMutex_);
        orphan = orphan_;
        orphan_ = false;
    }
    if (orphan)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

void TCommPort::TCommThread::FreeWhenDone()
{
    std::lock_guard lock(endMutex_);
    if (!terminatedRan_) {
        orphan_ = true;
        return;
    }
    // It has ended, or is ending inside its own end step: free it once that
    // step has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}
