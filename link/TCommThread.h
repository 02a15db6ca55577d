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
//
// A kind of port whose device is addressed or set up differently derives from
// it and replaces only those steps (DeviceAddress, RetryOpen, ApplySettings,
// CloseDevice).
class TCommPort::TCommThread : public TThread {
public:
    // Signals: 0 line event, 1 read done, 2 write done, 3 read idle, 4 write
    // idle.
    enum { sigEvent, sigRead, sigWrite, sigReadIdle, sigWriteIdle, sigCount };

    TCommThread(TCommPort* Port, bool SynchronousOpen, std::uint32_t OpenTimeOut, const QString& Name);
    ~TCommThread() override;

    Win32::HANDLE Handle() const { return handle_.load(); }
    // The name the worker opens; a kind of port may replace it with the
    // device's own once it is open.
    QString Name() const;
    // 3 until the open was tried, then 0 or the error that ended the open,
    // the last loss of the device, and at the end the result of closing it.
    int Result() const { return result_.load(); }
    void SetResult(int Value) { result_ = Value; }
    bool Detached() const { return port_.load() == nullptr; }
    TSignal& Signal(int Index) { return *signals_[Index]; }
    std::shared_ptr<TSignal> SharedSignal(int Index) const { return signals_[Index]; }
    TTransferResult& ReadTransfer() { return readTransfer_; }
    TTransferResult& WriteTransfer() { return writeTransfer_; }
    // Held by whoever reads or writes a transfer record, on either thread;
    // never across a hand-over or a blocking wait.
    std::unique_lock<std::mutex> LockTransfers() { return std::unique_lock(FTransferMutex); }
    // Whether the worker has taken the completed transfer of that direction
    // and its report is still on the way to the port; the caller takes the
    // report over (the worker's then raises nothing). Under LockTransfers.
    bool TakeReport(bool Reading);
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
    // A transfer of the port found the device gone. The worker goes on as it
    // was; its loss shows through OnModemLost alone.
    virtual void NoteTransferLoss(std::uint32_t) {}
    // Closes the device here, for a close that may not wait for the worker;
    // true when that succeeded, else false with the reason as last error.
    virtual bool CloseDevice();
    // The port no longer waits for the worker: it frees itself once it has
    // ended (at once when it already has). Main thread.
    void FreeWhenDone();

protected:
    void Execute() override;

    // What one open attempt passes to CreateFile; false when there is no
    // device to open at all.
    virtual bool DeviceAddress(QString& Name, Win32::DWORD& Flags) const;
    // Whether an attempt that failed with Error is tried again while the open
    // time-out lasts; Error, possibly replaced, becomes the result.
    virtual bool RetryOpen(Win32::DWORD& Error) const;
    // Sets up the open device; a failure becomes the result.
    virtual void ApplySettings();
    // The pause between two attempts to open (ms).
    virtual std::uint32_t OpenRetryPause() const { return 5; }

    // The event mask, the time-outs and the line settings, in this order: 0,
    // or the error of the first that failed.
    Win32::DWORD ApplyLine();
    void SetName(const QString& Name);
    // Purged when the worker is stopped, after the transfers are aborted.
    Win32::DWORD StopPurge = Win32::PURGE_TXABORT | Win32::PURGE_RXABORT;

private:
    void Body();
    void OpenDevice();
    void ReportOpen();
    void EventLoop();
    void LineEvent(bool& WaitIssued);
    // Arms the next line-event wait on the device as it is now: 0, or the
    // error that shows the device gone.
    Win32::DWORD ArmLineEvent(bool& WaitIssued);
    void CompleteTransfer(bool Reading);
    void HandOver(const std::function<void(TCommPort*)>& Step);
    void ModemLost(std::uint32_t Result);
    void AbortIo(Win32::HANDLE Handle);
    void ResetLine(Win32::HANDLE Handle);
    bool SleepUnlessStopped(std::uint32_t Milliseconds);
    void Terminated(TObject* Sender);

    std::atomic<TCommPort*> port_;
    std::shared_ptr<VCommPportInterface> interface_;
    std::atomic<Win32::HANDLE> handle_;
    mutable std::mutex nameMutex_;
    QString name_;
    std::uint32_t openTimeOut_;
    std::atomic<int> result_{ 3 };
    std::atomic<bool> threadedEvent_;
    std::atomic<bool> inSync_{ false };
    std::atomic<bool> stopped_{ false };
    TCommState state_;
    Win32::COMMTIMEOUTS timeOuts_;
    TCommEvents eventMask_;
    TCommStatus status_{};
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
    std::mutex FTransferMutex;
    bool FReportOwed[2] = { false, false }; // by Reading

    std::mutex endMutex_;
    bool terminatedRan_ = false;
    bool orphan_ = false;
};
