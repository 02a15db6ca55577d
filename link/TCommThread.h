#pragma once
#include "link/TCommPort.h"
#include "platform/serial/TSignal.h"
#include "platform/timer/TManualEvent.h"
#include "platform/vcl/TThread.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The worker of one opening of a port: opens the device (trying again while
// it is busy or not there yet), applies the line settings, then waits for a
// line event, the end of an asynchronous read and the end of an asynchronous
// write, and checks at every idle time-out that the device still answers.
// Every result is handed to the port's event steps on the main thread (or run
// here with ThreadedEvent). It frees itself when it ends, unless a closing
// port waits for it.
class TCommPort::TCommThread : public TThread {
public:
    // Signals: 0 line event, 1 read done, 2 write done, 3 read idle, 4 write
    // idle.
    enum { sigEvent, sigRead, sigWrite, sigReadIdle, sigWriteIdle, sigCount };

    TCommThread(TCommPort* Port, bool SynchronousOpen, std::uint32_t OpenTimeOut, const QString& Name);
    ~TCommThread() override;

    Win32::HANDLE Handle() const { return handle_.load(); }
    const QString& Name() const { return name_; }
    std::uint32_t OpenTimeOut() const { return openTimeOut_; }
    int Result() const { return ReturnValue(); }
    bool Detached() const { return port_.load() == nullptr; }
    TSignal& Signal(int Index) { return *signals_[Index]; }
    std::shared_ptr<TSignal> SharedSignal(int Index) const { return signals_[Index]; }
    TTransferResult& ReadTransfer() { return readTransfer_; }
    TTransferResult& WriteTransfer() { return writeTransfer_; }
    const TCommStatus& Status() const { return status_; }
    TCommErrorMask TransferErrors() const { return transferErrors_; }
    void SetThreadedEvent(bool Value) { threadedEvent_ = Value; }

    // The port lets go of the worker: it raises nothing more.
    void Detach() { port_ = nullptr; }
    // False inside a step this worker handed over and on the worker itself:
    // a close from there must not wait for it.
    bool MayWait() const;
    // Asks the worker to end: every wait returns at once.
    void Stop();
    // With SynchronousOpen: waits until the worker has tried the device, and
    // lets it go on once the opener has taken the outcome (Release).
    void WaitOpenDone();
    void ReleaseOpenDone();
    // Closes the device here, for a close that may not wait for the worker;
    // true when that succeeded.
    bool CloseDevice();
    // The port no longer waits for the worker: it frees itself once it has
    // ended (at once when it already has). Main thread.
    void FreeWhenDone();

protected:
    void Execute() override;

private:
    void OpenDevice();
    bool ApplySettings();
    void ReportOpen();
    void EventLoop();
    void LineEvent(bool& waitIssued);
    void CompleteTransfer(bool Reading);
    void HandOver(const std::function<void(TCommPort*)>& Step);
    void ModemLost(std::uint32_t Result);
    void AbortIo(Win32::HANDLE Handle);
    void ResetLine(Win32::HANDLE Handle);
    void Body();
    bool SleepUnlessStopped(std::uint32_t Milliseconds);
    void Terminated(TObject* Sender);

    std::atomic<TCommPort*> port_;
    std::shared_ptr<VCommPportInterface> interface_;
    std::atomic<Win32::HANDLE> handle_;
    QString name_;
    std::uint32_t openTimeOut_;
    std::atomic<bool> threadedEvent_;
    std::atomic<bool> inSync_{false};
    std::atomic<bool> stopped_{false};
    TCommState state_;
    Win32::COMMTIMEOUTS timeOuts_;
    TCommEvents eventMask_;
    TCommStatus status_{};
    TCommErrorMask eventErrors_ = 0;
    TCommErrorMask transferErrors_ = 0;
    Win32::OVERLAPPED eventOverlapped_{};
    Win32::DWORD eventMaskOut_ = 0;
    TTransferResult readTransfer_;
    TTransferResult writeTransfer_;
    std::shared_ptr<TSignal> signals_[sigCount];
    TManualEvent stopEvent_;

    // Open-done handshake (only with SynchronousOpen).
    bool synchronousOpen_;
    std::mutex openMutex_;
    std::condition_variable openChanged_;
    bool openDone_ = false;
    bool openReleased_ = false;

    std::atomic<std::thread::id> workerId_{};
    std::mutex handleMutex_; // Stop and CloseDevice come from other threads

    std::mutex endMutex_;
    bool terminatedRan_ = false;
    bool orphan_ = false;
};
