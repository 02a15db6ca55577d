#pragma once
#include "link/CommTypes.h"
#include "link/TMorvConnectStatus.h"
#include "link/TTCPConnection.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>

class TIdUDPClient;
class TIdUDPServer;
class TTimer;

using TIPPortStatusEvent
    = TClosure<void(TObject* Sender, TIdStatus Status, const QString& Host, TIdIPVersion IPVersion)>;
using TDataTransferEvent = TClosure<void(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t BufferSize)>;
using THostAnnounceEvent = TClosure<void(TObject* Sender, const TIdSocketHandle& Host)>;

// Where the service hears modules and where it reaches them. The program
// uses the modules' own ports; tests put both ends on free loopback ports.
struct TMorvConnectEndpoints {
    TIdPort TCPPort = 90;       // the module's command port
    TIdPort UDPPort = 13873;    // the module's datagram port
    TIdPort ListenPort = 13873; // where datagrams of modules arrive; 0 takes a free port
    QHostAddress ListenAddress = QHostAddress(QHostAddress::AnyIPv4);
};

// The service that talks to WLAN link modules. It holds a connection with
// one module at a time (opened with "APOKKK", kept alive with "APOKKK",
// closed with "TCDISC"), carries the module's six-letter text commands one
// by one, each over a TCP connection of its own, passes the controller bytes
// that the current module sends in datagrams to its owner and sends the
// owner's bytes back, and keeps two lists of the modules heard on the
// network: those found, and those whose configuration has arrived.
//
// Everything runs on the main thread's event loop; no lock is taken. Host
// texts are taken by value where the call may change the field a caller
// passes (the current, pending or connected host).
class TMorvConnectComm : public TTCPConnection {
public:
    struct TTCPCommandItem {
        QString Host;
        TIdIPVersion IPVersion = Id_IPv4;
        QByteArray Command; // word, arguments and the carriage return
        unsigned Serial = 0;
    };
    using TModemList = std::list<TMorvConnectStatus>;

    static constexpr std::int32_t DefaultTimeOut = 7000;
    static constexpr std::int32_t ValidationInterval = 3000;
    static constexpr TIdPort DefaultTCPPort = 90;
    static constexpr TIdPort DefaultUDPPort = 13873;
    // The address a module has until it joins another network.
    static constexpr const char* DefaultIP = "192.168.4.1";
    static constexpr TIdIPVersion DefaultIPVersion = Id_IPv4;
    static constexpr int UDPBufferSize = 128;

    static constexpr char REP_UDP[2] = { 'I', 'P' };
    static constexpr char REP_con[6] = { 'A', 'L', 'C', 'O', 'N', 'N' };
    static constexpr char REP_rej[6] = { 'C', 'O', 'N', 'R', 'E', 'J' };
    static constexpr char CMD_chk[6] = { 'A', 'P', 'O', 'K', 'K', 'K' };
    static constexpr char CMD_dsc[6] = { 'T', 'C', 'D', 'I', 'S', 'C' };
    static constexpr char CMD_cfg[6] = { 'T', 'C', 'C', 'O', 'N', 'F' };
    static constexpr char CMD_apl[6] = { 'A', 'P', 'L', 'I', 'S', 'T' };
    static constexpr char CMD_apn[6] = { 'N', 'E', 'W', 'A', 'P', 'N' };

    explicit TMorvConnectComm(TComponent* AOwner, const TMorvConnectEndpoints& Endpoints = {});
    ~TMorvConnectComm() override;

    // ---- properties
    const QString& Host() const { return host_; }
    void SetHost(const QString& Value) { host_ = Value; }
    TIdIPVersion IPVersion() const { return ipVersion_; }
    void SetIPVersion(TIdIPVersion Value) { ipVersion_ = Value; }
    TIdPort UDPPort() const { return udpPort_; }
    // The port datagrams are heard on and sent to.
    virtual void SetUDPPort(TIdPort Port);
    TIdPort TCPPort() const { return Port(); }
    void SetTCPPort(TIdPort Value) { SetPort(Value); }
    std::int32_t ConnectTimeout() const { return connectTimeout_; }
    void SetConnectTimeout(std::int32_t Milliseconds);
    // Silence after which a listed module is dropped.
    std::int32_t ModemTimeout() const { return modemInterval_; }
    void SetModemTimeout(std::int32_t Milliseconds);
    // Silence after which the running connection is kept alive.
    std::int32_t KeepAliveInterval() const { return validationInterval_; }
    void SetKeepAliveInterval(std::int32_t Milliseconds);
    void SetThreadedEvent(bool Value) override;

    // ---- state
    TIdStatus Status() const { return status_; }
    const QString& CurrentModuleHost() const { return moduleHost_; }
    const QString& ConnectedAddress() const { return connectedAddress_; }
    const QString& PendingHost() const { return pendingHost_; }
    // The local port datagrams of modules arrive on; 0 without a listener.
    TIdPort ListenerPort() const;
    const std::deque<TTCPCommandItem>& CommandQueue() const { return queue_; }
    const TModemList& FoundList() const { return found_; }
    const TModemList& DeviceList() const { return devices_; }

    // ---- operations
    bool Connect(QString AHost, TIdIPVersion AIPVersion);
    bool Connect();
    void Disconnect();
    bool Validate();
    bool IsConnected() const { return status_ == hsConnected; }
    bool SendTCPCommand(QString AHost, TIdIPVersion AIPVersion, const char* Bytes, std::uint32_t Count);
    bool RequestConfig(const QString& AHost, TIdIPVersion AIPVersion);
    bool RequestNetworkList(const QString& AHost, TIdIPVersion AIPVersion);
    bool SetModemAccesPoint(const QString& AHost, TIdIPVersion AIPVersion, const QByteArray& First,
        const QByteArray& Second);
    bool UDPWrite(const QByteArray& Data);
    bool UDPWrite(const void* Data, std::uint32_t Count);

    // The list the module stands in (found or device list) and its place
    // there, found by address text and IP version; null when not listed.
    const TModemList* GetModemStatus(const QString& IP, TIdIPVersion AIPVersion) const;
    TModemList* GetModemStatus(const QString& IP, TIdIPVersion AIPVersion, TModemList::iterator& Position);
    bool SetModem(QString IP, QString AHost, TIdIPVersion AIPVersion, bool Seen, bool Flag, std::uint32_t Code);
    bool SetModem(QString IP, TIdIPVersion AIPVersion, bool Seen, bool Flag, std::uint32_t Code);

    // ---- events
    TIPPortStatusEvent OnStatusChange;
    TCommOpenEvent OnConnecting, OnConnect, OnConnected;
    TCommCloseEvent OnDisconnecting, OnDisconnected;
    TDataTransferEvent OnDataReceived;
    THostAnnounceEvent OnModemAnnounce;
    TNotifyEvent OnModemListUpdate, OnModemStatusUpdate, OnModemDisconnected, OnModemConnected;
    TNotifyEvent OnModemSuspend, OnModemResume;

protected:
    void DoOnTCPConnect() override;
    void DoOnTCPDisconnecting() override;
    void DoOnTCPDisconnected() override;
    void DoOnTCPRead(const QString& AHost, TIdIPVersion AIPVersion, TIdPort APort, const QByteArray& Data) override;

    virtual void DoOnAnnounce(const TIdSocketHandle& Binding);
    virtual void DoOnDataReceived(const std::uint8_t* Data, std::uint32_t Count);
    virtual void DoOnConnecting(const QString& PortName, std::uint32_t Result);
    virtual void DoOnConnect(const QString& PortName, std::uint32_t Result);
    virtual void DoOnConnected(const QString& PortName, std::uint32_t Result);
    virtual void DoOnDisconnecting(const QString& PortName, std::uint32_t Result, TCommCloseReason Reason);
    virtual void DoOnDisconnected(const QString& PortName, std::uint32_t Result, TCommCloseReason Reason);
    virtual void DoOnStatusChange(TIdStatus AStatus, const QString& AHost, TIdIPVersion AIPVersion);
    virtual void DoOnModemStatusUpdate();
    virtual void DoOnModemListUpdate();
    virtual void DoOnModemDisconnected();
    virtual void DoOnModemConnected();
    virtual void DoOnModemSuspend();
    virtual void DoOnModemResume();

    bool DoConnect(QString AHost, TIdIPVersion AIPVersion);
    void DoConnected(const QString& Address);
    void DoDisconnect(TCommCloseReason Reason);
    void DoDisconnected(TCommCloseReason Reason, std::uint32_t Code, bool Drop);
    void DoDisconnectedByHost(QString AHost, TIdIPVersion AIPVersion, TCommCloseReason Reason, std::uint32_t Code,
        bool Drop);
    void DoDisconnectedByIP(QString IP, QString AHost, TIdIPVersion AIPVersion, TCommCloseReason Reason,
        std::uint32_t Code, bool Drop);
    bool DoTCPConnect(QString AHost, TIdIPVersion AIPVersion);
    void CommandQueueRemove(QString AHost, TIdIPVersion AIPVersion);
    void DoResume();
    void SetStatus(TIdStatus AStatus, const QString& AHost, TIdIPVersion AIPVersion);
    void ResetTimer();
    void StopTimer();
    void ResetValidation();
    void StopValidation();
    void OnUDPRead(TObject* Sender, const QByteArray& Data, const TIdSocketHandle& Binding);
    void OnUDPException(TObject* Sender, const TIdSocketHandle& Binding, const QString& Message);
    void ConnectionOnTimer(TObject* Sender);
    void ValidateOnTimer(TObject* Sender);
    void ReplyOnTimer(TObject* Sender);
    void ModemOnTimer(TObject* Sender);
    void DoOnNetworkFound(const QString& IP, TIdIPVersion AIPVersion);

private:
    void StartNextCommand();
    // Whether AHost is the module of the connection (none without one).
    bool IsModule(const QString& AHost, TIdIPVersion AIPVersion) const;
    void ReadFieldReply(const QByteArray& Reply, const QString& AHost, TIdIPVersion AIPVersion);
    void UpdateModemTimer();
    static std::uint32_t Now();

    QString host_;
    TIdIPVersion ipVersion_ = DefaultIPVersion;
    QString moduleHost_;
    TIdIPVersion moduleIPVersion_ = DefaultIPVersion;
    QString pendingHost_;
    TIdIPVersion pendingIPVersion_ = DefaultIPVersion;
    QString connectedAddress_;
    TIdPort udpPort_ = DefaultUDPPort;
    TIdStatus status_ = hsDisconnected;
    std::unique_ptr<TIdUDPServer> listener_;
    std::unique_ptr<TIdUDPClient> sender_;
    TTimer* connectionTimer_ = nullptr;
    TTimer* validationTimer_ = nullptr;
    TTimer* modemTimer_ = nullptr;
    TTimer* replyTimer_ = nullptr;
    std::deque<TTCPCommandItem> queue_;
    unsigned commandSerial_ = 0;
    unsigned inFlight_ = 0; // the command written on the open command connection
    TCommCloseReason closeReason_ = ccReasonClose;
    bool suspended_ = false;
    std::int32_t connectTimeout_ = DefaultTimeOut;
    std::int32_t modemInterval_ = DefaultTimeOut;
    std::int32_t validationInterval_ = ValidationInterval;
    TModemList found_;
    TModemList devices_;
};
