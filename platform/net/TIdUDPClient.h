#pragma once
// A UDP sender: each SendBuffer is one datagram to Host at Port, from a
// free local port.
#include "platform/net/IdTypes.h"
#include "platform/vcl/TObject.h"

#include <QByteArray>
#include <memory>

class QUdpSocket;

class TIdUDPClient : public TObject {
public:
    TIdUDPClient();
    ~TIdUDPClient() override;

    const QString& Host() const { return host_; }
    void SetHost(const QString& Host) { host_ = Host; }
    TIdPort Port() const { return port_; }
    void SetPort(TIdPort Port) { port_ = Port; }
    TIdIPVersion IPVersion() const { return ipVersion_; }
    void SetIPVersion(TIdIPVersion Version) { ipVersion_ = Version; }

    // False when Host is no address of the IP version, or the datagram could
    // not be sent whole.
    bool SendBuffer(const QByteArray& Data);

private:
    std::unique_ptr<QUdpSocket> socket_;
    QString host_;
    TIdPort port_ = 0;
    TIdIPVersion ipVersion_ = Id_IPv4;
};
