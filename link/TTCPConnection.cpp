/*
 * Runs one TCP client connection at a time on Qt's event loop and reports its course through
 * handler members. TCPConnect ends the old connection and starts an attempt; socket signals and a
 * timer then move state_ on, and each step checks state_ so that late or doubled signals do
 * nothing. Signals and timeouts enter through Notified, which counts running steps so that
 * RetireSocket knows when a socket may not be deleted at once.
 */
#include "link/TTCPConnection.h"

#include "platform/net/IdStack.h"

#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>

void TTCPConnection::SocketDeleter::operator()(QTcpSocket* Socket) const
{
    // Defined where QTcpSocket is a complete type, as delete needs.
    delete Socket;
}

TTCPConnection::TTCPConnection(TComponent* AOwner) : TComponent(AOwner)
{
}

TTCPConnection::TTCPConnection(TComponent* AOwner, const QString& AHost, TIdIPVersion AIPVersion, TIdPort APort)
    : TComponent(AOwner)
    , host_(AHost)
    , ipVersion_(AIPVersion)
    , port_(APort)
{
}

TTCPConnection::~TTCPConnection()
{
    // Done first, while the handlers are still set, so the owner hears of the end of an open
    // connection.
    TCPDisconnect();
    connectTimer_.reset();
    RetireSocket();
    OnTCPDisconnecting = OnTCPDisconnected = OnTCPConnect = nullptr;
    OnTCPRead = nullptr;
    OnTCPWrite = nullptr;
    OnTCPStatus = nullptr;
}

template <class Step>
void TTCPConnection::Notified(Step&& step)
{
    // This weak pointer is local, so it can still be asked after a step that destroyed the
    // connection; the counter is touched only if the object lives.
    const std::weak_ptr<char> life = life_;
    ++dispatching_;
    try {
        step();
    } catch (...) {
        // A handler's failure ends its step, not the event loop.
    }
    if (!life.expired())
        --dispatching_;
}

bool TTCPConnection::Create()
{
    // The timer is made once and then kept; its existence also tells TCPDisconnect that there may
    // be something to end.
    if (!connectTimer_) {
        connectTimer_ = std::make_unique<QTimer>();
        connectTimer_->setSingleShot(true);
        QObject::connect(connectTimer_.get(), &QTimer::timeout, [this] {
            Notified([this] {
                if (state_ == tsConnecting)
                    ConnectFailed();
            });
        });
    }
    return true;
}

void TTCPConnection::NewSocket()
{
    // Every connection gets a socket of its own: the next connection may be
    // started from inside the old socket's last notification, and a socket
    // cannot be reused from there.
    RetireSocket();
    socket_.reset(new QTcpSocket);
    QTcpSocket* socket = socket_.get();
    QObject::connect(socket, &QTcpSocket::connected, [this] { Notified([this] { Connected(); }); });
    QObject::connect(socket, &QTcpSocket::readyRead, [this] { Notified([this] { ReadArrived(); }); });
    // A close by the peer can raise both this signal and disconnected. The first one handled takes
    // state_ out of tsConnected, so the other finds nothing to do.
    QObject::connect(socket, &QTcpSocket::errorOccurred, [this] {
        Notified([this] {
            if (state_ == tsConnecting)
                ConnectFailed();
            else if (state_ == tsConnected)
                Closed();
        });
    });
    QObject::connect(socket, &QTcpSocket::disconnected, [this] {
        Notified([this] {
            if (state_ == tsConnected)
                Closed();
        });
    });
    QObject::connect(socket, &QTcpSocket::stateChanged, [this](QAbstractSocket::SocketState state) {
        Notified([this, state] {
            if (state == QAbstractSocket::HostLookupState)
                Status(hsResolving, QStringLiteral("Resolving hostname %1.").arg(currentHost_));
            else if (state == QAbstractSocket::ConnectingState)
                Status(hsConnecting, QStringLiteral("Connecting to %1.").arg(currentHost_));
        });
    });
}

void TTCPConnection::RetireSocket()
{
    if (!socket_)
        return;
    // Signals are detached before the abort, which would otherwise report an end that nobody
    // should hear of.
    socket_->disconnect();
    socket_->abort();
    // Freed from inside one of the socket's own notifications: let it finish.
    if (dispatching_ > 0)
        socket_.release()->deleteLater();
    else
        socket_.reset();
}

bool TTCPConnection::TCPConnect()
{
    return TCPConnect(host_, ipVersion_, port_);
}

bool TTCPConnection::TCPConnect(const QString& AHost, TIdIPVersion AIPVersion, TIdPort APort)
{
    host_ = AHost;
    ipVersion_ = AIPVersion;
    if (!Create())
        return false;
    Disconnect();
    // A handler of the old connection's end may have started another one.
    if (state_ != tsIdle)
        return false;
    // Numbers the attempts, so that ConnectStep can tell whether a handler has begun a newer one.
    ++connectSerial_;
    state_ = tsConnecting;
    // Set before the attempt starts: a failure may be reported at once.
    currentHost_ = AHost;
    currentIPVersion_ = AIPVersion;
    currentPort_ = APort;
    NewSocket();
    // A limit of 0 or less starts no timer, and the attempt then ends only when the socket
    // reports.
    if (tcpConnectTimeout_ > 0)
        connectTimer_->start(tcpConnectTimeout_);
    socket_->connectToHost(AHost, APort, QIODevice::ReadWrite, IdStack::Protocol(AIPVersion));
    // True means only that the attempt was started; its outcome comes through OnTCPConnect.
    return true;
}

void TTCPConnection::TCPDisconnect()
{
    if (connectTimer_)
        Disconnect();
}

void TTCPConnection::Disconnect()
{
    // This relies on the numeric order of the states: those below tsDisconnecting announce the end
    // first.
    if (state_ < tsDisconnecting)
        MarkDisconnecting();
    connectTimer_->stop();
    // Noted before the abort, which leaves the socket unconnected; the closing status below needs
    // the earlier answer.
    const bool open = socket_ && socket_->state() != QAbstractSocket::UnconnectedState;
    if (open) {
        Status(hsDisconnecting, QStringLiteral("Disconnecting."));
        // Blocked so that the abort's own signals do not enter Closed or report states in the
        // middle of this step.
        const QSignalBlocker quiet(socket_.get());
        socket_->abort();
    }
    const std::uint8_t was = state_;
    state_ = tsIdle;
    // The connection hears of its end before the disconnected status.
    if (was != tsIdle)
        DoOnTCPDisconnected();
    if (open)
        Status(hsDisconnected, QStringLiteral("Not connected."));
}

void TTCPConnection::MarkDisconnecting()
{
    if (state_ != tsDisconnecting) {
        state_ = tsDisconnecting;
        DoOnTCPDisconnecting();
    }
}

void TTCPConnection::Connected()
{
    // A connection given up in the meantime must not be revived by a late signal.
    if (state_ != tsConnecting)
        return;
    connectTimer_->stop();
    state_ = tsConnected;
    Status(hsConnected, QStringLiteral("Connected."));
    ConnectStep();
}

void TTCPConnection::ConnectFailed()
{
    connectTimer_->stop();
    {
        const QSignalBlocker quiet(socket_.get());
        socket_->abort();
    }
    state_ = tsIdle;
    // A failure is reported by OnTCPConnect as well, with state_ already idle; handlers tell the
    // two outcomes apart by IsConnected().
    ConnectStep();
}

void TTCPConnection::ConnectStep()
{
    // From here on reads carry the peer's address as text, not the host name that was asked for.
    if (IsConnected())
        currentAddress_ = IdStack::Text(socket_->peerAddress());
    // If attempt 4 fails and its handler starts attempt 5, the serials differ and the new
    // attempt's current values are kept.
    const unsigned serial = connectSerial_;
    DoOnTCPConnect();
    // Unless a handler has already started the next connection.
    if (!IsConnected() && serial == connectSerial_)
        ResetCurrentValues();
}

void TTCPConnection::ReadArrived()
{
    if (state_ != tsConnected)
        return;
    // Takes whatever has arrived as one block. TCP keeps no message bounds, so a handler may get
    // part of a message or several at once.
    const QByteArray data = socket_->readAll();
    if (!data.isEmpty())
        DoOnTCPRead(currentAddress_, currentIPVersion_, socket_->peerPort(), data);
}

void TTCPConnection::Closed()
{
    // Bytes that came with the close are still the peer's answer.
    ReadArrived();
    // Checked again because the read handler may have ended the connection itself.
    if (state_ == tsConnected)
        Disconnect();
}

void TTCPConnection::Status(TIdStatus AStatus, const QString& Text)
{
    DoOnTCPStatus(AStatus, Text);
}

bool TTCPConnection::TCPWrite(const QByteArray& Data)
{
    if (!socket_ || state_ != tsConnected || socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    // Success means that the socket has taken all the bytes into its buffer, not that the peer has
    // them; OnTCPWrite is called at that point too.
    if (socket_->write(Data) != Data.size())
        return false;
    DoOnTCPWrite(Data);
    return true;
}

bool TTCPConnection::TCPWrite(const void* Data, std::uint32_t Count)
{
    // An empty block is refused here, while the QByteArray form lets one through and reports it.
    if (!Data || Count == 0)
        return false;
    return TCPWrite(QByteArray(static_cast<const char*>(Data), static_cast<qsizetype>(Count)));
}

// The IP version keeps its last value; only address, host and port are cleared.
void TTCPConnection::ResetCurrentValues()
{
    currentAddress_.clear();
    currentHost_.clear();
    currentPort_ = 0;
}

bool TTCPConnection::IsIPValid(const QString& Text)
{
    return IdStack::IsIP(Text);
}

void TTCPConnection::DoOnTCPConnect()
{
    if (OnTCPConnect)
        OnTCPConnect(this);
}

void TTCPConnection::DoOnTCPDisconnecting()
{
    if (OnTCPDisconnecting)
        OnTCPDisconnecting(this);
}

void TTCPConnection::DoOnTCPDisconnected()
{
    if (OnTCPDisconnected)
        OnTCPDisconnected(this);
    ResetCurrentValues();
}

void TTCPConnection::DoOnTCPRead(const QString& AHost, TIdIPVersion AIPVersion, TIdPort APort, const QByteArray& Data)
{
    if (OnTCPRead)
        OnTCPRead(this, AHost, AIPVersion, APort, Data);
}

void TTCPConnection::DoOnTCPWrite(const QByteArray& Data)
{
    if (OnTCPWrite)
        OnTCPWrite(this, Data);
}

void TTCPConnection::DoOnTCPStatus(TIdStatus AStatus, const QString& Text)
{
    if (!OnTCPStatus)
        return;
    // Caught here rather than in Notified, because Status is called in the middle of steps: a
    // throw at "Disconnecting." would otherwise leave Disconnect before its abort and its return
    // to idle.
    try {
        OnTCPStatus(this, AStatus, Text);
    } catch (...) {
        // Status reports are for information; a failing handler changes nothing.
    }
}
