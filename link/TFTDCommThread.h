#pragma once
#include "link/TFTDSerialPort.h"
#include "platform/serial/TSignal.h"
#include "platform/timer/TManualEvent.h"
#include "platform/vcl/TThread.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The worker of one opening of the FTDI port: opens the cable (trying again
// for the open time-out while it is not there), applies the line settings,
// then waits for line events and for the end of the reads and writes the port
// left pending, checks at every idle time-out that the cable still answers,
// and finally closes it. Everything it learns reaches the port's event steps
// on the main thread (or runs here with ThreadedEvent). Once the port lets go
// of it, it raises nothing and frees itself when it has ended.
//
// Return value: 3 until the open was tried; 0 open; 6 not opened within the
// time-out; 995 stopped while opening; 5 setting up failed or the cable was
// found gone; a failed line-event wait's code; at the end the result of
// closing the cable (0 or 6).
class TFTDSerialPort::TCommThread : public TThread {
public:
    enum { sigEvent, sigRead, sigWrite, sigReadIdle, sigWriteIdle, sigCount };

    // Address: the cable's address as SetOpenInfo packs it, or null to take
    // it from Name.
    TCommThread(TFTDSerialPort* Port, const void* Address, TFTDOpenMethod Method, const QString& Name,
        std::uint32_t TimeOut, bool SynchronousOpen);
    ~TCommThread() override;

    Win32::HANDLE Handle() const { return handle_.load(); }
    QString Name() const;
    TFTDOpenMethod Method() const { return method_; }
    const QByteArray& OpenInfo() const { return openInfo_; }
    int Result() const { return result_.load(); }
    void SetResult(int Value) { result_ = Value; }
    bool Detached() const { return port_.load() == nullptr; }
    TSignal& Signal(int Index) { return *signals_[Index]; }
    TTransferResult& ReadTransfer() { return readTransfer_; }
    TTransferResult& WriteTransfer() { return writeTransfer_; }
    const TCommStatus& Status() const { return status_; }
    TCommErrorMask TransferErrors() const { return transferErrors_; }
    void SetThreadedEvent(bool Value) { threadedEvent_ = Value; }

    void Detach() { port_ = nullptr; }
    // False inside one of this worker's handed-over events and on the worker.
    bool MayWait() const;
    void Stop();
    void WaitOpenDone();
    void ReleaseOpenDone();
    // Closes the cable here; true when that succeeded (last error 0, else 6).
    bool CloseDevice();
    // Frees itself once it has ended (at once when it has). Main thread.
    void FreeWhenDone();

protected:
    void Execute() override;

private:
    void Body();
    void OpenDevice();
    void ApplySettings();
    void ReportOpen();
    void EventLoop();
    void LineEvent(bool& WaitIssued);
    void CompleteTransfer(bool Reading);
    void HandOver(const std::function<void(TFTDSerialPort*)>& Step);
    void ModemLost(std::uint32_t Result);
    void CancelIo(Win32::HANDLE Handle);
    void Terminated(TObject* Sender);

    std::atomic<TFTDSerialPort*> port_;
    std::shared_ptr<VCommPportInterface> interface_;
    std::atomic<Win32::HANDLE> handle_;
    std::mutex handleMutex_;
    mutable std::mutex nameMutex_;
    QString name_;
    TFTDOpenMethod method_;
    QByteArray openInfo_;
    std::uint32_t timeOut_;
    std::atomic<int> result_{3};
    std::atomic<bool> threadedEvent_;
    std::atomic<bool> inSync_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<std::thread::id> workerId_{};
    TCommState state_;
    Win32::COMMTIMEOUTS timeOuts_;
    TCommEvents eventMask_;
    TCommStatus status_{};
    TCommErrorMask transferErrors_ = 0;
    Win32::OVERLAPPED eventOverlapped_{};
    Win32::DWORD eventMaskOut_ = 0;
    TTransferResult readTransfer_;
    TTransferResult writeTransfer_;
    std::shared_ptr<TSignal> signals_[sigCount];
    TManualEvent stopEvent_;

    bool synchronousOpen_;
    std::mutex openMutex_;
    std::condition_variable openChanged_;
    bool openDone_ = false;
    bool openReleased_ = false;

    std::mutex endMutex_;
    bool terminatedRan_ = false;
    bool orphan_ = false;
};
