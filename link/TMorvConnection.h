#pragma once
#include "link/CommTypes.h"
#include "link/TLineSettings.h"
#include "link/TMorvPacket.h"
#include "link/TMorvPacketState.h"
#include "link/TMorvPacketTypeSet.h"
#include "link/TMorvPacketsMsg.h"
#include "link/TPacketTxReason.h"
#include "link/TReplyGuard.h"
#include "link/TTxQueItem.h"
#include "platform/vcl/TComponent.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

class TCommPort;
class TSerialPort;
namespace Vcl::Morvctrls {
class TPrecTimer;
}

// The identities a delivered packet awaits in answer.
using TMorvPacketReplyMsg = TMorvReplySlots;

using TMorvPacketEvent = TClosure<void(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t BufferSize,
    std::uint32_t PacketLength, TMorvPacketType PacketType, TCommErrorMask CommErrors, const TMorvPacketState& Result,
    const TMorvPacketReplyMsg& ExpectedReply, bool& CanTransmit)>;
using TMorvCanTxEvent = TClosure<void(TObject* Sender, TPacketTxReason Reason)>;
using TMorvTransmitTxEvent = TClosure<void(TObject* Sender, TTxQueItem& QueItem, TPacketTxReason Reason)>;

// The packet link: turns a byte port into a link to the controller. It keeps
// the line settings it applies to the port, a queue of requests that go out
// one write at a time when the line is free, finds packets of both protocols
// in the bytes received, matches them against the reply the current request
// awaits, and sends a request again when its reply is lost.
//
// It has no thread and takes no lock: it runs where the port raises its
// events and its timers deliver theirs, the main thread. Handlers of its
// events may queue requests; the busy word keeps a second transmit pass from
// starting inside one.
class TMorvConnection : public TComponent, public TLineSettings {
public:
    struct TPacketErrorItem {
        std::uint32_t Position; // in receive-buffer coordinates
        TCommErrorMask Errors;
    };

    static constexpr std::uint32_t DefaultBaudRate = 19200;
    static constexpr TSerialParity DefaultParity = sParityOdd;
    static constexpr std::uint8_t DefaultDataBits = 8;
    static constexpr TSerialStopBits DefaultStopBits = sStopBits1;
    static constexpr TMorvPacketType DefaultPacketType = mptProtocol1;
    // The longest protocol-1 request: the receive buffer starts with room for it.
    static constexpr std::uint32_t RxBufferReserve = 522;
    // The first transmit pass after an open, in 100-ns units (relative).
    static constexpr std::int64_t OpenRxTimeOut = -400000;
    // Result of OnPacketLoss.
    static constexpr std::uint32_t PacketLossResult = 13;

    // The protocol scanners, indexed by TMorvPacketType.
    static const TRetrievePacketMethod PacketsGetMethod[2];

    explicit TMorvConnection(TComponent* AOwner);
    TMorvConnection(TComponent* AOwner, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
        TSerialStopBits StopBits);
    ~TMorvConnection() override;

    // ---- properties
    const QString& PortName() const { return portName_; }
    void SetPortName(const QString& Value) { portName_ = Value; }
    bool GetThreadedEvent() const;
    void SetThreadedEvent(bool Value);
    bool CanMergeWrites() const { return canMergeWrites_; }
    void SetCanMergeWrites(bool Value) { canMergeWrites_ = Value; }
    bool HalfDuplex() const { return halfDuplex_; }
    void SetHalfDuplex(bool Value) { halfDuplex_ = Value; }
    TCommPort* GetCommPort() const { return commPort_; }
    void SetCommPort(TCommPort* Value);
    TMorvPacketTypeSet PacketTypes() const { return packetTypes_; }
    void SetPacketTypes(TMorvPacketTypeSet Value) { packetTypes_ = Value; }

    // ---- events (the link is always Sender)
    TCommOpenEvent OnOpening, OnOpen, OnOpened;
    TCommCloseEvent OnClosing, OnClosed;
    TCommEventEvent OnEvent;
    TCommStatusEvent OnStatusUpdate;
    TCommErrorEvent OnError;
    TCommTransferEvent OnWrite, OnRead;
    TMorvPacketEvent OnPacketReceived;
    TMorvCanTxEvent OnCanTransmit;
    TMorvTransmitTxEvent OnTransmit, OnReplyLoss;
    TCommTransferEvent OnPacketLoss;
    TCommSpeedEvent OnRxSpeed;
    TCommModemLostEvent OnModemLost;

    // ---- opening and closing (false, or nothing, without a port)
    bool Open(const QString& PortName, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
        TSerialStopBits StopBits);
    bool Open(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits);
    bool Open();
    bool ReOpen();
    void Close();
    bool IsValid() const;
    bool Validate();

    // ---- line settings
    bool SetFlowControl(TCommFlowControl FlowControl);
    void SetCommState(const TCommState& State);
    bool UpdateCommState();
    bool ApplyLineSettings() final { return UpdateCommState(); }

    // ---- pass-through to the port
    bool SetTxBreak(bool On);
    void ClearCommError(TCommErrorMask* Errors, TCommStatus* Status);
    bool GetModemStatus(TCommModemStatus* ModemStatus);
    void GetCommStatus(TCommStatus& Status);
    bool SelectedStatus(TCommStatusMask Mask) const;
    bool SelectedErrors(TCommErrorMask Mask) const;
    bool GetReadPending() const;
    bool GetWritePending() const;
    const void* GetBufferReading() const;
    const void* GetBufferWriting() const;
    std::uint32_t GetCommQueLength(bool Out) const;
    std::uint32_t GetCommInQue() const { return GetCommQueLength(false); }
    std::uint32_t GetCommOutQue() const { return GetCommQueLength(true); }
    TCommErrorMask GetCommErrors() const;
    int GetPortStatus() const;
    void Purge(TCommPurgeMask Mask);

    // ---- transmit queue
    std::deque<TTxQueItem>& GetTxQue() { return txQue_; }
    TTxQueItem& GetCurTxItem() { return curTxItem_; }
    const TMorvPacketsMsg& AwaitedReply() const { return awaited_; }
    // While OnPacketReceived runs: the packet is one the current item awaited.
    bool IsAwaitedReply() const { return FAwaitedReply; }
    TTxQueItem TxQuePush(const TTxQueItem& Item, bool Unique);
    void QueItemInit(TTxQueItem& Item, bool Unique);
    bool TxQuePushNSend(const TTxQueItem& Item, bool Unique);
    bool SendPacketData(const TTxQueItem& Item, bool Unique);
    // A null Reply derives the awaited reply from the bytes.
    bool SendPacketData(const QByteArray& Packet, std::uint32_t TimeOut, const TMorvPacketsMsg* Reply,
        std::uint32_t RequestOffset, std::uint32_t Retries, std::int32_t UserData, bool Unique);
    bool SendPacketData(const void* Data, std::uint32_t Size, std::uint32_t TimeOut, const TMorvPacketsMsg* Reply,
        std::uint32_t RequestOffset, std::uint32_t Retries, std::int32_t UserData);
    // Bytes that await no reply.
    bool SendData(const QByteArray& Data, std::uint32_t TimeOut, bool Unique);
    bool SendData(const void* Data, std::uint32_t Size, std::uint32_t TimeOut);
    // The packet's own bytes with AsIs, else a copy made ready for the line.
    bool SendPacket(const TMorvPacket* Packet, bool AsIs, std::uint32_t TimeOut);
    void ClearTxQue();
    void QueInit();

    // ---- transmission
    bool ProcessQueue(TPacketTxReason Reason);
    std::uint32_t Write(const void* Buffer, std::uint32_t Size);
    bool GetTxBufferBusy() const;
    bool GetTxBusy() const;
    void SetTxTimeOut(std::int64_t Time);
    void StopTxTimer();

    // ---- time computations at the link's own line settings
    std::uint32_t CalculateTime(std::uint32_t Bytes) const;
    void CalculateTime(std::uint64_t& Time, std::uint32_t Bytes) const;
    // The receive time-out: 6/5 of the transfer time + 25 ms, within 40..500 ms.
    std::uint32_t CalculateTimeOut(std::uint32_t Bytes) const;
    void CalculateTimeOut(std::uint64_t& Time, std::uint32_t Bytes) const;
    // The reply time-out: the receive time-out + 40 ms.
    std::uint32_t CalculateTxTimeOut(std::uint32_t Bytes) const;
    void CalculateTxTimeOut(std::uint64_t& Time, std::uint32_t Bytes) const;

    // ---- receive side
    std::int32_t ReceivePackets(const std::uint8_t* Buffer, std::uint32_t Size, std::uint32_t& Pos, std::uint32_t& Wait,
        TMorvPacketTypeSet Types, TMorvPacketsMsg& Msg, bool& CanTransmit, TPacketTxReason Reason,
        TMorvMsgStatusMask Mask, bool Top);
    // The best candidate of the enabled protocols from Pos: the number of
    // candidates taken (0: none). Msg goes in as the awaited reply and comes
    // out as the candidate's own.
    static std::uint32_t RetrievePacket(const std::uint8_t* Buffer, std::uint32_t Size, TMorvPacketTypeSet Types,
        std::uint32_t& Pos, std::uint32_t& Length, std::uint32_t& ScanEnd, TMorvPacketState& State,
        TMorvPacketsMsg& Msg, TMorvMsgStatusMask Mask);
    // The reply awaited by the first packet in Data that awaits one; returns
    // that packet's offset.
    static std::uint32_t GetPacketReply(TMorvPacketsMsg& Reply, const std::uint8_t* Data, std::uint32_t Size,
        TMorvPacketTypeSet Types, TMorvPacketType FirstType);
    std::uint32_t GetPacketReply(TMorvPacketsMsg& Reply, const std::uint8_t* Data, std::uint32_t Size) const;
    void ReplyLoss(TPacketTxReason Reason);
    bool Receive();
    void CheckReceive(TPacketTxReason Reason);
    void SetRxTimeOut(std::int64_t Time, TPacketTxReason Reason);
    void StopRxTimer();
    bool IsRxTimerEnabled() const;
    void RxWaitForData(std::uint32_t Bytes);
    // How many received bytes the port may gather before it announces them:
    // the Missing rest of a packet, else the rest of the shortest header
    // after Kept bytes of one or while a reply is awaited, else 1.
    std::uint32_t RxBytesAwaited(std::uint32_t Missing, std::uint32_t Kept) const;
    void AwaitRxBytes(std::uint32_t Bytes);
    std::uint32_t GetRxSpeed() const;
    bool GetRxBusy() const;
    void ResetRxSpeed();
    void AddPacketErrors(TCommErrorMask Errors, std::uint32_t Position);
    void RemovePacketErrors(std::uint32_t Count);
    TCommErrorMask GetPacketErrors(std::uint32_t Pos, std::uint32_t Length) const;
    const std::vector<std::uint8_t>& RxBuffer() const { return rxBuffer_; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

    virtual void DoOnOpening(const QString& PortName, std::uint32_t Result);
    virtual void DoOnOpen(const QString& PortName, std::uint32_t Result);
    virtual void DoOnClosing(const QString& PortName, std::uint32_t Result, TCommCloseReason Reason);
    virtual void DoOnClosed(const QString& PortName, std::uint32_t Result, TCommCloseReason Reason);
    virtual void DoOnError(TCommErrorMask Errors);
    virtual void DoOnRead(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
        TCommErrorMask Errors, std::uint32_t Result);
    virtual void DoOnWrite(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
        TCommErrorMask Errors, std::uint32_t Result);
    virtual void DoOnEvent(TCommEventMask EventMask, std::uint32_t Result, const TCommStatus& Status,
        TCommErrorMask Errors);
    virtual void DoOnStatusUpdate(const TCommStatus& Status, TCommErrorMask Errors);
    virtual void DoOnRxSpeed(std::uint32_t Speed, std::uint64_t SysTime);
    virtual void DoOnModemLost(std::uint32_t Result);
    virtual void DoOnPacketReceived(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t PacketLength,
        TMorvPacketType PacketType, TCommErrorMask CommErrors, const TMorvPacketState& Result,
        const TMorvPacketReplyMsg& ExpectedReply, bool& CanTransmit);
    virtual void DoOnPacketLoss(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
        TCommErrorMask Errors, std::uint32_t Result);
    virtual void DoOnPacketReplyLoss(TTxQueItem& QueItem, TPacketTxReason Reason);
    virtual void DoOnTransmit(TTxQueItem& QueItem, TPacketTxReason Reason);
    virtual void DoOnCanTransmit(TPacketTxReason Reason);

    void DoProcessQueue(TPacketTxReason Reason);
    void DoCanTransmit(TPacketTxReason Reason);
    void ProcessPackets(bool Idle, TPacketTxReason Reason, TMorvMsgStatusMask Mask);
    void DoPacketReceived(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t PacketLength,
        TMorvPacketType PacketType, TCommErrorMask CommErrors, const TMorvPacketState& Result,
        const TMorvPacketReplyMsg& ExpectedReply, bool& CanTransmit, TPacketTxReason Reason);

private:
    // Bits of the busy word.
    static constexpr std::uint32_t BusyReceiving = 1;
    static constexpr std::uint32_t BusyTransmitting = 2;

    void Create();
    void RemoveCommPort();
    // Hands every listener the link puts on a port to Apply with its list,
    // so that binding and unbinding name the same ones.
    template <class TApply>
    void ForEachListener(TCommPort& Port, TApply Apply);
    // One write of the queue's head (merged with its followers when allowed),
    // which must not be empty; false when the port took the write in part.
    bool WriteNext(TPacketTxReason Reason);
    // The silence a late reply needs to arrive in: the transfer time of the
    // longest packet a controller sends, in 100-ns units.
    std::int64_t LongestReplyTime() const;
    // A close came inside a scan: drops what the scan has consumed and ends
    // it, so that the close settles the rest.
    void EndScan();

    // Handlers on the port's listener lists.
    void OnOpeningEvent(TObject* Sender, const QString& PortName, std::uint32_t Result);
    void OnOpenEvent(TObject* Sender, const QString& PortName, std::uint32_t Result);
    void OnClosingEvent(TObject* Sender, const QString& PortName, std::uint32_t Result, TCommCloseReason Reason);
    void OnClosedEvent(TObject* Sender, const QString& PortName, std::uint32_t Result, TCommCloseReason Reason);
    void OnWriteEvent(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
        TCommErrorMask Errors, std::uint32_t Result);
    void OnReadEvent(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
        TCommErrorMask Errors, std::uint32_t Result);
    void OnEventEvent(TObject* Sender, TCommEventMask EventMask, std::uint32_t Result, const TCommStatus& Status,
        TCommErrorMask Errors);
    void OnStatusUpdateEvent(TObject* Sender, const TCommStatus& Status, TCommErrorMask Errors);
    void OnErrorEvent(TObject* Sender, TCommErrorMask Errors);
    void OnRxSpeedEvent(TObject* Sender, std::uint32_t Speed, std::uint64_t SysTime);
    void OnModemLostEvent(TObject* Sender, std::uint32_t Result);
    void TransmitOnTimer(TObject* Sender);
    void ReceiveOnTimer(TObject* Sender);

    QString portName_;
    bool canMergeWrites_ = true;
    bool halfDuplex_ = true;
    TMorvPacketTypeSet packetTypes_ = TMorvPacketTypeSet::Both();
    TCommPort* commPort_ = nullptr;
    TSerialPort* internalPort_ = nullptr;

    std::vector<std::uint8_t> rxBuffer_;
    std::vector<TPacketErrorItem> packetErrors_;
    std::vector<std::uint8_t> txBuffer_;
    std::deque<TTxQueItem> txQue_;
    TTxQueItem curTxItem_;
    TMorvPacketsMsg awaited_;
    TReplyGuard FReplyGuard;
    bool FAwaitedReply = false;
    std::uint32_t busy_ = 0;
    std::uint32_t scanning_ = 0;
    // Bytes of the receive buffer that the running scan has consumed.
    std::uint32_t FScanConsumed = 0;
    // Changes when a scan is taken over by a close and when the queue starts
    // anew: a scan that a handler has outlived delivers nothing more.
    std::uint32_t FSession = 0;
    Vcl::Morvctrls::TPrecTimer* txTimer_ = nullptr;
    Vcl::Morvctrls::TPrecTimer* rxTimer_ = nullptr;
};
