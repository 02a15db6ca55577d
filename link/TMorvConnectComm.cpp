/*
 * Keeps a connection to one network module and a list of the modules heard on the network.
 * Commands wait in queue_ and go out over short TCP connections, one command and one reply each,
 * while data travels as UDP datagrams. A connection opens with a check command, counts as open
 * when DoOnTCPRead sees the confirmation, and ends in DoDisconnected, whether by reply, failure or
 * timeout. Modules enter found_, move to devices_ once their configuration is read, and leave when
 * they stay silent. Events run in the middle of these steps and may call back in, so much of the
 * code copies or looks up its state again around them.
 */
#include "link/TMorvConnectComm.h"

#include "link/WlanReplies.h"
#include "platform/net/TIdUDPClient.h"
#include "platform/net/TIdUDPServer.h"
#include "platform/system/SystemClock.h"
#include "platform/vcl/TTimer.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t ERROR_OPEN_FAILED = 110;
constexpr std::uint32_t ERROR_TIMEOUT = 1460;
constexpr std::uint32_t ERROR_FUNCTION_FAILED = 1627;
constexpr int WordSize = 6;

// The whole reply must be the word. The array parameter fixes its length at six bytes, so no
// closing zero is needed; BeginsWith takes the same words with fields behind them.
bool IsWord(const QByteArray& Reply, const char (&Word)[WordSize])
{
    return Reply.size() == WordSize && Reply.startsWith(QByteArrayView(Word, WordSize));
}

bool BeginsWith(const QByteArray& Reply, const char (&Word)[WordSize])
{
    return Reply.startsWith(QByteArrayView(Word, WordSize));
}

void Restart(TTimer* Timer, std::int32_t Interval)
{
    // Switching off and on makes the full interval count again from this moment.
    Timer->SetEnabled(false);
    Timer->SetInterval(static_cast<unsigned>(Interval));
    Timer->SetEnabled(true);
}

} // namespace

// ---------------------------------------------------------------- lifecycle

TMorvConnectComm::TMorvConnectComm(TComponent* AOwner, const TMorvConnectEndpoints& Endpoints)
    : TTCPConnection(AOwner, QString(), DefaultIPVersion, Endpoints.TCPPort)
    , udpPort_(Endpoints.UDPPort)
{
    SetTCPConnectTimeout(connectTimeout_);

    sender_ = std::make_unique<TIdUDPClient>();
    sender_->SetPort(udpPort_);
    sender_->SetIPVersion(ipVersion_);

    // Active from the start, so that announcements are heard before any
    // connection is asked for. A port that cannot be bound now is tried again
    // when a connection opens.
    listener_ = std::make_unique<TIdUDPServer>();
    listener_->SetBindAddress(Endpoints.ListenAddress);
    listener_->SetDefaultPort(Endpoints.ListenPort);
    listener_->SetBufferSize(UDPBufferSize);
    listener_->OnUDPRead = TIdUDPServer::TUDPReadEvent(this, &TMorvConnectComm::OnUDPRead);
    listener_->OnUDPException = TIdUDPServer::TUDPExceptionEvent(this, &TMorvConnectComm::OnUDPException);
    listener_->SetActive(true);

    // All four timers start disabled and are switched on by the step that needs them. They are
    // made here before any connection can be asked for, because the opening and closing code uses
    // them without a null test.
    auto timer = [this](std::int32_t Interval, void (TMorvConnectComm::*Handler)(TObject*)) {
        auto* t = new TTimer(this);
        t->SetEnabled(false);
        t->SetInterval(static_cast<unsigned>(Interval));
        t->SetOnTimer(TNotifyEvent(this, Handler));
        return t;
    };
    connectionTimer_ = timer(connectTimeout_, &TMorvConnectComm::ConnectionOnTimer);
    validationTimer_ = timer(validationInterval_, &TMorvConnectComm::ValidateOnTimer);
    modemTimer_ = timer(modemInterval_, &TMorvConnectComm::ModemOnTimer);
    replyTimer_ = timer(connectTimeout_, &TMorvConnectComm::ReplyOnTimer);
}

TMorvConnectComm::~TMorvConnectComm()
{
    // Runs while the handlers are still set, so the owner hears that a standing connection is
    // closing. After that the handlers go, before the members they might ask about.
    Disconnect();
    OnStatusChange = nullptr;
    OnConnecting = OnConnect = OnConnected = nullptr;
    OnDisconnecting = OnDisconnected = nullptr;
    OnDataReceived = nullptr;
    OnModemAnnounce = nullptr;
    OnModemListUpdate = OnModemStatusUpdate = OnModemDisconnected = OnModemConnected = nullptr;
    OnModemSuspend = OnModemResume = nullptr;
    OnTCPDisconnecting = OnTCPDisconnected = OnTCPConnect = nullptr;
    OnTCPRead = nullptr;
    OnTCPWrite = nullptr;
    OnTCPStatus = nullptr;
    for (TTimer* t : { connectionTimer_, validationTimer_, modemTimer_, replyTimer_ }) {
        t->SetOnTimer(nullptr);
        t->SetEnabled(false);
    }
    listener_->OnUDPRead = nullptr;
    listener_->OnUDPException = nullptr;
    listener_->SetActive(false);
    // Nothing more goes out: the command connection closes at once, also the
    // one just started for the closing word.
    queue_.clear();
    TCPDisconnect();
    // Only now, because closing the command connection still switches replyTimer_ off in
    // DoOnTCPDisconnecting.
    for (TTimer* t : { connectionTimer_, validationTimer_, modemTimer_, replyTimer_ })
        delete t;
    listener_.reset();
    sender_.reset();
    found_.clear();
    devices_.clear();
}

// ---------------------------------------------------------------- properties

void TMorvConnectComm::SetUDPPort(TIdPort Port)
{
    // Sending and listening share the one port from here on, even if the endpoints given at
    // construction had two.
    udpPort_ = Port;
    listener_->SetDefaultPort(Port);
    sender_->SetPort(Port);
}

void TMorvConnectComm::SetConnectTimeout(std::int32_t Milliseconds)
{
    // The one value limits the TCP connect, the wait for a command's reply and the silence of the
    // module; a close gets twice as long in ResetTimer.
    connectTimeout_ = Milliseconds;
    SetTCPConnectTimeout(Milliseconds);
    connectionTimer_->SetInterval(static_cast<unsigned>(Milliseconds));
    replyTimer_->SetInterval(static_cast<unsigned>(Milliseconds));
}

void TMorvConnectComm::SetModemTimeout(std::int32_t Milliseconds)
{
    modemInterval_ = Milliseconds;
    modemTimer_->SetInterval(static_cast<unsigned>(Milliseconds));
}

void TMorvConnectComm::SetKeepAliveInterval(std::int32_t Milliseconds)
{
    validationInterval_ = Milliseconds;
    validationTimer_->SetInterval(static_cast<unsigned>(Milliseconds));
}

void TMorvConnectComm::SetThreadedEvent(bool Value)
{
    TTCPConnection::SetThreadedEvent(Value);
    listener_->SetThreadedEvent(Value);
}

TIdPort TMorvConnectComm::ListenerPort() const
{
    return listener_->BoundPort();
}

std::uint32_t TMorvConnectComm::Now()
{
    return SystemClock::TickCount();
}

// ---------------------------------------------------------------- opening and closing

bool TMorvConnectComm::Connect()
{
    return Connect(host_, ipVersion_);
}

bool TMorvConnectComm::Connect(QString AHost, TIdIPVersion AIPVersion)
{
    // Compared before the close, which may end at once and clear moduleHost_.
    const bool same = AIPVersion == moduleIPVersion_ && AHost == moduleHost_;
    DoDisconnect(same ? ccReasonReOpen : ccReasonClose);
    if (status_ == hsDisconnected)
        return DoConnect(AHost, AIPVersion);
    // The old connection is still closing: this one opens when it has ended.
    pendingHost_ = AHost;
    // A further Connect during the same close replaces this address, so only the last one asked
    // for is opened.
    pendingIPVersion_ = AIPVersion;
    // An empty pending host means that nothing waits, so such a call has nothing to open.
    return !AHost.isEmpty();
}

void TMorvConnectComm::Disconnect()
{
    DoDisconnect(ccReasonClose);
}

// AHost has to be a copy: DoDisconnected passes pendingHost_ itself, which is cleared below while
// the address is still needed.
bool TMorvConnectComm::DoConnect(QString AHost, TIdIPVersion AIPVersion)
{
    moduleHost_ = AHost;
    moduleIPVersion_ = AIPVersion;
    closeReason_ = ccReasonClose;
    pendingHost_.clear();
    // Commands left over for this host go, so that none of them is sent ahead of the check.
    CommandQueueRemove(AHost, AIPVersion);
    SetStatus(hsConnecting, moduleHost_, moduleIPVersion_);
    DoOnConnecting(moduleHost_, 0);
    if (listener_->SetActive(true)) {
        sender_->SetPort(udpPort_);
        sender_->SetHost(AHost);
        sender_->SetIPVersion(AIPVersion);
        // Success here means only that the check is queued or its connection started. The status
        // becomes hsConnected when the reply arrives.
        if (SendTCPCommand(AHost, AIPVersion, CMD_chk, WordSize)) {
            ResetValidation();
            // The opening gets the same time limit as a standing connection:
            // a module that never confirms must not leave the port opening.
            if (status_ == hsConnecting)
                ResetTimer();
            return true;
        }
    }
    // Reports a listener that could not be bound. After a failed command the connection has
    // usually been ended by DoTCPConnect already, and this call then returns without raising
    // anything.
    DoDisconnected(ccReasonError, ERROR_FUNCTION_FAILED, true);
    return false;
}

void TMorvConnectComm::DoConnected(const QString& Address)
{
    // Runs for each confirmation, also those that answer the regular checks. On a standing
    // connection only the address and the validation timer are renewed; the events below belong to
    // the change of status.
    connectedAddress_ = Address;
    validationTimer_->SetEnabled(true);
    if (status_ == hsConnected)
        return;
    // Lists the module if it is new, which also queues a request for its configuration.
    SetModem(Address, moduleHost_, moduleIPVersion_, true, true, 0);
    SetStatus(hsConnected, moduleHost_, moduleIPVersion_);
    DoOnConnect(Address, 0);
    DoOnConnected(Address, 0);
    // From here the timer limits silence instead of the opening. If a handler above has closed the
    // connection, a late tick finds hsDisconnected and does nothing.
    ResetTimer();
}

void TMorvConnectComm::DoDisconnect(TCommCloseReason Reason)
{
    StopValidation();
    if (status_ == hsDisconnected)
        return;
    closeReason_ = Reason;
    // A command may be in flight as the close begins; its suspend is answered before the closing
    // events.
    DoResume();
    SetStatus(hsDisconnecting, moduleHost_, moduleIPVersion_);
    DoOnDisconnecting(connectedAddress_, 0, Reason);
    // Needs the new status: with hsDisconnecting the limit is twice connectTimeout_, which leaves
    // time for a command already under way ahead of the closing word.
    ResetTimer();
    // The close is only asked for here. DoDisconnected completes it when the module answers with
    // the same word, when the command fails, or when the timer runs out.
    SendTCPCommand(moduleHost_, moduleIPVersion_, CMD_dsc, WordSize);
}

void TMorvConnectComm::DoDisconnected(TCommCloseReason Reason, std::uint32_t Code, bool Drop)
{
    // A connection ends once: a second report of the same end (a command that
    // failed while its failure was being reported, a listener error with no
    // connection) raises nothing.
    if (status_ == hsDisconnected)
        return;
    StopTimer();
    // The handlers below may change the members, and the lists and the queue must still be cleared
    // for the connection that ended.
    const QString host = moduleHost_;
    const TIdIPVersion ipVersion = moduleIPVersion_;
    const TIdStatus old = status_;
    SetStatus(hsDisconnecting, host, ipVersion);
    // The events depend on how far the connection had come. A failed opening reports
    // ERROR_OPEN_FAILED to OnConnect and OnDisconnecting, whatever Code says, and Code itself to
    // OnDisconnected. A connection that was already closing has had its OnDisconnecting, so only
    // OnDisconnected follows.
    if (old == hsConnecting) {
        DoOnConnect(connectedAddress_, ERROR_OPEN_FAILED);
        DoOnDisconnecting(connectedAddress_, ERROR_OPEN_FAILED, Reason);
    } else if (old == hsConnected) {
        DoOnDisconnecting(connectedAddress_, Code, Reason);
    }
    // A handler above may have ended the connection in a nested call, which has then raised this
    // event.
    if (status_ != hsDisconnected)
        DoOnDisconnected(connectedAddress_, Code, Reason);
    SetStatus(hsDisconnected, host, ipVersion);
    // An orderly end, with Code 0, leaves the module listed. After an error Drop decides: a
    // timeout removes it, a rejection keeps it.
    if (Code != 0)
        SetModem(connectedAddress_, host, ipVersion, false, Drop, Code);
    CommandQueueRemove(host, ipVersion);
    connectedAddress_.clear();
    moduleHost_.clear();
    closeReason_ = ccReasonClose;
    // Comes last, when the old connection's state is cleared, because DoConnect fills the same
    // members again.
    if (!pendingHost_.isEmpty())
        DoConnect(pendingHost_, pendingIPVersion_);
}

void TMorvConnectComm::DoDisconnectedByHost(QString AHost, TIdIPVersion AIPVersion, TCommCloseReason Reason,
    std::uint32_t Code, bool Drop)
{
    if (status_ != hsDisconnected && AIPVersion == moduleIPVersion_ && AHost == moduleHost_)
        DoDisconnected(Reason, Code, Drop);
}

void TMorvConnectComm::DoDisconnectedByIP(QString IP, QString AHost, TIdIPVersion AIPVersion, TCommCloseReason Reason,
    std::uint32_t Code, bool Drop)
{
    // Either name will do: the connection may have been opened by host name while the caller knows
    // the module by its address.
    if (status_ != hsDisconnected && AIPVersion == moduleIPVersion_
        && (AHost == moduleHost_ || IP == connectedAddress_))
        DoDisconnected(Reason, Code, Drop);
}

bool TMorvConnectComm::Validate()
{
    if (status_ == hsDisconnected)
        return false;
    // True says only that the check is on its way. A missing answer shows later, when no reply
    // restarts connectionTimer_ and it runs out.
    if (SendTCPCommand(moduleHost_, moduleIPVersion_, CMD_chk, WordSize))
        return true;
    DoDisconnected(ccReasonError, ERROR_FUNCTION_FAILED, true);
    return false;
}

bool TMorvConnectComm::IsModule(const QString& AHost, TIdIPVersion AIPVersion) const
{
    // moduleHost_ is empty between connections, and an empty AHost must not match it.
    return AIPVersion == moduleIPVersion_ && !moduleHost_.isEmpty() && moduleHost_ == AHost;
}

void TMorvConnectComm::SetStatus(TIdStatus AStatus, const QString& AHost, TIdIPVersion AIPVersion)
{
    if (AStatus == status_)
        return;
    // The handler still finds the old status here.
    DoOnStatusChange(AStatus, AHost, AIPVersion);
    status_ = AStatus;
}

// ---------------------------------------------------------------- timers

void TMorvConnectComm::ResetTimer()
{
    Restart(connectionTimer_, status_ == hsDisconnecting ? 2 * connectTimeout_ : connectTimeout_);
}

void TMorvConnectComm::StopTimer()
{
    connectionTimer_->SetEnabled(false);
    StopValidation();
}

void TMorvConnectComm::ResetValidation()
{
    // Puts off the next check only while checks are running; DoConnected is what starts them.
    if (validationTimer_->Enabled())
        Restart(validationTimer_, validationInterval_);
}

void TMorvConnectComm::StopValidation()
{
    validationTimer_->SetEnabled(false);
}

void TMorvConnectComm::ConnectionOnTimer(TObject*)
{
    // Switched off first, because DoDisconnected may open the pending connection and start this
    // timer for it. Switching off afterwards would take away the new limit.
    connectionTimer_->SetEnabled(false);
    if (status_ != hsDisconnected)
        DoDisconnected(ccReasonError, ERROR_TIMEOUT, true);
}

void TMorvConnectComm::ValidateOnTimer(TObject*)
{
    if (status_ == hsDisconnected)
        validationTimer_->SetEnabled(false);
    else
        Validate();
}

void TMorvConnectComm::ReplyOnTimer(TObject*)
{
    // A module that took the command but never answers must not hold the
    // queue: its command connection is given up and the next command goes.
    replyTimer_->SetEnabled(false);
    // The close passes through DoOnTCPDisconnecting, which takes the unanswered command off the
    // queue.
    if (TTCPConnection::IsConnected())
        TCPDisconnect();
}

// ---------------------------------------------------------------- commands

bool TMorvConnectComm::SendTCPCommand(QString AHost, TIdIPVersion AIPVersion, const char* Bytes, std::uint32_t Count)
{
    if (!Bytes && Count != 0)
        return false;
    // The bytes are copied, so the caller's buffer need not outlive the call. With the carriage
    // return a six-byte word goes out as seven bytes.
    QByteArray command(Bytes, static_cast<qsizetype>(Count));
    command.append('\r');
    // A command that still waits or is in flight is not queued again, so regular checks do not
    // pile up behind a slow module. The caller gets the same answer as for a queued one.
    const bool queued = std::any_of(queue_.begin(), queue_.end(), [&](const TTCPCommandItem& item) {
        return item.IPVersion == AIPVersion && item.Host == AHost && item.Command == command;
    });
    // The serial number marks this very item, so that after sending it can be removed without
    // touching an equal command queued later. An inFlight_ of 0 stands for no command.
    if (!queued)
        queue_.push_back({ AHost, AIPVersion, command, ++commandSerial_ });
    // With the line busy the command just waits; StartNextCommand takes it up when the present
    // command connection has closed.
    if (GetStatus() == tsIdle)
        return DoTCPConnect(AHost, AIPVersion);
    return true;
}

bool TMorvConnectComm::DoTCPConnect(QString AHost, TIdIPVersion AIPVersion)
{
    if (TCPConnect(AHost, AIPVersion, TCPPort()))
        return true;
    // All commands for the host go, not just one. This also shortens the queue on each failure, so
    // the loop in StartNextCommand comes to an end.
    CommandQueueRemove(AHost, AIPVersion);
    DoDisconnectedByHost(AHost, AIPVersion, ccReasonError, ERROR_FUNCTION_FAILED, true);
    return false;
}

void TMorvConnectComm::StartNextCommand()
{
    while (!queue_.empty() && GetStatus() == tsIdle) {
        // A copy, because a failed DoTCPConnect erases the head from the queue.
        const TTCPCommandItem head = queue_.front();
        if (DoTCPConnect(head.Host, head.IPVersion))
            break;
    }
}

void TMorvConnectComm::CommandQueueRemove(QString AHost, TIdIPVersion AIPVersion)
{
    std::erase_if(queue_,
        [&](const TTCPCommandItem& item) { return item.Host == AHost && item.IPVersion == AIPVersion; });
}

void TMorvConnectComm::DoOnTCPConnect()
{
    TTCPConnection::DoOnTCPConnect();
    // Taken now, because the calls below may close this connection and start one to another host.
    const QString host = CurrentHost();
    const TIdIPVersion ipVersion = CurrentIPVersion();
    const QString address = CurrentAddress();
    // This method also runs when the attempt failed; only the connection state tells the two
    // apart.
    if (!TTCPConnection::IsConnected()) {
        CommandQueueRemove(host, ipVersion);
        DoDisconnectedByHost(host, ipVersion, ccReasonError, ERROR_OPEN_FAILED, true);
        // The other modules' commands still go.
        StartNextCommand();
        return;
    }
    // The connection was made for a module's command, and only that
    // module's commands go over it, even when the queue changed meanwhile.
    const auto item = std::find_if(queue_.begin(), queue_.end(),
        [&](const TTCPCommandItem& i) { return i.Host == host && i.IPVersion == ipVersion; });
    if (item != queue_.end()) {
        // Read before the write, whose events could change the queue and leave item dangling.
        const unsigned serial = item->Serial;
        if (TCPWrite(item->Command)) {
            inFlight_ = serial;
            // Remembers that a suspend was raised, so that DoResume answers it with one resume,
            // however the command ends.
            suspended_ = true;
            Restart(replyTimer_, connectTimeout_);
            DoOnModemSuspend();
            return;
        }
        CommandQueueRemove(host, ipVersion);
    }
    // Reached when the write failed or when the host's commands were removed while it was being
    // connected.
    TCPDisconnect();
    DoDisconnectedByIP(address, host, ipVersion, ccReasonError, ERROR_FUNCTION_FAILED, true);
}

void TMorvConnectComm::DoOnTCPDisconnecting()
{
    replyTimer_->SetEnabled(false);
    if (inFlight_ != 0) {
        // The command is spent once its connection closes, answered or not. It must be gone before
        // DoOnTCPDisconnected, where StartNextCommand would send it a second time.
        std::erase_if(queue_, [this](const TTCPCommandItem& item) { return item.Serial == inFlight_; });
        inFlight_ = 0;
    }
    DoResume();
    TTCPConnection::DoOnTCPDisconnecting();
}

void TMorvConnectComm::DoResume()
{
    if (suspended_) {
        // Cleared before the event, so a handler that leads back here does not raise it twice.
        suspended_ = false;
        DoOnModemResume();
    }
}

void TMorvConnectComm::DoOnTCPDisconnected()
{
    TTCPConnection::DoOnTCPDisconnected();
    StartNextCommand();
}

void TMorvConnectComm::DoOnTCPRead(const QString& AHost, TIdIPVersion AIPVersion, TIdPort APort, const QByteArray& Data)
{
    TTCPConnection::DoOnTCPRead(AHost, AIPVersion, APort, Data);
    QByteArray reply = Data;
    // One closing zero is not part of the reply: seven bytes made of a word and a zero become six
    // and count as a plain word.
    if (!reply.isEmpty() && reply.back() == '\0')
        reply.chop(1);
    if (reply.size() >= WordSize) {
        const bool current = IsModule(AHost, AIPVersion);
        TModemList::iterator position;
        // A reply from a listed module counts as a sign of life, connected or not, and keeps
        // ModemOnTimer from dropping it.
        if (GetModemStatus(AHost, AIPVersion, position))
            position->LastSeen = Now();
        if (current)
            ResetTimer();
        if (reply.size() == WordSize) {
            // Plain words matter only from the module of the current connection. A rejection ends
            // it but keeps the module listed, since the module did answer. The closing word ends
            // it with Code 0 and the reason that DoDisconnect stored, or ccReasonClose if the
            // module closes unasked.
            if (current) {
                // A confirmation that crosses a close keeps the close going:
                // the connection is not reported open while it is ending.
                if (IsWord(reply, CMD_chk) || IsWord(reply, REP_con)) {
                    if (status_ != hsDisconnecting)
                        DoConnected(AHost);
                } else if (IsWord(reply, REP_rej))
                    DoDisconnected(ccReasonError, ERROR_OPEN_FAILED, false);
                else if (IsWord(reply, CMD_dsc))
                    DoDisconnected(closeReason_, 0, true);
            }
        } else {
            // Longer replies carry fields and are read for listed modules, whether connected or
            // not.
            ReadFieldReply(reply, AHost, AIPVersion);
        }
    }
    // One command, one reply: the command connection closes after its read.
    TCPDisconnect();
}

// ---------------------------------------------------------------- datagrams

void TMorvConnectComm::OnUDPRead(TObject*, const QByteArray& Data, const TIdSocketHandle& Binding)
{
    if (Binding.Port != listener_->BoundPort())
        return;
    const bool current = status_ == hsConnected && IsModule(Binding.PeerIP, Binding.IPVersion);
    // The length counts too: a longer datagram that starts with the same two bytes is data.
    const bool announcement = Data.size() == 2 && Data.startsWith(QByteArrayView(REP_UDP, 2));
    if (current)
        ResetTimer();
    if (announcement)
        DoOnAnnounce(Binding);
    // An unknown sender is listed only if it announced itself; a known one is marked as seen by
    // any datagram.
    SetModem(Binding.PeerIP, Binding.IPVersion, true, announcement, 0);
    if (!current)
        return;
    // An announcement from the connected module brings a check at once, while data shows that the
    // connection works and puts the next check off.
    if (announcement) {
        Validate();
    } else {
        ResetValidation();
        // The pointer leads into Data, so a handler that wants to keep the bytes must copy them
        // before it returns.
        DoOnDataReceived(reinterpret_cast<const std::uint8_t*>(Data.constData()),
            static_cast<std::uint32_t>(Data.size()));
    }
}

void TMorvConnectComm::OnUDPException(TObject*, const TIdSocketHandle& Binding, const QString&)
{
    // A stranger's datagram too long for the listener is dropped: anyone on
    // the network could otherwise cut the running connection.
    if (!Binding.PeerIP.isEmpty() && !IsModule(Binding.PeerIP, Binding.IPVersion))
        return;
    // What is left are errors without a peer address, which belong to the listener itself, and
    // errors on the connected module's own datagrams.
    DoDisconnected(ccReasonError, ERROR_FUNCTION_FAILED, true);
}

bool TMorvConnectComm::UDPWrite(const QByteArray& Data)
{
    return sender_->SendBuffer(Data);
}

bool TMorvConnectComm::UDPWrite(const void* Data, std::uint32_t Count)
{
    if (!Data || Count == 0)
        return false;
    return UDPWrite(QByteArray(static_cast<const char*>(Data), static_cast<qsizetype>(Count)));
}

// ---------------------------------------------------------------- module lists

const TMorvConnectComm::TModemList* TMorvConnectComm::GetModemStatus(const QString& IP, TIdIPVersion AIPVersion) const
{
    for (const TModemList* list : { &found_, &devices_ })
        for (const TMorvConnectStatus& entry : *list)
            if (entry.IPVersion == AIPVersion && entry.Address == IP)
                return list;
    return nullptr;
}

TMorvConnectComm::TModemList* TMorvConnectComm::GetModemStatus(const QString& IP, TIdIPVersion AIPVersion,
    TModemList::iterator& Position)
{
    // An address is in one of the two lists at most: SetModem adds only unknown ones, and
    // ReadFieldReply moves an entry rather than copying it. Position is set only when a list is
    // returned.
    for (TModemList* list : { &found_, &devices_ })
        for (auto it = list->begin(); it != list->end(); ++it)
            if (it->IPVersion == AIPVersion && it->Address == IP) {
                Position = it;
                return list;
            }
    return nullptr;
}

bool TMorvConnectComm::SetModem(QString IP, TIdIPVersion AIPVersion, bool Seen, bool Flag, std::uint32_t Code)
{
    return SetModem(IP, IP, AIPVersion, Seen, Flag, Code);
}

bool TMorvConnectComm::SetModem(QString IP, QString AHost, TIdIPVersion AIPVersion, bool Seen, bool Flag,
    std::uint32_t Code)
{
    // Seen and Flag choose the action. A known module that is seen is refreshed; one not seen is
    // removed if Flag is set and kept otherwise. An unknown module is added only with both set.
    // False comes back only for a module that is neither known nor added.
    TModemList::iterator position;
    TModemList* list = GetModemStatus(IP, AIPVersion, position);
    if (list && Seen) {
        position->LastSeen = Now();
        // An entry made from a datagram has its address as host too. The first real host name
        // replaces that and then stays.
        if (position->Host == position->Address && AHost != position->Address)
            position->Host = AHost;
        // An entry still in found_ has no configuration yet, so each sign of life asks for it
        // again; SendTCPCommand drops the request if one is already waiting.
        if (list == &found_)
            DoOnNetworkFound(IP, AIPVersion);
        return true;
    }
    if (list && Flag) {
        // A copy, because the close below may erase the entry itself.
        const TMorvConnectStatus entry = *position;
        DoDisconnectedByIP(entry.Address, entry.Host, entry.IPVersion, Code != 0 ? ccReasonError : ccReasonClose, Code,
            true);
        // Handlers of the close may have changed the lists.
        list = GetModemStatus(IP, AIPVersion, position);
        if (!list)
            return true;
        const bool device = list == &devices_;
        list->erase(position);
        UpdateModemTimer();
        if (device) {
            CommandQueueRemove(moduleHost_, AIPVersion);
            DoOnModemDisconnected();
        }
        return true;
    }
    if (list)
        return true;
    if (Seen && Flag) {
        found_.emplace_back(IP, AHost, AIPVersion, Now());
        DoOnNetworkFound(IP, AIPVersion);
        return true;
    }
    return false;
}

void TMorvConnectComm::UpdateModemTimer()
{
    modemTimer_->SetEnabled(!found_.empty() || !devices_.empty());
}

void TMorvConnectComm::DoOnNetworkFound(const QString& IP, TIdIPVersion AIPVersion)
{
    RequestConfig(IP, AIPVersion);
    modemTimer_->SetEnabled(true);
}

void TMorvConnectComm::ModemOnTimer(TObject*)
{
    modemTimer_->SetEnabled(false);
    // The age is an unsigned difference, which stays right when the 32-bit count wraps: last seen
    // at FFFFFF00 and now 00000100 (hex) gives 200, or 512. An age equal to the interval still
    // passes; only a greater one expires.
    const std::uint32_t now = Now();
    const std::uint32_t interval = modemTimer_->Interval();
    // Addresses are collected first and handled afterwards, because the handlers of a close may
    // change the lists while they are being walked.
    std::vector<TNetworkAddress> expired;
    for (const TModemList* list : { &found_, &devices_ })
        for (const TMorvConnectStatus& entry : *list)
            if (static_cast<std::uint32_t>(now - entry.LastSeen) > interval)
                expired.push_back(entry);
    bool deviceDropped = false;
    for (const TNetworkAddress& entry : expired) {
        // Drop is false, since the entry is erased below, where it is also noted whether a device
        // was lost.
        DoDisconnectedByIP(entry.Address, entry.Host, entry.IPVersion, ccReasonError, ERROR_TIMEOUT, false);
        CommandQueueRemove(entry.Host, entry.IPVersion);
        TModemList::iterator position;
        if (TModemList* list = GetModemStatus(entry.Address, entry.IPVersion, position)) {
            deviceDropped = deviceDropped || list == &devices_;
            list->erase(position);
        }
    }
    // Raised once after the loop, however many devices went.
    if (deviceDropped)
        DoOnModemDisconnected();
    if (!devices_.empty())
        modemTimer_->SetEnabled(true);
}

bool TMorvConnectComm::RequestConfig(const QString& AHost, TIdIPVersion AIPVersion)
{
    return SendTCPCommand(AHost, AIPVersion, CMD_cfg, WordSize);
}

bool TMorvConnectComm::RequestNetworkList(const QString& AHost, TIdIPVersion AIPVersion)
{
    return SendTCPCommand(AHost, AIPVersion, CMD_apl, WordSize);
}

bool TMorvConnectComm::SetModemAccesPoint(const QString& AHost, TIdIPVersion AIPVersion, const QByteArray& First,
    const QByteArray& Second)
{
    // Builds the word and two fields with commas between: fields of two and three bytes give 6 + 1
    // + 2 + 1 + 3 = 13 bytes, and SendTCPCommand adds the carriage return.
    QByteArray command(CMD_apn, WordSize);
    command += ',' + First + ',' + Second;
    return SendTCPCommand(AHost, AIPVersion, command.constData(), static_cast<std::uint32_t>(command.size()));
}

void TMorvConnectComm::ReadFieldReply(const QByteArray& Reply, const QString& AHost, TIdIPVersion AIPVersion)
{
    TModemList::iterator position;
    TModemList* list = GetModemStatus(AHost, AIPVersion, position);
    if (!list)
        return;
    if (BeginsWith(Reply, CMD_cfg)) {
        // Reads straight into the entry's Config. With fewer than two fields no event is raised,
        // and a module in found_ stays there, to be asked again when it is next seen.
        const WlanReplies::TConfigRead read = WlanReplies::ReadConfig(Reply, position->Config);
        if (read.Fields < 2)
            return;
        if (list == &devices_) {
            if (read.TextChanged)
                DoOnModemListUpdate();
            DoOnModemStatusUpdate();
        } else {
            // Moves the list node itself, so the entry keeps its contents and counts as a device
            // from here on.
            devices_.splice(devices_.end(), found_, position);
            DoOnModemConnected();
        }
    } else if (BeginsWith(Reply, CMD_apl)) {
        // The networks are stored for either list, but only a device raises the event.
        position->Networks = WlanReplies::ReadNetworkList(Reply);
        if (list == &devices_)
            DoOnModemStatusUpdate();
    }
}

// ---------------------------------------------------------------- events

void TMorvConnectComm::DoOnAnnounce(const TIdSocketHandle& Binding)
{
    // The event is optional, like the others below. It runs inside the calling step, which goes on
    // only after the handler returns.
    if (OnModemAnnounce)
        OnModemAnnounce(this, Binding);
}

void TMorvConnectComm::DoOnDataReceived(const std::uint8_t* Data, std::uint32_t Count)
{
    if (OnDataReceived)
        OnDataReceived(this, Data, Count);
}

void TMorvConnectComm::DoOnConnecting(const QString& PortName, std::uint32_t Result)
{
    if (OnConnecting)
        OnConnecting(this, PortName, Result);
}

void TMorvConnectComm::DoOnConnect(const QString& PortName, std::uint32_t Result)
{
    if (OnConnect)
        OnConnect(this, PortName, Result);
}

void TMorvConnectComm::DoOnConnected(const QString& PortName, std::uint32_t Result)
{
    if (OnConnected)
        OnConnected(this, PortName, Result);
}

void TMorvConnectComm::DoOnDisconnecting(const QString& PortName, std::uint32_t Result, TCommCloseReason Reason)
{
    if (OnDisconnecting)
        OnDisconnecting(this, PortName, Result, Reason);
}

void TMorvConnectComm::DoOnDisconnected(const QString& PortName, std::uint32_t Result, TCommCloseReason Reason)
{
    if (OnDisconnected)
        OnDisconnected(this, PortName, Result, Reason);
}

void TMorvConnectComm::DoOnStatusChange(TIdStatus AStatus, const QString& AHost, TIdIPVersion AIPVersion)
{
    if (OnStatusChange)
        OnStatusChange(this, AStatus, AHost, AIPVersion);
}

void TMorvConnectComm::DoOnModemStatusUpdate()
{
    if (OnModemStatusUpdate)
        OnModemStatusUpdate(this);
}

void TMorvConnectComm::DoOnModemListUpdate()
{
    if (OnModemListUpdate)
        OnModemListUpdate(this);
}

void TMorvConnectComm::DoOnModemDisconnected()
{
    // The general list event goes first, so a display of the devices can be up to date when the
    // more specific handler runs. DoOnModemConnected keeps the same order.
    DoOnModemListUpdate();
    if (OnModemDisconnected)
        OnModemDisconnected(this);
}

void TMorvConnectComm::DoOnModemConnected()
{
    DoOnModemListUpdate();
    if (OnModemConnected)
        OnModemConnected(this);
}

void TMorvConnectComm::DoOnModemSuspend()
{
    if (OnModemSuspend)
        OnModemSuspend(this);
}

void TMorvConnectComm::DoOnModemResume()
{
    if (OnModemResume)
        OnModemResume(this);
}
