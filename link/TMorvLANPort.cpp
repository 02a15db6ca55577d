/*
 * Adapts a network service to the comm port interface by owning the service and translating in
 * both directions. Calls on the port are handed down once the service is known to exist; its
 * reports come back through the private Service methods, which raise the base class's events or
 * the port's own handlers. The connection state stays with the service: FOpenFailed only ties a
 * reported failure to an open call still running.
 */
#include "link/TMorvLANPort.h"

TMorvLANPort::TMorvLANPort(TComponent* AOwner, const TMorvConnectEndpoints& Endpoints)
    : TCommPort(AOwner, DefaultBaudRate, DefaultParity, DefaultDataBits, DefaultStopBits)
{
    SetAutoReceive(true);
    service_ = new TMorvConnectComm(this, Endpoints);
    // The service did not exist while the base was built, so the setting is copied once here;
    // later changes pass through SetThreadedEvent.
    service_->SetThreadedEvent(ThreadedEvent());
    service_->OnConnecting = TCommOpenEvent(this, &TMorvLANPort::ServiceConnecting);
    service_->OnConnect = TCommOpenEvent(this, &TMorvLANPort::ServiceConnect);
    service_->OnConnected = TCommOpenEvent(this, &TMorvLANPort::ServiceConnected);
    service_->OnDisconnecting = TCommCloseEvent(this, &TMorvLANPort::ServiceDisconnecting);
    service_->OnDisconnected = TCommCloseEvent(this, &TMorvLANPort::ServiceDisconnected);
    service_->OnDataReceived = TDataTransferEvent(this, &TMorvLANPort::ServiceDataReceived);
    service_->OnStatusChange = TIPPortStatusEvent(this, &TMorvLANPort::ServiceStatusChange);
    service_->OnModemAnnounce = THostAnnounceEvent(this, &TMorvLANPort::ServiceAnnounce);
    service_->OnModemListUpdate = TNotifyEvent(this, &TMorvLANPort::ServiceListUpdate);
    service_->OnModemStatusUpdate = TNotifyEvent(this, &TMorvLANPort::ServiceStatusUpdate);
    service_->OnModemDisconnected = TNotifyEvent(this, &TMorvLANPort::ServiceModemDisconnected);
    service_->OnModemConnected = TNotifyEvent(this, &TMorvLANPort::ServiceModemConnected);
    service_->OnModemSuspend = TNotifyEvent(this, &TMorvLANPort::ServiceSuspend);
    service_->OnModemResume = TNotifyEvent(this, &TMorvLANPort::ServiceResume);
    // Must follow the creation of the service: SetPortName hands the name on as host only when
    // service_ is set.
    SetPortName(QString::fromLatin1(TMorvConnectComm::DefaultIP));
}

TMorvLANPort::~TMorvLANPort()
{
    Close();
    // Cleared between the disconnect and the deletion: these handlers can still hear of the
    // disconnect, while anything the service raises for them as it is destroyed stops at the empty
    // ones.
    OnStatusChange = nullptr;
    OnModemAnnounce = nullptr;
    OnModemListUpdate = OnModemStatusUpdate = OnModemDisconnected = OnModemConnected = nullptr;
    OnModemSuspend = OnModemResume = nullptr;
    delete service_;
    service_ = nullptr;
}

void TMorvLANPort::SetPortName(const QString& Name)
{
    TCommPort::SetPortName(Name);
    if (service_)
        service_->SetHost(Name);
}

void TMorvLANPort::SetThreadedEvent(bool Value)
{
    TCommPort::SetThreadedEvent(Value);
    if (service_)
        service_->SetThreadedEvent(Value);
}

// ---------------------------------------------------------------- open and close

bool TMorvLANPort::Open(const QString& Name, std::uint32_t, TSerialParity, std::uint8_t, TSerialStopBits)
{
    return OpenModule(Name);
}

bool TMorvLANPort::OpenModule(const QString& Name)
{
    const QString name = Name; // the name may be our own field
    SetPortName(name);
    // Reset before Connect, since ServiceConnect may set it while Connect is still running. If
    // Connect returns true but a result of 5 was reported meanwhile, the open returns false; a
    // failure reported later arrives only as an event.
    FOpenFailed = false;
    const bool opening = service_ && service_->Connect(name, Id_IPv4);
    // Some connect errors are reported inside the call: the opening has then
    // failed before it returned.
    return opening && !FOpenFailed;
}

bool TMorvLANPort::Close()
{
    if (!service_)
        return false;
    service_->Disconnect();
    // True means that there was a service to disconnect, not that a connection was open.
    return true;
}

bool TMorvLANPort::IsValid() const
{
    return service_ && service_->IsConnected();
}

bool TMorvLANPort::Validate()
{
    return service_ && service_->Validate();
}

// ---------------------------------------------------------------- transfers

std::uint32_t TMorvLANPort::ReadInternal(void*, std::uint32_t, bool, TCommErrorMask*, bool)
{
    return 0;
}

// All or nothing: returns Size once the service has accepted the datagram, otherwise 0, and raises
// the write event only on success. The error mask is not filled, and a write of zero bytes returns
// 0 either way.
std::uint32_t TMorvLANPort::Write(const void* Buffer, std::uint32_t Size, TCommErrorMask*)
{
    if (!service_ || !service_->IsConnected() || !service_->UDPWrite(Buffer, Size))
        return 0;
    DoOnWrite(static_cast<const std::uint8_t*>(Buffer), Size, Size, 0, 0);
    return Size;
}

// ---------------------------------------------------------------- line operations the module has not

bool TMorvLANPort::UpdateState()
{
    return false;
}

bool TMorvLANPort::UpdateTimeOuts()
{
    return false;
}

bool TMorvLANPort::SetBreak(bool)
{
    return false;
}

bool TMorvLANPort::ClearError(TCommErrorMask*, TCommStatus*)
{
    // Neither output is written, so a caller must test the result before using them.
    return false;
}

bool TMorvLANPort::GetModemStatus(TCommModemStatus* ModemStatus)
{
    if (ModemStatus)
        *ModemStatus = 0;
    return true;
}

bool TMorvLANPort::Purge(TCommPurgeMask)
{
    return false;
}

// ---------------------------------------------------------------- module commands and lists

bool TMorvLANPort::RequestConfig(const QString& Host, TIdIPVersion IPVersion)
{
    return service_ && service_->RequestConfig(Host, IPVersion);
}

bool TMorvLANPort::RequestNetworkList(const QString& Host, TIdIPVersion IPVersion)
{
    return service_ && service_->RequestNetworkList(Host, IPVersion);
}

bool TMorvLANPort::SetModemAccesPoint(const QString& Host, TIdIPVersion IPVersion, const QByteArray& First,
    const QByteArray& Second)
{
    return service_ && service_->SetModemAccesPoint(Host, IPVersion, First, Second);
}

// Points at the service's own list, not a copy, so it must not be used after the port is
// destroyed.
const TMorvConnectComm::TModemList* TMorvLANPort::GetDeviceList() const
{
    return service_ ? &service_->DeviceList() : nullptr;
}

// ---------------------------------------------------------------- the service's events

void TMorvLANPort::ServiceConnecting(TObject*, const QString& Name, std::uint32_t Result)
{
    DoOnOpening(Name, Result);
}

void TMorvLANPort::ServiceConnect(TObject*, const QString& Name, std::uint32_t Result)
{
    // Nonzero means failure. Only OpenModule reads the flag, after Connect has returned.
    if (Result != 0)
        FOpenFailed = true;
    DoOnOpen(Name, Result);
}

void TMorvLANPort::ServiceConnected(TObject*, const QString& Name, std::uint32_t)
{
    DoOnOpened(Name, 0);
}

void TMorvLANPort::ServiceDisconnecting(TObject*, const QString& Name, std::uint32_t Result, TCommCloseReason Reason)
{
    DoOnClosing(Name, Result, Reason);
}

void TMorvLANPort::ServiceDisconnected(TObject*, const QString& Name, std::uint32_t Result, TCommCloseReason Reason)
{
    DoOnClosed(Name, Result, Reason);
}

void TMorvLANPort::ServiceDataReceived(TObject*, const std::uint8_t* Buffer, std::uint32_t Size)
{
    // The status is made up from the datagram: all zero except the queue count. For 12 bytes, the
    // receive event shows 12 queued and the read that follows delivers those 12.
    TCommStatus status{};
    status.cbInQue = Size;
    DoOnEvent(static_cast<TCommEventMask>(Bit(cEvRxReceive)), 0, status, 0);
    DoOnRead(Buffer, Size, Size, 0, 0);
}

// From here down each handler is optional and gets this port as sender in place of the service.
void TMorvLANPort::ServiceStatusChange(TObject*, TIdStatus Status, const QString& Host, TIdIPVersion IPVersion)
{
    if (OnStatusChange)
        OnStatusChange(this, Status, Host, IPVersion);
}

void TMorvLANPort::ServiceAnnounce(TObject*, const TIdSocketHandle& Binding)
{
    if (OnModemAnnounce)
        OnModemAnnounce(this, Binding);
}

void TMorvLANPort::ServiceListUpdate(TObject*)
{
    if (OnModemListUpdate)
        OnModemListUpdate(this);
}

void TMorvLANPort::ServiceStatusUpdate(TObject*)
{
    if (OnModemStatusUpdate)
        OnModemStatusUpdate(this);
}

void TMorvLANPort::ServiceModemDisconnected(TObject*)
{
    if (OnModemDisconnected)
        OnModemDisconnected(this);
}

void TMorvLANPort::ServiceModemConnected(TObject*)
{
    if (OnModemConnected)
        OnModemConnected(this);
}

void TMorvLANPort::ServiceSuspend(TObject*)
{
    if (OnModemSuspend)
        OnModemSuspend(this);
}

// Suspend and resume change no state here: Write still asks only whether the service is connected.
void TMorvLANPort::ServiceResume(TObject*)
{
    if (OnModemResume)
        OnModemResume(this);
}
