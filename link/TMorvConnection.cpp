/*
 * Ties a link to one port at a time and stands between that port and the link's owner. Port events
 * enter through the On...Event handlers, which do the link's own work on the receive buffer, the
 * queue and the awaited reply, and reach the owner through the DoOn... methods. Calls the other
 * way go straight to the bound port, and while none is bound they do nothing or answer false,
 * zero, null or closed. The line state is kept in the link as well, so it can be set before a port
 * is there and is handed over on opening. Binding, closing and unbinding have a fixed order,
 * because closing a port still produces events that the link must handle.
 */
#include "link/TMorvConnection.h"

#include "foundation/TPrecTimer.h"
#include "link/TCommPort.h"
#include "link/TSerialPort.h"
#include "link/ThenAlways.h"

#include <exception>

using Vcl::Morvctrls::TPrecTimer;

// ---------------------------------------------------------------- lifecycle

TMorvConnection::TMorvConnection(TComponent* AOwner)
    : TMorvConnection(AOwner, DefaultBaudRate, DefaultParity, DefaultDataBits, DefaultStopBits)
{
}

TMorvConnection::TMorvConnection(TComponent* AOwner, std::uint32_t BaudRate, TSerialParity Parity,
    std::uint8_t DataBits, TSerialStopBits StopBits)
    : TComponent(AOwner)
    // The event character is the start byte of both packet formats.
    , TLineSettings(BaudRate, Parity, DataBits, StopBits, 0x55)
{
    // Runs in the body, once both bases are complete, because the timers and the link's own port
    // take the link as their owner. The shorter constructor delegates here, so this runs once for
    // either.
    Create();
}

void TMorvConnection::Create()
{
    // Reserves capacity only; the buffer stays empty and can still grow past this amount.
    rxBuffer_.reserve(RxBufferReserve);

    // Both timers exist before a port is bound, so no port event can find them null.
    txTimer_ = new TPrecTimer(this);
    txTimer_->SetOnTimer(TNotifyEvent(this, &TMorvConnection::TransmitOnTimer));
    rxTimer_ = new TPrecTimer(this);
    // The tag starts with the same reason that OnOpenEvent passes along with the first receive
    // timeout.
    rxTimer_->SetTag(ptrRxEmpty);
    rxTimer_->SetOnTimer(TNotifyEvent(this, &TMorvConnection::ReceiveOnTimer));

    // Null does not mean "no port" here: it makes SetCommPort create and bind the link's own
    // serial port, so a new link can be opened at once.
    if (!commPort_)
        SetCommPort(nullptr);
}

TMorvConnection::~TMorvConnection()
{
    // Nothing is reported while the link goes away.
    OnOpening = OnOpen = OnOpened = nullptr;
    OnClosing = OnClosed = nullptr;
    OnEvent = nullptr;
    OnStatusUpdate = nullptr;
    OnError = nullptr;
    OnWrite = OnRead = nullptr;
    OnPacketReceived = nullptr;
    OnCanTransmit = nullptr;
    OnTransmit = OnReplyLoss = nullptr;
    OnPacketLoss = nullptr;
    OnRxSpeed = nullptr;
    OnModemLost = nullptr;
    // Closing can still bring OnClosedEvent, which works on the buffer and the awaited reply. The
    // port therefore goes first, while the timers still exist, and after the owner's events have
    // been cleared.
    RemoveCommPort();
    // Null when a port from outside was bound, and deleting null does nothing. The outside port
    // itself is only detached, since it belongs to someone else.
    delete internalPort_;
    internalPort_ = nullptr;
    // Each timer is stopped and loses its handler before it is deleted, so no tick can reach a
    // link that is going away.
    for (TPrecTimer** timer : { &txTimer_, &rxTimer_ }) {
        (*timer)->SetEnabled(false);
        (*timer)->SetOnTimer(nullptr);
        delete *timer;
        *timer = nullptr;
    }
}

// ---------------------------------------------------------------- port binding

template <class TApply>
void TMorvConnection::ForEachListener(TCommPort& Port, TApply Apply)
{
    // The one table of port events and their handlers, used both to attach and to detach. An event
    // added here is covered in both directions. Detaching passes newly built closures, so they
    // have to compare equal by object and method to be found.
    Apply(Port.OpeningListeners, TCommOpenEvent(this, &TMorvConnection::OnOpeningEvent));
    Apply(Port.OpenListeners, TCommOpenEvent(this, &TMorvConnection::OnOpenEvent));
    Apply(Port.ClosingListeners, TCommCloseEvent(this, &TMorvConnection::OnClosingEvent));
    Apply(Port.ClosedListeners, TCommCloseEvent(this, &TMorvConnection::OnClosedEvent));
    Apply(Port.WriteListeners, TCommTransferEvent(this, &TMorvConnection::OnWriteEvent));
    Apply(Port.ReadListeners, TCommTransferEvent(this, &TMorvConnection::OnReadEvent));
    Apply(Port.EventListeners, TCommEventEvent(this, &TMorvConnection::OnEventEvent));
    Apply(Port.StatusUpdateListeners, TCommStatusEvent(this, &TMorvConnection::OnStatusUpdateEvent));
    Apply(Port.ErrorListeners, TCommErrorEvent(this, &TMorvConnection::OnErrorEvent));
    Apply(Port.RxSpeedListeners, TCommSpeedEvent(this, &TMorvConnection::OnRxSpeedEvent));
    Apply(Port.ModemLostListeners, TCommModemLostEvent(this, &TMorvConnection::OnModemLostEvent));
}

// Binds the given port, or the link's own one for null. The previous port is closed and detached
// first, so the link listens to one port at a time.
void TMorvConnection::SetCommPort(TCommPort* Value)
{
    // Binding the same outside port again changes nothing. For null the second test matters: in a
    // new link both pointers are null, so the values match, but with no internal port the call
    // goes on and creates one.
    if (Value == commPort_ && (internalPort_ || Value))
        return;
    RemoveCommPort();
    if (Value) {
        // An outside port makes the link's own one superfluous. It was detached just above, so
        // commPort_ no longer points to it when it is deleted.
        if (internalPort_ && internalPort_ != Value) {
            delete internalPort_;
            internalPort_ = nullptr;
        }
        commPort_ = Value;
    } else {
        // An internal port that still exists is bound again instead of being replaced.
        if (!internalPort_)
            internalPort_ = new TSerialPort(this);
        commPort_ = internalPort_;
    }
    TCommPort* port = commPort_;
    // A port from outside may be freed before the link; this request is what brings that to
    // Notification, which then forgets the pointer.
    port->FreeNotification(this);
    port->SetAutoReceive(true);
    ForEachListener(*port, [](auto& List, const auto& Event) { List.Add(Event); });
    // Copied at binding, so that Open without a port name has one to use.
    portName_ = port->PortName();
}

// Closes and detaches the port but does not free it; that is left to the caller.
void TMorvConnection::RemoveCommPort()
{
    TCommPort* port = commPort_;
    if (!port)
        return;
    port->RemoveFreeNotification(this);
    // Closes while the listeners are still attached. Otherwise OnClosedEvent would not run, and
    // buffered bytes and the awaited reply would stay unsettled.
    port->Close();
    ForEachListener(*port, [](auto& List, const auto& Event) { List.Remove(Event); });
    // Cleared last, so handlers that run during the close can still query the port.
    commPort_ = nullptr;
}

void TMorvConnection::Notification(TComponent* AComponent, TOperation Operation)
{
    // The port is being freed: it has closed and dropped its listeners
    // already, and only its component part is left, so it is forgotten
    // without being touched. The link stays without a port.
    if (Operation == opRemove && AComponent) {
        // The link's own port stands in both pointers while it is in use, so each is tested by
        // itself.
        if (AComponent == commPort_)
            commPort_ = nullptr;
        if (AComponent == internalPort_)
            internalPort_ = nullptr;
    }
    TComponent::Notification(AComponent, Operation);
}

// ---------------------------------------------------------------- open / close

bool TMorvConnection::Open(const QString& PortName, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits)
{
    if (!commPort_)
        return false;
    // Hands over the whole stored state before opening, including changes made while no port was
    // bound.
    commPort_->SetState(commState_);
    return commPort_->Open(PortName, BaudRate, Parity, DataBits, StopBits);
}

bool TMorvConnection::Open(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits)
{
    return Open(portName_, BaudRate, Parity, DataBits, StopBits);
}

bool TMorvConnection::Open()
{
    // Uses the link's stored line settings and, through the overload it calls, the stored port
    // name.
    return Open(BaudRate(), Parity(), DataBits(), StopBits());
}

bool TMorvConnection::ReOpen()
{
    return commPort_ && commPort_->ReOpen();
}

void TMorvConnection::Close()
{
    if (commPort_)
        commPort_->Close();
}

bool TMorvConnection::IsValid() const
{
    return commPort_ && commPort_->IsValid();
}

bool TMorvConnection::Validate()
{
    return commPort_ && commPort_->Validate();
}

// ---------------------------------------------------------------- line settings

bool TMorvConnection::SetFlowControl(TCommFlowControl FlowControl)
{
    // Values outside 1 to 3 are refused before anything changes: 0 or 4 returns false and leaves
    // the stored state as it was.
    if (FlowControl < 1 || FlowControl > 3)
        return false;
    TCommPort::SetFlowControl(commState_, FlowControl);
    // The result is not passed on. True means the setting was accepted into the stored state;
    // without a port it waits there for the next Open.
    UpdateCommState();
    return true;
}

void TMorvConnection::SetCommState(const TCommState& State)
{
    commState_ = State;
    // The structure's size is set here whatever the caller filled in, because the Windows serial
    // functions expect this field to be right.
    commState_.DCBlength = sizeof(TCommState);
    if (commPort_)
        commPort_->SetState(commState_);
}

bool TMorvConnection::UpdateCommState()
{
    return commPort_ && commPort_->SetState(commState_);
}

// ---------------------------------------------------------------- pass-through

bool TMorvConnection::GetThreadedEvent() const
{
    return commPort_ && commPort_->ThreadedEvent();
}

void TMorvConnection::SetThreadedEvent(bool Value)
{
    // Unlike the line state, this value is not kept in the link: without a port the call has no
    // effect, and binding a port later does not apply it.
    if (commPort_)
        commPort_->SetThreadedEvent(Value);
}

bool TMorvConnection::SetTxBreak(bool On)
{
    return commPort_ && commPort_->SetBreak(On);
}

void TMorvConnection::ClearCommError(TCommErrorMask* Errors, TCommStatus* Status)
{
    if (commPort_)
        commPort_->ClearError(Errors, Status);
}

bool TMorvConnection::GetModemStatus(TCommModemStatus* ModemStatus)
{
    return commPort_ && commPort_->GetModemStatus(ModemStatus);
}

void TMorvConnection::GetCommStatus(TCommStatus& Status)
{
    if (commPort_)
        commPort_->GetStatus(Status);
}

bool TMorvConnection::SelectedStatus(TCommStatusMask Mask) const
{
    return commPort_ && commPort_->SelectedStatus(Mask);
}

bool TMorvConnection::SelectedErrors(TCommErrorMask Mask) const
{
    return commPort_ && commPort_->SelectedErrors(Mask);
}

bool TMorvConnection::GetReadPending() const
{
    return commPort_ && commPort_->GetReadPending();
}

bool TMorvConnection::GetWritePending() const
{
    return commPort_ && commPort_->GetWritePending();
}

const void* TMorvConnection::GetBufferReading() const
{
    return commPort_ ? commPort_->GetBufferReading() : nullptr;
}

const void* TMorvConnection::GetBufferWriting() const
{
    return commPort_ ? commPort_->GetBufferWriting() : nullptr;
}

std::uint32_t TMorvConnection::GetCommQueLength(bool Out) const
{
    return commPort_ ? commPort_->GetQueLength(Out) : 0;
}

TCommErrorMask TMorvConnection::GetCommErrors() const
{
    return commPort_ ? commPort_->CommErrors() : 0;
}

int TMorvConnection::GetPortStatus() const
{
    return commPort_ ? commPort_->PortStatus() : TCommPort::psClosed;
}

void TMorvConnection::Purge(TCommPurgeMask Mask)
{
    if (commPort_)
        commPort_->Purge(Mask);
}

// ---------------------------------------------------------------- the port's events

void TMorvConnection::OnOpeningEvent(TObject*, const QString& PortName, std::uint32_t Result)
{
    DoOnOpening(PortName, Result);
}

void TMorvConnection::OnOpenEvent(TObject*, const QString& PortName, std::uint32_t Result)
{
    // The queue is set up before the owner hears of the opening, so packets the owner queues in
    // its handler come after the reset. A failed opening skips this and is only reported.
    if (Result == 0) {
        QueInit();
        SetRxTimeOut(OpenRxTimeOut, ptrRxEmpty);
    }
    DoOnOpen(PortName, Result);
}

void TMorvConnection::OnClosingEvent(TObject*, const QString& PortName, std::uint32_t Result, TCommCloseReason Reason)
{
    DoOnClosing(PortName, Result, Reason);
}

void TMorvConnection::OnClosedEvent(TObject*, const QString& PortName, std::uint32_t Result, TCommCloseReason Reason)
{
    // Holds an exception from the settling below until the closing has been reported and the queue
    // reset, and only then passes it on.
    std::exception_ptr error;
    try {
        // Deliver or give up what the buffer holds, then settle the awaited
        // reply: reported, never sent again.
        ProcessPackets(true, ptrPortClosed, 0xFF);
        ReplyLoss(ptrPortClosed);
    } catch (...) {
        error = std::current_exception();
    }
    DoOnClosed(PortName, Result, Reason);
    // The reverse of opening: the reset follows the owner's handler, which still sees the queue as
    // the settling left it.
    QueInit();
    if (error)
        std::rethrow_exception(error);
}

void TMorvConnection::OnEventEvent(TObject*, TCommEventMask EventMask, std::uint32_t Result, const TCommStatus& Status,
    TCommErrorMask Errors)
{
    DoOnEvent(EventMask, Result, Status, Errors);
}

void TMorvConnection::OnErrorEvent(TObject*, TCommErrorMask Errors)
{
    DoOnError(Errors);
}

void TMorvConnection::OnModemLostEvent(TObject*, std::uint32_t Result)
{
    DoOnModemLost(Result);
}

// Ties line errors to a place in the byte stream. With 12 bytes in the receive buffer and 4
// waiting in the port, the errors are recorded at position 16. This happens before the owner is
// told.
void TMorvConnection::OnStatusUpdateEvent(TObject*, const TCommStatus& Status, TCommErrorMask Errors)
{
    // Where the bytes now waiting in the port will end in the receive buffer.
    // The count comes from the report itself: the port takes the new status
    // as its own only after reporting it.
    AddPacketErrors(Errors, static_cast<std::uint32_t>(rxBuffer_.size()) + Status.cbInQue);
    DoOnStatusUpdate(Status, Errors);
}

void TMorvConnection::OnWriteEvent(TObject*, const std::uint8_t* Buffer, std::uint32_t BufferSize,
    std::uint32_t Transferred, TCommErrorMask Errors, std::uint32_t Result)
{
    // The write is recognised by its address, so txBuffer_ must not be reallocated while a write
    // is under way; its completion would no longer match and no pass would start.
    ThenAlways([&] { DoOnWrite(Buffer, BufferSize, Transferred, Errors, Result); },
        [&] {
            // Only the completion of the link's own write starts a pass.
            if (Buffer && Buffer == txBuffer_.data())
                DoProcessQueue(ptrWriteCompleted);
        });
}

void TMorvConnection::OnRxSpeedEvent(TObject*, std::uint32_t Speed, std::uint64_t SysTime)
{
    ThenAlways([&] { DoOnRxSpeed(Speed, SysTime); },
        [&] {
            // Zero speed means the line has gone quiet, so the buffer is processed with the same
            // idle mark that OnReadEvent passes. Other speeds are only reported.
            if (Speed == 0)
                ProcessPackets(true, ptrRxEmpty, 0xFD);
        });
}

void TMorvConnection::OnReadEvent(TObject*, const std::uint8_t* Buffer, std::uint32_t BufferSize,
    std::uint32_t Transferred, TCommErrorMask Errors, std::uint32_t Result)
{
    // Sampled before the owner's handler is called, so nothing the handler does can change the
    // value used for this chunk.
    const bool idle = GetRxSpeed() == 0;
    ThenAlways([&] { DoOnRead(Buffer, BufferSize, Transferred, Errors, Result); },
        [&] {
            // A read that brought no bytes leaves the guard and the buffer alone, but the packets
            // already buffered are still processed below.
            if (Buffer && Transferred) {
                FReplyGuard.Arrived(TCommPort::SystemTime());
                // A new copy of the frame still unfinished: that one was cut
                // short and is settled first, never glued to the copy.
                if (TReplyGuard::RepeatsFrame(rxBuffer_.data(), rxBuffer_.size(), Buffer, Transferred, packetTypes_))
                    ProcessPackets(false, ptrRxTimeOut, 0xFF);
                // Appended only after the check above, which needs the old bytes and the new chunk
                // apart. If 5 bytes of a frame are held and an 8-byte chunk starts that frame
                // again, the 5 are settled first and the 8 follow.
                rxBuffer_.insert(rxBuffer_.end(), Buffer, Buffer + Transferred);
            }
            ProcessPackets(idle, ptrRxIncome, 0x0D);
        });
}

// ---------------------------------------------------------------- events of the link

void TMorvConnection::DoOnOpening(const QString& PortName, std::uint32_t Result)
{
    // An event without a handler is skipped, here and in the methods below; the destructor relies
    // on this to silence the link by clearing the events.
    if (OnOpening)
        OnOpening(this, PortName, Result);
}

void TMorvConnection::DoOnOpen(const QString& PortName, std::uint32_t Result)
{
    // Told of failures too, with their result code. OnOpened follows only for result 0, so a
    // failed opening raises OnOpen alone.
    if (OnOpen)
        OnOpen(this, PortName, Result);
    if (Result == 0 && OnOpened)
        OnOpened(this, PortName, Result);
}

void TMorvConnection::DoOnClosing(const QString& PortName, std::uint32_t Result, TCommCloseReason Reason)
{
    if (OnClosing)
        OnClosing(this, PortName, Result, Reason);
}

void TMorvConnection::DoOnClosed(const QString& PortName, std::uint32_t Result, TCommCloseReason Reason)
{
    if (OnClosed)
        OnClosed(this, PortName, Result, Reason);
}

void TMorvConnection::DoOnError(TCommErrorMask Errors)
{
    if (OnError)
        OnError(this, Errors);
}

void TMorvConnection::DoOnRead(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
    TCommErrorMask Errors, std::uint32_t Result)
{
    if (OnRead)
        OnRead(this, Buffer, BufferSize, Transferred, Errors, Result);
}

void TMorvConnection::DoOnWrite(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
    TCommErrorMask Errors, std::uint32_t Result)
{
    if (OnWrite)
        OnWrite(this, Buffer, BufferSize, Transferred, Errors, Result);
}

void TMorvConnection::DoOnEvent(TCommEventMask EventMask, std::uint32_t Result, const TCommStatus& Status,
    TCommErrorMask Errors)
{
    if (OnEvent)
        OnEvent(this, EventMask, Result, Status, Errors);
}

void TMorvConnection::DoOnStatusUpdate(const TCommStatus& Status, TCommErrorMask Errors)
{
    if (OnStatusUpdate)
        OnStatusUpdate(this, Status, Errors);
}

void TMorvConnection::DoOnRxSpeed(std::uint32_t Speed, std::uint64_t SysTime)
{
    if (OnRxSpeed)
        OnRxSpeed(this, Speed, SysTime);
}

void TMorvConnection::DoOnModemLost(std::uint32_t Result)
{
    if (OnModemLost)
        OnModemLost(this, Result);
}

void TMorvConnection::DoOnPacketReceived(const std::uint8_t* Buffer, std::uint32_t BufferSize,
    std::uint32_t PacketLength, TMorvPacketType PacketType, TCommErrorMask CommErrors, const TMorvPacketState& Result,
    const TMorvPacketReplyMsg& ExpectedReply, bool& CanTransmit)
{
    // CanTransmit is passed by reference, so the handler's decision returns to the caller; without
    // a handler the caller's value stands.
    if (OnPacketReceived)
        OnPacketReceived(this, Buffer, BufferSize, PacketLength, PacketType, CommErrors, Result, ExpectedReply,
            CanTransmit);
}

void TMorvConnection::DoOnPacketLoss(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
    TCommErrorMask Errors, std::uint32_t Result)
{
    if (OnPacketLoss)
        OnPacketLoss(this, Buffer, BufferSize, Transferred, Errors, Result);
}

void TMorvConnection::DoOnPacketReplyLoss(TTxQueItem& QueItem, TPacketTxReason Reason)
{
    // The handler gets the queue item itself, not a copy, so its changes reach the caller. The
    // same holds for OnTransmit.
    if (OnReplyLoss)
        OnReplyLoss(this, QueItem, Reason);
}

void TMorvConnection::DoOnTransmit(TTxQueItem& QueItem, TPacketTxReason Reason)
{
    if (OnTransmit)
        OnTransmit(this, QueItem, Reason);
}

void TMorvConnection::DoOnCanTransmit(TPacketTxReason Reason)
{
    if (OnCanTransmit)
        OnCanTransmit(this, Reason);
}
