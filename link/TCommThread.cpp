/*
 * Runs the worker thread that opens a port's device, waits for line events, carries out queued
 * transfers and closes the device at the end. Execute calls Body, which goes from OpenDevice
 * through ReportOpen and EventLoop to CloseDevice. Results reach the port as steps passed to
 * HandOver, run in the main thread or, with threaded events, in the worker itself. Three mutexes
 * split the shared state: openMutex_ for the open handshake, FTransferMutex for the two transfer
 * slots, endMutex_ for deciding who frees the object. Stop ends whichever wait the worker is in,
 * and the stages check stopped_ before going on.
 */
#include "link/TCommThread.h"

#include "platform/vcl/TApplication.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <chrono>

using namespace Win32;

namespace {

// Counts worker objects rather than running threads: raised in the constructor, lowered at the end
// of the destructor.
std::atomic<int> LiveWorkerCount{ 0 };

} // namespace

int TCommPort::LiveWorkers()
{
    return LiveWorkerCount.load();
}

// Created suspended, so nothing runs before the members are set. The line state, time-outs and
// event mask are taken from the port here, in the constructing thread.
TCommPort::TCommThread::TCommThread(TCommPort* Port, std::shared_ptr<TPortBackEnd> Device, bool SynchronousOpen,
    std::uint32_t OpenTimeOut, const QString& Name)
    : TThread(true)
    , port_(Port)
    , FDevice(std::move(Device))
    , name_(Name)
    , openTimeOut_(OpenTimeOut)
    , threadedEvent_(Port->ThreadedEvent())
    , state_(Port->CommState())
    , timeOuts_(Port->TimeOuts())
    , eventMask_(Port->CommEvents())
    , synchronousOpen_(SynchronousOpen)
{
    OnTerminate = TNotifyEvent(this, &TCommThread::Terminated);
    ++LiveWorkerCount;
}

TCommPort::TCommThread::~TCommThread()
{
    Stop();
    // The thread must have ended before the members go, since Body uses the mutexes, the device
    // and the transfer slots to its last step.
    WaitFor();
    --LiveWorkerCount;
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
    // False in the worker itself and during a step it has handed to the main thread: the worker is
    // blocked until that step returns, so waiting for it there would never end.
    return !inSync_ && workerId_.load() != std::this_thread::get_id();
}

void TCommPort::TCommThread::SetEventMask(TCommEvents Mask)
{
    // Stored before the wake-up, because EventLoop passes eventMask_ afresh to its next WaitEvent.
    eventMask_ = Mask;
    if (FDevice)
        FDevice->Wake(); // the wait in progress takes the new mask
}

// ---------------------------------------------------------------- worker body

void TCommPort::TCommThread::Execute()
{
    // Set before anything can call a handler, so that MayWait recognises calls made from this
    // thread.
    workerId_ = std::this_thread::get_id();
    try {
        Body();
    } catch (...) {
        result_ = static_cast<int>(ERROR_PROCESS_ABORTED);
        SetReturnValue(result_);
        {
            // Body may have failed before ReportOpen; without this a caller in WaitOpenDone would
            // wait for ever.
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
    if (!FOpen) {
        // An unopened device must not be reported with result 0, which would read as success.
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
                // Read once, so the step reports the loop's result; result_ is overwritten by
                // CloseDevice afterwards.
                const DWORD result = static_cast<DWORD>(result_.load());
                HandOver([this, result](TCommPort* port) { port->DoOnClosing(Name(), result, ccReasonError); });
            }
        } else {
            ReportOpen();
        }
        result_ = static_cast<int>(CloseDevice());
    }
    const DWORD result = static_cast<DWORD>(result_.load());
    HandOver([this, result](TCommPort* port) { port->DoOnClosed(Name(), result, ccReasonError); });
}

std::uint32_t TCommPort::TCommThread::OpenAttempt()
{
    return FDevice ? FDevice->Open(Name()) : ERROR_INVALID_HANDLE;
}

bool TCommPort::TCommThread::RetryOpen(std::uint32_t& Error) const
{
    switch (Error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_SEM_TIMEOUT:
    case ERROR_DEVICE_NOT_CONNECTED:
        return FDevice != nullptr;
    default:
        return false;
    }
}

// Tries until the device opens, the error is not worth a retry, the time is up or the pause is cut
// short. The time is checked only after a failed attempt, so even a time-out of 0 gives one try.
// With 5000, a failure at 4990 ms still pauses and tries again, while one at 5001 ms ends the loop
// with that error in result_.
void TCommPort::TCommThread::OpenDevice()
{
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    while (!stopped_) {
        std::uint32_t error = OpenAttempt();
        if (error == ERROR_SUCCESS) {
            FOpen = true;
            result_ = 0;
            return;
        }
        const bool retry = RetryOpen(error);
        result_ = static_cast<int>(error);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        if (!retry || elapsed > static_cast<long long>(openTimeOut_))
            return;
        if (SleepUnlessStopped(OpenRetryPause()))
            return;
    }
}

void TCommPort::TCommThread::ApplySettings()
{
    result_ = static_cast<int>(ApplyLine());
}

// The first failing call decides the result; the line is not set when the time-outs were refused.
std::uint32_t TCommPort::TCommThread::ApplyLine()
{
    if (const std::uint32_t error = FDevice->SetTimeOuts(timeOuts_))
        return error;
    return FDevice->SetLine(state_);
}

// Without SynchronousOpen the outcome goes to the port as a step. Otherwise the worker signals
// openDone_ and parks here until ReleaseOpenDone or Stop, so it raises no line events while the
// opener is still dealing with the outcome.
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

// Stop and a failed Execute set openDone_ too, so returning from here does not mean that the
// device is open.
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
    while (!stopped_) {
        std::uint32_t events = 0;
        // Ends on a line event, a wake-up for a queued transfer or a new mask, or after
        // openTimeOut_ without either; that idle time-out doubles as the check for a lost device.
        const std::uint32_t result = FDevice->WaitEvent(eventMask_, openTimeOut_, events);
        if (stopped_)
            return;
        // Transfers handed over go first, so that they move while a step
        // handed to the main thread below waits for it. Writes before reads:
        // a read handed over at the same time may wait for their answer.
        while (ServeRequest(false) || ServeRequest(true)) {}
        switch (result) {
        case ERROR_SUCCESS:
            result_ = 0;
            if (events)
                LineEvent(events);
            break;
        case WAIT_TIMEOUT: {
            std::uint32_t lines = 0;
            if (const std::uint32_t error = FDevice->ModemLines(lines)) {
                result_ = static_cast<int>(error);
                ModemLost(error);
            }
            break;
        }
        case ERROR_OPERATION_ABORTED:
            return;
        default:
            // An error of the wait itself leaves this loop for good; WatchLoss then serves
            // transfers until the worker is stopped.
            WatchLoss(result);
            return;
        }
    }
}

void TCommPort::TCommThread::LineEvent(std::uint32_t Events)
{
    TPortBackEnd::TLineStatus line;
    const std::uint32_t result = FDevice->TakeStatus(line);
    const TCommEventMask mask = static_cast<TCommEventMask>(Events);
    const TCommStatus status{ 0, line.InQueue, line.OutQueue };
    const TCommErrorMask errors = line.Errors;
    // Captured by value: the mask, status and errors belong to this event, whatever the device
    // reports later.
    HandOver([=](TCommPort* port) { port->DoOnEvent(mask, result, status, errors); });
}

void TCommPort::TCommThread::WatchLoss(std::uint32_t Result)
{
    // Reported once here; then the idle time-out's check goes on watching
    // it, and transfers handed over meet the loss at once.
    result_ = static_cast<int>(Result);
    ModemLost(Result);
    while (!stopped_) {
        if (ServeRequest(false) || ServeRequest(true))
            continue;
        // True means a stop or a queued transfer, so the loop looks again at once. The modem lines
        // are tried only after a full quiet period, which spaces out repeated loss reports.
        if (SleepUnlessStopped(openTimeOut_))
            continue;
        std::uint32_t lines = 0;
        if (const std::uint32_t error = FDevice->ModemLines(lines)) {
            result_ = static_cast<int>(error);
            ModemLost(error);
        }
    }
}

// ---------------------------------------------------------------- transfers

void TCommPort::TCommThread::Request(bool Reading)
{
    {
        std::lock_guard lock(FTransferMutex);
        FRequestState[Reading] = rsQueued;
        FReportOwed[Reading] = false;
    }
    FWakeUp.notify_all();
    if (FDevice)
        FDevice->Wake();
}

bool TCommPort::TCommThread::ServeRequest(bool Reading)
{
    TTransferResult request;
    {
        std::lock_guard lock(FTransferMutex);
        if (FRequestState[Reading] != rsQueued)
            return false;
        FRequestState[Reading] = rsRunning;
        // Works on a copy so that the device call below runs without the lock; Settle sees
        // rsRunning meanwhile and waits.
        request = FTransfers[Reading];
    }
    std::uint32_t count = 0;
    const std::uint32_t result = Reading ? FDevice->Read(request.Buffer, request.BufferSize, count)
                                         : FDevice->Write(request.Buffer, request.BufferSize, count);
    TPortBackEnd::TLineStatus line;
    FDevice->TakeStatus(line);
    TTransferResult done;
    {
        std::lock_guard lock(FTransferMutex);
        TTransferResult& transfer = FTransfers[Reading];
        transfer.Transferred = count;
        transfer.Result = result;
        // Added to the errors already in the record, whereas the status step carries only those
        // just taken from the line.
        transfer.Errors |= line.Errors;
        FRequestState[Reading] = rsDone;
        // Taken: the port reports it through the step below, or itself when
        // it settles the transfer before that step has run.
        FReportOwed[Reading] = true;
        done = transfer;
    }
    FTransferDone.notify_all();
    const TCommStatus status{ 0, line.InQueue, line.OutQueue };
    const TCommErrorMask errors = line.Errors;
    HandOver([this, done, Reading, status, errors](TCommPort* port) {
        {
            std::lock_guard lock(FTransferMutex);
            // Settle may have claimed the report while this step waited for its turn; then the
            // transfer must not be reported twice.
            if (!TakeReport(Reading))
                return;
        }
        if (Reading)
            port->DoOnReadEvent(done, status, errors);
        else
            port->DoOnWriteEvent(done, status, errors);
    });
    return true;
}

// Ends a transfer for the port and frees its slot. One still queued is taken back untouched and
// gives true; a running one is waited for. Claiming the report under the same lock keeps the step
// in ServeRequest from reporting it again.
bool TCommPort::TCommThread::Settle(bool Reading, TTransferResult& Done)
{
    std::unique_lock lock(FTransferMutex);
    const bool takenBack = FRequestState[Reading] == rsQueued;
    if (!takenBack) {
        FTransferDone.wait(lock, [&] { return FRequestState[Reading] != rsRunning; });
        TakeReport(Reading);
    }
    FRequestState[Reading] = rsIdle;
    Done = FTransfers[Reading];
    return takenBack;
}

// Call with FTransferMutex held: reading and clearing the flag must be one action for just one
// side to get true.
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
        // Read when the step runs, not when it is handed over, so a port that has let go in
        // between is not called.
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
    // Synchronize returns only after the step has run, which is why the lambdas may refer to Step
    // and run on this stack.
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
    {
        std::lock_guard lock(FTransferMutex); // a sleep that has just looked at stopped_ sees the wake-up
    }
    FWakeUp.notify_all();
    if (FDevice) {
        FDevice->Abort();
        // Once CloseDevice has cleared FOpen, a later Stop, such as the destructor's, leaves the
        // line alone.
        if (FOpen) {
            FDevice->SetBreak(false);
            FDevice->Purge(FPurgeOnStop, FPurgeOnStop);
        }
    }
}

std::uint32_t TCommPort::TCommThread::CloseDevice()
{
    // The exchange lets only one caller reach Close; a further call gets ERROR_INVALID_HANDLE.
    if (!FOpen.exchange(false))
        return ERROR_INVALID_HANDLE;
    return FDevice->Close();
}

// True when woken by a stop or a queued transfer, false when the full time passed. The condition
// is tested before sleeping, so a request queued earlier returns at once.
bool TCommPort::TCommThread::SleepUnlessStopped(std::uint32_t Milliseconds)
{
    std::unique_lock lock(FTransferMutex);
    return FWakeUp.wait_for(lock, std::chrono::milliseconds(Milliseconds),
        [this] { return stopped_ || FRequestState[false] == rsQueued || FRequestState[true] == rsQueued; });
}

// ---------------------------------------------------------------- end

void TCommPort::TCommThread::Terminated(TObject*)
{
    {
        std::lock_guard lock(endMutex_);
        // Set before the port is told: if the port calls FreeWhenDone from CommThreadTerminate,
        // that call queues the deletion itself and orphan_ stays false, so the object is freed
        // once.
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

// Gives up ownership without waiting. A worker still running is marked and later freed by
// Terminated; endMutex_ makes sure that one of the two sees the other's flag.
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
