/*
 * Waits on a worker thread for a timer signal or a stop request and passes each signal to the
 * shared TWorker. Execute leaves an error code as the thread's return value when it cannot wait;
 * Finished, attached as OnTerminate, then tells the TWorker and reports an exception that ended
 * the thread.
 */
#include "foundation/TPrecTimerThread.h"

#include "foundation/TPrecTimerLock.h"
#include "foundation/TPrecTimerWorker.h"
#include "platform/timer/TWaitableTimer.h"
#include "platform/vcl/TApplication.h"

namespace Vcl::Morvctrls {

// Created suspended, so FreeOnTerminate and OnTerminate are in place before Execute can run and
// finish.
TPrecTimer::TMyThread::TMyThread(std::shared_ptr<TWorker> Worker) : TThread(true), worker_(std::move(Worker))
{
    FreeOnTerminate = true;
    OnTerminate = TNotifyEvent(this, &TMyThread::Finished);
    Start();
}

void TPrecTimer::TMyThread::Execute()
{
    // Marks the end however Execute leaves, a handler's exception included.
    struct TEndMark {
        TWorker& worker;
        ~TEndMark() { worker.SetEnded(); }
    } endMark{ *worker_ };

    SetReturnValue(0);
    if (!worker_->Timer().Valid() || !worker_->StopEvent().Valid()) {
        SetReturnValue(ErrorInvalidHandle);
        return;
    }
    while (!worker_->StopRequested()) {
        switch (worker_->Timer().WaitUnless(worker_->StopEvent())) {
        case TWaitableTimer::TWaitResult::Signalled:
            worker_->CallTimerProc();
            break;
        case TWaitableTimer::TWaitResult::Failed:
            // A wait that fails once fails again: end rather than spin.
            SetReturnValue(static_cast<int>(TWaitableTimer::LastError()));
            return;
        default: // stop request: the loop condition sees it
            break;
        }
    }
}

void TPrecTimer::TMyThread::Finished(TObject*)
{
    {
        // The inner scope releases the section before the exception is handled, so other threads
        // need not wait for that.
        TPrecTimerLock lock;
        worker_->Terminated();
    }
    if (FatalException() && Application) {
        try {
            std::rethrow_exception(FatalException());
        } catch (...) {
            Application->HandleException(this);
        }
    }
}

} // namespace Vcl::Morvctrls
