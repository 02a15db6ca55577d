/*
 * Receives UDP datagrams through a QUdpSocket and passes them to two callbacks, one for data and
 * one for faults. SetActive binds a socket and connects its readyRead signal to ReadPending, which
 * drains the queue; a non-null socket_ is what counts as active. A callback may stop or rebind the
 * listener while ReadPending is still in its loop, so dispatching_ puts off the socket's deletion
 * and life_ shows whether the object still exists.
 */
#include "platform/net/TIdUDPServer.h"

#include "platform/net/IdStack.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

void TIdUDPServer::SocketDeleter::operator()(QUdpSocket* Socket) const
{
    delete Socket;
}

TIdUDPServer::TIdUDPServer() = default;

TIdUDPServer::~TIdUDPServer()
{
    OnUDPRead = nullptr;
    OnUDPException = nullptr;
    ReleaseSocket();
}

void TIdUDPServer::SetDefaultPort(TIdPort Port)
{
    defaultPort_ = Port;
    if (Active()) {
        // The old socket goes first, because SetActive returns early while one is held.
        ReleaseSocket();
        SetActive(true);
    }
}

bool TIdUDPServer::SetActive(bool Value)
{
    if (!Value) {
        ReleaseSocket();
        return true;
    }
    if (Active())
        return true;
    // Owned locally until bind succeeds: on failure the socket is deleted and socket_ stays null.
    auto socket = std::unique_ptr<QUdpSocket, SocketDeleter>(new QUdpSocket);
    if (!socket->bind(bindAddress_, defaultPort_))
        return false;
    QObject::connect(socket.get(), &QUdpSocket::readyRead, [this] { ReadPending(); });
    socket_ = std::move(socket);
    return true;
}

TIdPort TIdUDPServer::BoundPort() const
{
    return socket_ ? socket_->localPort() : 0;
}

void TIdUDPServer::ReleaseSocket()
{
    if (!socket_)
        return;
    // Signals are cut off first, so that closing cannot start ReadPending again.
    socket_->disconnect();
    socket_->close();
    // A handler may end the listener while its socket is still reporting.
    if (dispatching_ > 0)
        socket_.release()->deleteLater();
    socket_.reset();
}

void TIdUDPServer::ReadPending()
{
    // Watches life_ without keeping it alive; once it has expired no member may be touched, not
    // even dispatching_.
    const std::weak_ptr<char> life = life_;
    ++dispatching_;
    QUdpSocket* const socket = socket_.get();
    // Stops when a callback has released or replaced the socket. The old one is deleted later, so
    // a new one cannot have its address.
    while (socket_.get() == socket && socket->hasPendingDatagrams()) {
        const qint64 size = socket->pendingDatagramSize();
        // With the default of 8192, a datagram of 8192 bytes is delivered and one of 8193 is
        // reported.
        if (size > bufferSize_) {
            // Taken whole only to name its sender, then dropped.
            const QNetworkDatagram datagram = socket->receiveDatagram(size);
            RaiseException(BindingOf(datagram),
                QStringLiteral("A datagram of %1 bytes exceeds the receive buffer of %2 bytes")
                    .arg(size)
                    .arg(bufferSize_));
        } else {
            const QNetworkDatagram datagram = socket->receiveDatagram(bufferSize_);
            if (!datagram.isValid()) {
                RaiseException(TIdSocketHandle{}, socket->errorString());
            } else if (OnUDPRead) {
                const TIdSocketHandle binding = BindingOf(datagram);
                try {
                    OnUDPRead(this, datagram.data(), binding);
                } catch (...) {
                    // A handler's failure must not stop the listener.
                }
            }
        }
        if (life.expired())
            return;
    }
    --dispatching_;
}

TIdSocketHandle TIdUDPServer::BindingOf(const QNetworkDatagram& Datagram) const
{
    TIdSocketHandle binding;
    if (!Datagram.isValid())
        return binding;
    binding.PeerIP = IdStack::Text(Datagram.senderAddress());
    binding.PeerPort = static_cast<TIdPort>(Datagram.senderPort());
    binding.Port = BoundPort();
    binding.IPVersion = IdStack::VersionOf(Datagram.senderAddress());
    return binding;
}

void TIdUDPServer::RaiseException(const TIdSocketHandle& Binding, const QString& Message)
{
    if (!OnUDPException)
        return;
    try {
        OnUDPException(this, Binding, Message);
    } catch (...) {
    }
}
