#include "link/TFTDCommThread.h"

#include "link/VCommPportInterface.h"
#include "platform/vcl/TApplication.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <poll.h>

using namespace Win32;

TFTDSerialPort::TCommThread::TCommThread(TFTDSerialPort* Port, const void* Address, TFTDOpenMethod Method,
    const QString& Name, std::uint32_t TimeOut, bool SynchronousOpen)
    : TThread(true)
    , port_(Port)
    , interface_(Port->GetCommInterface())
    , handle_(INVALID_HANDLE_VALUE)
    , name_(Name)
    , method_(Method)
    , timeOut_(TimeOut)
    , threadedEvent_(Port->ThreadedEvent())
    , state_(Port->CommState())
    , timeOuts_(Port->TimeOuts())
    , eventMask_(Port->CommEvents())
    , synchronousOpen_(SynchronousOpen)
{
    if (Address || Method == omByLocID) {
        openInfo_ = TFTDSerialPort::SetOpenInfo(Address, method_);
    } else {
        method_ = omBySerial;
        openInfo_ = TFTDSerialPort::FileNameToSerialNumber(Name);
        if (openInfo_.isEmpty())
            openInfo_ = Name.toLatin1();
    }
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
    readTransfer_.Overlapped.hEvent = signals_[sigRead].get();
    writeTransfer_.Overlapped.hEvent = signals_[sigWrite].get();
    SetReturnValue(3);
    OnTerminate = TNotifyEvent(this, &TCommThread::Terminated);
}

TFTDSerialPort::TCommThread::~TCommThread()
{
    Stop();
    WaitFor();
}

QString TFTDSerialPort::TCommThread::Name() const
{
    std::lock_guard lock(nameMutex_);
    return name_;
}

bool TFTDSerialPort::TCommThread::MayWait() const
{
    return !inSync_ && workerId_.load() != std::this_thread::get_id();
}

// ---------------------------------------------------------------- worker body

void TFTDSerialPort::TCommThread::Execute()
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

void TFTDSerialPort::TCommThread::Body()
{
    OpenDevice();
    if (stopped_)
        result_ = static_cast<int>(ERROR_OPERATION_ABORTED);
    if (Handle() == INVALID_HANDLE_VALUE || stopped_) {
        ReportOpen();
    } else {
        ApplySettings();
        ReportOpen();
        if (result_ == 0 && !stopped_) {
            EventLoop();
            const DWORD result = static_cast<DWORD>(result_.load());
            HandOver([this, result](TFTDSerialPort* port) { port->DoOnClosing(Name(), result, ccReasonError); });
        }
    }
    if (Handle() != INVALID_HANDLE_VALUE)
        result_ = CloseDevice() ? 0 : static_cast<int>(ERROR_INVALID_HANDLE);
    const DWORD result = static_cast<DWORD>(result_.load());
    HandOver([this, result](TFTDSerialPort* port) { port->DoOnClosed(Name(), result, ccReasonError); });
}

void TFTDSerialPort::TCommThread::OpenDevice()
{
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const void* address = TFTDSerialPort::GetOpenInfo(openInfo_, method_);
    if (!address)
        return;
    // The interface takes the address as 8-bit text; a location id as its
    // four bytes.
    const QString name = QString::fromLatin1(method_ == omByLocID ? openInfo_ : QByteArray(openInfo_.constData()));
    const DWORD flags = (1u << method_) | FILE_FLAG_OVERLAPPED;
    while (!stopped_) {
        const HANDLE handle = interface_->CreateFile(name, GENERIC_READ | GENERIC_WRITE, flags);
        if (handle != INVALID_HANDLE_VALUE) {
            std::lock_guard lock(handleMutex_);
            handle_ = handle;
            result_ = 0;
            if (stopped_) // the stop came while the cable was being opened
                CancelIo(handle);
            return;
        }
        result_ = static_cast<int>(ERROR_INVALID_HANDLE);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        if (elapsed >= static_cast<long long>(timeOut_))
            return;
        pollfd fd{stopEvent_.Handle(), POLLIN, 0};
        ::poll(&fd, 1, 5);
    }
}

void TFTDSerialPort::TCommThread::ApplySettings()
{
    const HANDLE handle = Handle();
    if (!interface_->SetCommMask(handle, eventMask_) || !interface_->SetCommTimeouts(handle, timeOuts_)
        || !interface_->SetCommState(handle, state_))
        result_ = static_cast<int>(ERROR_ACCESS_DENIED);
    const QString name = TFTDSerialPort::CreateFileName(handle);
    std::lock_guard lock(nameMutex_);
    name_ = name;
}

void TFTDSerialPort::TCommThread::ReportOpen()
{
    if (!synchronousOpen_) {
        HandOver([this](TFTDSerialPort* port) { port->OnOpenEvent(this); });
        return;
    }
    std::unique_lock lock(openMutex_);
    openDone_ = true;
    openChanged_.notify_all();
    openChanged_.wait(lock, [this] { return openReleased_ || stopped_.load(); });
}

void TFTDSerialPort::TCommThread::WaitOpenDone()
{
    std::unique_lock lock(openMutex_);
    openChanged_.wait(lock, [this] { return openDone_; });
}

void TFTDSerialPort::TCommThread::ReleaseOpenDone()
{
    {
        std::lock_guard lock(openMutex_);
        openReleased_ = true;
    }
    openChanged_.notify_all();
}

void TFTDSerialPort::TCommThread::EventLoop()
{
    bool waitIssued = false;
    TSignal* const waits[] = {signals_[sigEvent].get(), signals_[sigRead].get(), signals_[sigWrite].get()};
    while (!stopped_) {
        const DWORD signalled = interface_->WaitForSignals(Handle(), waits, 3, timeOut_);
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
                result_ = static_cast<int>(ERROR_ACCESS_DENIED);
                ModemLost(ERROR_ACCESS_DENIED);
            }
            break;
        default: {
            std::lock_guard lock(handleMutex_);
            CancelIo(Handle());
            return;
        }
        }
    }
}

void TFTDSerialPort::TCommThread::LineEvent(bool& WaitIssued)
{
    const HANDLE handle = Handle();
    if (WaitIssued) {
        DWORD count = 0;
        const DWORD result = interface_->GetOverlappedResult(handle, &eventOverlapped_, &count, false)
            ? ERROR_SUCCESS
            : GetLastError();
        if (result == ERROR_IO_INCOMPLETE)
            return; // a signal left over: the wait in progress signals again
        DWORD errors = 0;
        interface_->ClearCommError(handle, &errors, &status_);
        const TCommEventMask mask = static_cast<TCommEventMask>(eventMaskOut_);
        const TCommStatus status = status_;
        HandOver([=](TFTDSerialPort* port) { port->DoOnEvent(mask, result, status, errors); });
    }
    WaitIssued = false;
    if (stopped_) {
        CancelIo(handle);
        return;
    }
    if (!interface_->SetCommMask(handle, eventMask_)) {
        // The cable is gone: report it once here, not again for the wait.
        result_ = static_cast<int>(ERROR_ACCESS_DENIED);
        ModemLost(ERROR_ACCESS_DENIED);
        return;
    }
    if (stopped_) {
        CancelIo(handle);
        return;
    }
    eventOverlapped_ = OVERLAPPED{};
    eventOverlapped_.Internal = STATUS_PENDING;
    eventOverlapped_.hEvent = signals_[sigEvent].get();
    eventMaskOut_ = 0;
    if (interface_->WaitCommEvent(handle, &eventMaskOut_, &eventOverlapped_)) {
        WaitIssued = true;
        signals_[sigEvent]->Set();
        return;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_IO_PENDING) {
        WaitIssued = true;
        result_ = 0;
        return;
    }
    // No wait runs now: the idle time-out's check goes on watching the cable.
    result_ = static_cast<int>(error);
    ModemLost(error);
}

void TFTDSerialPort::TCommThread::CompleteTransfer(bool Reading)
{
    TSignal* idle = signals_[Reading ? sigReadIdle : sigWriteIdle].get();
    TTransferResult& transfer = Reading ? readTransfer_ : writeTransfer_;
    if (!stopped_ && !Detached()) {
        TSignal::WaitAny(&idle, 1, TSignal::Infinite);
        idle->Set(); // idle is a state: leave it as it was
    }
    if (stopped_ || transfer.Completed || Detached())
        return;
    const HANDLE handle = Handle();
    if (handle == INVALID_HANDLE_VALUE) {
        transfer.Result = ERROR_INVALID_HANDLE;
    } else {
        DWORD count = 0;
        if (interface_->GetOverlappedResult(handle, &transfer.Overlapped, &count, false)) {
            transfer.Overlapped.InternalHigh = count;
            transfer.Result = ERROR_SUCCESS;
        } else {
            transfer.Result = GetLastError();
            if (transfer.Result == ERROR_IO_INCOMPLETE)
                return;
        }
    }
    DWORD errors = 0;
    interface_->ClearCommError(handle, &errors, &status_);
    transferErrors_ = errors;
    transfer.Errors |= errors;
    HandOver([this, Reading](TFTDSerialPort* port) {
        if (Reading)
            port->DoOnReadEvent(this);
        else
            port->DoOnWriteEvent(this);
    });
}

// ---------------------------------------------------------------- hand-over

void TFTDSerialPort::TCommThread::HandOver(const std::function<void(TFTDSerialPort*)>& Step)
{
    if (Detached())
        return;
    auto run = [this, &Step] {
        TFTDSerialPort* port = port_;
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

void TFTDSerialPort::TCommThread::ModemLost(std::uint32_t Result)
{
    HandOver([Result](TFTDSerialPort* port) { port->DoOnModemLostEvent(Result); });
}

// ---------------------------------------------------------------- stop and close

void TFTDSerialPort::TCommThread::Stop()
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
            CancelIo(handle);
            const COMMTIMEOUTS immediate{MAXDWORD, 0, 0, 0, 1};
            interface_->SetCommTimeouts(handle, immediate);
            interface_->SetBreak(handle, false);
            interface_->SetCommMask(handle, 0);
            interface_->PurgeComm(handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
        }
    }
    for (const auto& signal : signals_)
        signal->Set();
}

void TFTDSerialPort::TCommThread::CancelIo(HANDLE Handle)
{
    if (Handle == INVALID_HANDLE_VALUE)
        return;
    interface_->PurgeComm(Handle, PURGE_TXABORT | PURGE_RXABORT);
    interface_->CancelIo(Handle);
}

bool TFTDSerialPort::TCommThread::CloseDevice()
{
    std::lock_guard lock(handleMutex_);
    const HANDLE handle = handle_.exchange(INVALID_HANDLE_VALUE);
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    CancelIo(handle);
    const bool closed = interface_->CloseHandle(handle);
    SetLastError(closed ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
    return closed;
}

// ---------------------------------------------------------------- end

void TFTDSerialPort::TCommThread::Terminated(TObject*)
{
    {
        std::lock_guard lock(endMutex_);
        terminatedRan_ = true;
    }
    if (TFTDSerialPort* port = port_)
        port->CommThreadTerminate(this);
    bool orphan;
    {
        std::lock_guard lock(endMutex_);
        orphan = orphan_;
        orphan_ = false;
    }
    if (orphan)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

void TFTDSerialPort::TCommThread::FreeWhenDone()
{
    std::lock_guard lock(endMutex_);
    if (!terminatedRan_) {
        orphan_ = true;
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}
