#pragma once
#include "link/CommTypes.h"
#include "link/EventList.h"
#include "link/TLineSettings.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TNotifyEvent.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCommTimeOuts;
class TPortBackEnd;
namespace Vcl::Morvctrls {
class TPrecTimer;
}

// The base of every port: the line settings of a serial line, a worker
// thread that owns the device while the port is open, reads and writes that
// end by the line's time-outs (run by the caller, or handed to the worker
// without SynchronousIO), and everything that happens on the line reported
// as events. Each event goes first to the component's own handler (OnOpen ...),
// then to every closure of its listener list (OpenListeners ...).
//
// The device is reached through a TPortBackEnd, which each kind of port
// supplies (CreateBackEnd); a port that talks to something other than a
// serial device overrides the operations instead.
//
// Failures are false or 0 results with the reason as the thread's last error
// (Win32::GetLastError); nothing is thrown for device errors. The port belongs
// to the main thread: call it there, also from inside its event handlers.
class TCommPort : public TComponent, public TLineSettings {
public:
    class TCommThread;

    // One transfer as it is reported. The worker keeps one for reads and one
    // for writes handed to it.
    struct TTransferResult {
        void* Buffer = nullptr;
        std::uint32_t BufferSize = 0;
        std::uint32_t Transferred = 0;
        std::uint32_t Result = 0;
        TCommErrorMask Errors = 0;
    };

    // Growable buffers for ReadExisting: the current length, and a resize
    // (new bytes zero) that returns the data or null when it cannot.
    using TBufferGetLength = std::uint32_t (*)(void* Buffer);
    using TBufferSetLength = std::uint8_t* (*)(void* Buffer, std::uint32_t Length);

    static constexpr std::uint32_t DefaultBaudRate = 9600;
    static constexpr TSerialParity DefaultParity = sParityNone;
    static constexpr std::uint8_t DefaultDataBits = 8;
    static constexpr TSerialStopBits DefaultStopBits = sStopBits1;
    static constexpr char DefaultEvtChar = 0x14;
    static constexpr std::uint32_t OpenTimeOut = 5000;
    static constexpr std::uint32_t CloseTimeOut = 5000;
    static constexpr std::uint32_t CommTimeConst = 5;
    static constexpr std::uint32_t CommTimeMlt = 11;
    static constexpr std::uint32_t CommTimeDiv = 10;
    static constexpr std::uint32_t SpeedTimerConst = 25;
    static constexpr std::uint32_t SpeedTimerMin = 40;
    static constexpr std::uint32_t SpeedTimerMax = 500;
    static constexpr std::uint32_t SpeedTimerMlt = 6;
    static constexpr std::uint32_t SpeedTimerDiv = 5;
    static constexpr std::uint64_t SpeedTimerULConst = SpeedTimerConst * 10000ull;
    static constexpr std::uint64_t SpeedTimerULMin = SpeedTimerMin * 10000ull;
    static constexpr std::uint64_t SpeedTimerULMax = SpeedTimerMax * 10000ull;
    static constexpr std::uint64_t SpeedTimerULMlt = SpeedTimerMlt;
    static constexpr std::uint64_t SpeedTimerULDiv = SpeedTimerDiv;
    static constexpr std::int64_t SpeedTimerLLMin = SpeedTimerMin * 10000ll;
    static constexpr std::int64_t SpeedTimerLLMax = SpeedTimerMax * 10000ll;
    // Prefix of device file names.
    static const QString DeviceNameSpace;

    // PortStatus and EventStatus values.
    static constexpr int psOpening = 0;
    static constexpr int psOpen = 1;
    static constexpr int psClosing = 2;
    static constexpr int psClosed = 3;

    explicit TCommPort(TComponent* AOwner);
    TCommPort(TComponent* AOwner, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
        TSerialStopBits StopBits);
    ~TCommPort() override;

    // ---- properties
    const QString& PortName() const { return portName_; }
    virtual void SetPortName(const QString& Name);
    bool AutoReceive() const { return autoReceive_; }
    void SetAutoReceive(bool Value) { autoReceive_ = Value; }
    bool ThreadedEvent() const { return threadedEvent_; }
    virtual void SetThreadedEvent(bool Value);
    bool SynchronousIO() const { return synchronousIO_; }
    void SetSynchronousIO(bool Value) { synchronousIO_ = Value; }
    bool SynchronousOpen() const { return synchronousOpen_; }
    void SetSynchronousOpen(bool Value) { synchronousOpen_ = Value; }
    bool SynchronousClose() const { return synchronousClose_; }
    void SetSynchronousClose(bool Value) { synchronousClose_ = Value; }
    // Workers of every port not yet freed: a worker closed from one of its
    // own events frees itself later, in the main thread's event loop.
    static int LiveWorkers();
    TCommEvents CommEvents() const { return commEvents_; }
    virtual bool SetCommEvents(TCommEvents Events);
    TCommTimeOuts* CommTimeOuts() const { return commTimeOuts_; }
    void SetCommTimeOuts(TCommTimeOuts* Value);
    // Whether what the port writes comes back to it ahead of the answer, as
    // on the half-duplex serial line to a controller.
    virtual bool EchoesWrites() const { return true; }

    // ---- state
    int PortStatus() const { return portStatus_; }
    int EventStatus() const { return eventStatus_; }
    const QString& OpenedPortName() const { return openedPortName_; }
    const TCommStatus& CommStatus() const { return commStatus_; }
    TCommErrorMask CommErrors() const { return commErrors_; }
    const Win32::COMMTIMEOUTS& TimeOuts() const { return timeOuts_; }
    std::uint32_t RxSpeed() const { return rxSpeed_; }
    std::uint32_t LastInQue() const { return lastInQue_; }
    std::int64_t LastRxTime() const { return lastRxTime_; }
    Vcl::Morvctrls::TPrecTimer* SpeedTimer() const { return speedTimer_; }
    std::vector<std::uint8_t>& RxBuffer() { return rxBuffer_; }

    // ---- events
    TCommOpenEvent OnOpening, OnOpen, OnOpened;
    TCommCloseEvent OnClosing, OnClosed;
    TCommEventEvent OnEvent;
    TCommStatusEvent OnStatusUpdate;
    TCommErrorEvent OnError;
    TCommTransferEvent OnWrite, OnRead;
    TCommSpeedEvent OnRxSpeed;
    TCommModemLostEvent OnModemLost;

    EventList<TCommOpenEvent> OpeningListeners, OpenListeners, OpenedListeners;
    EventList<TCommCloseEvent> ClosingListeners, ClosedListeners;
    EventList<TCommEventEvent> EventListeners;
    EventList<TCommStatusEvent> StatusUpdateListeners;
    EventList<TCommErrorEvent> ErrorListeners;
    EventList<TCommTransferEvent> WriteListeners, ReadListeners;
    EventList<TCommSpeedEvent> RxSpeedListeners;
    EventList<TCommModemLostEvent> ModemLostListeners;

    // ---- operations
    // Opens Name with the given line settings (the others fill in the current
    // ones). With SynchronousOpen the call returns the outcome; otherwise true
    // at once and the outcome comes through OnOpen.
    virtual bool Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
        TSerialStopBits StopBits);
    virtual bool Open(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits);
    virtual bool Open();
    bool Open(const QString& Name);
    bool Open(const QString& Name, std::uint32_t BaudRate);
    bool Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity);
    bool Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits);
    virtual bool ReOpen();
    virtual bool Close();
    // The worker holds an open device.
    virtual bool IsValid() const;
    // The device still answers.
    virtual bool Validate();

    // Returns the bytes moved (0 while an asynchronous transfer is pending,
    // last error ERROR_IO_PENDING); Errors receives the line errors.
    virtual std::uint32_t Read(void* Buffer, std::uint32_t Size, TCommErrorMask* Errors = nullptr);
    virtual std::uint32_t Write(const void* Buffer, std::uint32_t Size, TCommErrorMask* Errors = nullptr);
    // Read the whole input queue into a growable buffer; the number of bytes
    // added. Without Append the buffer is replaced.
    virtual std::uint32_t ReadExisting(void* Buffer, TBufferGetLength GetLength, TBufferSetLength SetLength,
        bool Append, TCommErrorMask* Errors);
    virtual std::uint32_t ReadExisting(std::vector<std::uint8_t>& Buffer, bool Append,
        TCommErrorMask* Errors = nullptr);
    virtual std::uint32_t ReadExisting(QByteArray& Buffer, bool Append, TCommErrorMask* Errors = nullptr);
    // ReadExisting into RxBuffer, replacing its contents.
    std::uint32_t Receive(TCommErrorMask* Errors = nullptr);

    virtual bool GetReadPending() const { return pendingRead_ != nullptr; }
    virtual bool GetWritePending() const { return pendingWrite_ != nullptr; }
    virtual void ReadSync();
    virtual void WriteSync();
    virtual void IOSync();
    virtual const void* GetBufferReading() const;
    virtual const void* GetBufferWriting() const;
    bool GetReadBufferBusy(const void* Buffer) const;
    bool GetWriteBufferBusy(const void* Buffer) const;

    virtual void ResetRxSpeed();
    virtual bool UpdateState();
    bool ApplyLineSettings() final { return UpdateState(); }
    virtual bool UpdateTimeOuts();
    virtual bool SetBreak(bool On);
    // Reads and clears the device's line errors and status.
    virtual bool ClearError(TCommErrorMask* Errors, TCommStatus* Status);
    virtual bool GetModemStatus(TCommModemStatus* ModemStatus);
    virtual bool Purge(TCommPurgeMask Mask);
    // The reader awaits Count bytes: the device may announce received bytes
    // once that many wait, or the line pauses, instead of each one as it
    // comes. 1 (or 0) announces every arrival, as a newly opened device does.
    void SetRxEventCount(std::uint32_t Count);
    bool PurgeAll();

    bool SetState(const TCommState& State);
    bool SetTimeOuts(const Win32::COMMTIMEOUTS& TimeOuts);
    bool SetFlowControl(TCommFlowControl FlowControl);
    bool SetParityCheck(bool Value);
    bool GetStatus(TCommStatus& Status);
    bool SelectedStatus(TCommStatusMask Mask) const { return (commStatus_.Flags & Mask) != 0; }
    bool SelectedErrors(TCommErrorMask Mask) const { return (commErrors_ & Mask) != 0; }
    std::uint32_t GetQueLength(bool Output) const { return Output ? commStatus_.cbOutQue : commStatus_.cbInQue; }

    // ---- line timing
    // Half bits per character: 2 × (start + data + parity + 1 stop) + the
    // StopBits code.
    static std::uint32_t SymbolBitHalves(const TCommState& State);
    // Milliseconds for N characters, rounded up, at most 0xFFFFFFFF.
    static std::uint32_t CalculateTime(std::uint32_t N, const TCommState& State);
    // The same in 100-ns units.
    static void CalculateTime(std::uint64_t& Time, std::uint32_t N, const TCommState& State);
    // Characters that fit into Milliseconds, at most 0xFFFFFFFF.
    static std::uint32_t BytesInTime(std::uint32_t Milliseconds, const TCommState& State);
    // Characters that fit into Time (100-ns units); the low 32 bits.
    static std::uint32_t BytesInTime(std::uint64_t Time, const TCommState& State);
    static void CalculateTimeOuts(Win32::COMMTIMEOUTS& TimeOuts, const TCommState& State);
    static void SetFlowControl(TCommState& State, TCommFlowControl FlowControl);

    // ---- unit services
    // The text after the last path delimiter ('/' or '\\'); the whole name
    // without one.
    static QString LastPathComponent(const QString& Name);
    // The number of a port name: "COM" and a decimal number as the last path
    // component gives that number; a device path gives a stable number
    // derived from the path (above 255); anything else -1.
    static int GetCommPortID(const QString& Name);
    // The system's text for an error code, without trailing line breaks.
    static QString ErrorToStr(std::uint32_t Code, std::uint32_t LanguageId = 0);
    // The program-wide clock: 100-ns units, no fixed origin.
    static std::int64_t SystemTime();
    // Wall-clock time: 100-ns units since 1 January 1601 (UTC).
    static std::uint64_t CurrentTime();
    static void CurrentTime(std::uint64_t& Time) { Time = CurrentTime(); }

protected:
    // The device of one opening of the port named Name; none for a port that
    // overrides the operations.
    virtual std::shared_ptr<TPortBackEnd> CreateBackEnd(const QString& Name) const;
    virtual QString ResolvePortName(const QString& Name) const;

    virtual std::uint32_t ReadInternal(void* Buffer, std::uint32_t Size, bool Accumulate, TCommErrorMask* Errors,
        bool Synchronous);
    virtual void DoOnRxSpeed(std::uint32_t Speed, std::uint64_t SysTime);
    virtual void DoOnOpening(const QString& Name, std::uint32_t Result);
    virtual void DoOnOpened(const QString& Name, std::uint32_t Result);
    virtual void DoOnOpen(const QString& Name, std::uint32_t Result);
    virtual void DoOnClosed(const QString& Name, std::uint32_t Result, TCommCloseReason Reason);
    virtual void DoOnClosing(const QString& Name, std::uint32_t Result, TCommCloseReason Reason);
    virtual void DoOnEvent(TCommEventMask EventMask, std::uint32_t Result, const TCommStatus& Status,
        TCommErrorMask Errors);
    virtual void DoOnStatusUpdate(const TCommStatus& Status, TCommErrorMask Errors);
    virtual void DoOnError(TCommErrorMask Errors);
    virtual void DoOnWrite(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
        TCommErrorMask Errors, std::uint32_t Result);
    virtual void DoOnRead(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
        TCommErrorMask Errors, std::uint32_t Result);
    virtual void DoOnModemLost(std::uint32_t Result);

    // Steps for subclasses and the worker.
    void UpdateStatus(const TCommStatus& Status, TCommErrorMask Errors);
    // The worker has tried the device: reports the outcome.
    virtual void OnOpenEvent(TCommThread* Thread);
    // Lets the current worker go before an open: the open time-out, longer
    // by CloseTimeOut while the old worker may still hold the device.
    std::uint32_t CloseForOpen(std::uint32_t OpenTimeOut);
    // Reports the open of Name and starts the worker Create makes; with
    // SynchronousOpen waits for and returns the outcome, else true.
    bool StartThread(const QString& Name, const std::function<TCommThread*()>& Create);
    bool CloseThread(TCommCloseReason Reason);
    // A transfer the worker completed, reported with a copy of its record.
    void DoOnTransferEvent(TTransferResult Transfer, bool Reading, const TCommStatus& Status,
        TCommErrorMask TransferErrors);
    void DoOnReadEvent(const TTransferResult& Transfer, const TCommStatus& Status, TCommErrorMask TransferErrors);
    void DoOnWriteEvent(const TTransferResult& Transfer, const TCommStatus& Status, TCommErrorMask TransferErrors);
    void DoOnModemLostEvent(std::uint32_t Result);
    void SymbolOnTimer(TObject* Sender);
    void CommThreadTerminate(TCommThread* Thread);
    void TimeOutsChange(TObject* Sender);

    // The receive-speed arithmetic.
    std::uint32_t CalcSpeed(std::uint32_t N, std::int64_t Elapsed) const;
    std::uint32_t CalculateRxSpeed(std::uint32_t N, std::int64_t Elapsed, bool First, std::int64_t& DueTime) const;

    TCommThread* Thread() const { return thread_; }

private:
    friend class TCommThread;

    void Create();
    // The device of the operations, with ERROR_INVALID_HANDLE as the last
    // error while there is none.
    std::shared_ptr<TPortBackEnd> Device() const;
    // A failed device call: false, with Result as the last error.
    static bool Succeeded(std::uint32_t Result);
    std::uint32_t Transfer(bool Reading, void* Buffer, std::uint32_t Size, bool Accumulate, TCommErrorMask* Errors,
        bool Synchronous);
    // Runs a transfer here on Device: the record as reported.
    TTransferResult RunTransfer(TPortBackEnd& Device, bool Reading, void* Buffer, std::uint32_t Size,
        TCommErrorMask Errors);
    // Ends and reports the transfer handed to the worker Owner.
    TTransferResult SettlePending(TCommThread* Owner, bool Reading);
    void SyncPending(TCommThread* Owner, bool Reading);
    void ReportTransfer(TTransferResult Transfer, bool Reading);
    void TransferLost(TCommThread* Thread, std::uint32_t Result);
    void MeasureRxSpeed(std::uint32_t InQue);
    void SetCommErrors(TCommErrorMask Errors);

    TCommThread* thread_ = nullptr;
    TCommErrorMask readErrors_ = 0;
    TCommErrorMask writeErrors_ = 0;
    TTransferResult* pendingRead_ = nullptr;
    TTransferResult* pendingWrite_ = nullptr;
    TCommTimeOuts* commTimeOuts_ = nullptr;
    bool synchronousIO_ = true;
    bool synchronousOpen_ = true;
    bool synchronousClose_ = true;
    bool threadedEvent_ = false;
    bool autoReceive_ = false;
    int portStatus_ = psClosed;
    QString portName_;
    QString openedPortName_;
    Vcl::Morvctrls::TPrecTimer* speedTimer_ = nullptr;
    std::int64_t lastRxTime_ = 0;
    std::uint32_t lastInQue_ = 0;
    std::uint32_t rxSpeed_ = 0;
    std::vector<std::uint8_t> rxBuffer_;
    int eventStatus_ = psClosed;
    TCommErrorMask commErrors_ = 0;
    TCommEvents commEvents_ = AllCommEvents;
    TCommStatus commStatus_{};
    Win32::COMMTIMEOUTS timeOuts_{};
    // Counts the openings, so that the end of one can tell whether a handler
    // has started the next.
    std::uint64_t FOpening = 0;
};
