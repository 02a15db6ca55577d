#pragma once
#include "link/TCommPort.h"
#include "platform/serial/TPortBackEnd.h"
#include "platform/vcl/TThread.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The worker of one opening of a port: opens the device (trying again while
// it is busy or not there yet), applies the line settings, then waits for
// line events, runs the transfers handed to it, and checks at every idle
// time-out that the device still answers. Every result is handed to the
// port's event steps on the main thread (or run here with ThreadedEvent). It
// frees itself when it ends, unless a closing port waits for it.
//
// A kind of port whose device is addressed or set up differently derives from
// it and replaces only those steps (OpenAttempt, RetryOpen, ApplySettings,
// CloseDevice).
class TCommPort::TCommThread : public TThread {
public:
    TCommThread(TCommPort* Port, std::shared_ptr<TPortBackEnd> Device, bool SynchronousOpen, std::uint32_t OpenTimeOut,
        const QString& Name);
    ~TCommThread() override;

    // The open device; null before the open and once it is closed.
    std::shared_ptr<TPortBackEnd> Device() const { return FOpen ? FDevice : nullptr; }
    // The name the worker opens; a kind of port may replace it with the
    // device's own once it is open.
    QString Name() const;
    // 3 until the open was tried, then 0 or the error that ended the open,
    // the last loss of the device, and at the end the result of closing it.
    int Result() const { return result_.load(); }
    void SetResult(int Value) { result_ = Value; }
    bool Detached() const { return port_.load() == nullptr; }
    void SetThreadedEvent(bool Value) { threadedEvent_ = Value; }
    void SetEventMask(TCommEvents Mask);

    // ---- transfers handed to the worker
    // The record of that direction; the port fills it before Request.
    TTransferResult& Transfer(bool Reading) { return FTransfers[Reading]; }
    // The worker runs the filled record and reports it.
    void Request(bool Reading);
    // Ends the handed-over transfer of that direction for the port: taken
    // back (true) when the worker has not started it, else awaited and its
    // report taken over from the worker (false). Done holds the record.
    bool Settle(bool Reading, TTransferResult& Done);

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
    // Closes the device here, for a close that may not wait for the worker:
    // 0, or the reason it failed.
    virtual std::uint32_t CloseDevice();
    // The port no longer waits for the worker: it frees itself once it has
    // ended (at once when it already has). Main thread.
    void FreeWhenDone();

protected:
    void Execute() override;

    // One attempt to open the device: 0 or the reason it failed.
    virtual std::uint32_t OpenAttempt();
    // Whether an attempt that failed with Error is tried again while the open
    // time-out lasts; Error, possibly replaced, becomes the result.
    virtual bool RetryOpen(std::uint32_t& Error) const;
    // Sets up the open device; a failure becomes the result.
    virtual void ApplySettings();
    // The pause between two attempts to open (ms).
    virtual std::uint32_t OpenRetryPause() const { return 5; }

    // The time-outs and the line settings, in this order: 0, or the error of
    // the first that failed.
    std::uint32_t ApplyLine();
    void SetName(const QString& Name);
    // Both queues are emptied when the worker is stopped.
    bool FPurgeOnStop = false;

private:
    enum TRequestState { rsIdle, rsQueued, rsRunning, rsDone };

    void Body();
    void OpenDevice();
    void ReportOpen();
    void EventLoop();
    void LineEvent(std::uint32_t Events);
    // The device is gone: reported, then watched at every idle time-out.
    void WatchLoss(std::uint32_t Result);
    bool ServeRequest(bool Reading);
    bool TakeReport(bool Reading);
    void HandOver(const std::function<void(TCommPort*)>& Step);
    void ModemLost(std::uint32_t Result);
    // Sleeps until Milliseconds have passed (false), the worker is stopped
    // or a transfer is handed to it (true).
    bool SleepUnlessStopped(std::uint32_t Milliseconds);
    void Terminated(TObject* Sender);

    std::atomic<TCommPort*> port_;
    const std::shared_ptr<TPortBackEnd> FDevice;
    std::atomic<bool> FOpen{ false };
    mutable std::mutex nameMutex_;
    QString name_;
    std::uint32_t openTimeOut_;
    std::atomic<int> result_{ 3 };
    std::atomic<bool> threadedEvent_;
    std::atomic<bool> inSync_{ false };
    std::atomic<bool> stopped_{ false };
    TCommState state_;
    Win32::COMMTIMEOUTS timeOuts_;
    std::atomic<TCommEvents> eventMask_;

    // Open-done handshake (only with SynchronousOpen).
    bool synchronousOpen_;
    std::mutex openMutex_;
    std::condition_variable openChanged_;
    bool openDone_ = false;
    bool openReleased_ = false;

    std::atomic<std::thread::id> workerId_{};
    std::mutex FTransferMutex;
    std::condition_variable FTransferDone;
    std::condition_variable FWakeUp; // a stop or a transfer handed over
    TTransferResult FTransfers[2];
    TRequestState FRequestState[2] = { rsIdle, rsIdle }; // by Reading
    bool FReportOwed[2] = { false, false };              // by Reading

    std::mutex endMutex_;
    bool terminatedRan_ = false;
    bool orphan_ = false;
};
