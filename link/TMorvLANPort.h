#pragma once
#include "link/TCommPort.h"
#include "link/TMorvConnectComm.h"

// The port through which the packet link reaches a controller behind a WLAN
// link module. Opening the port opens the service's connection with the
// module whose address is the port name; writes go out as datagrams; every
// datagram of the module arrives as a receive event and a read of its bytes.
// There is no worker and no device: the outcome of an open, and the loss of
// the module, arrive through the open and close events. The line settings
// are kept but mean nothing to the module. The port is named after the
// module's default address until it is given another.
class TMorvLANPort : public TCommPort {
public:
    static constexpr std::uint32_t DefaultBaudRate = 19200;
    static constexpr TSerialParity DefaultParity = sParityOdd;
    static constexpr std::uint8_t DefaultDataBits = 8;
    static constexpr TSerialStopBits DefaultStopBits = sStopBits1;

    explicit TMorvLANPort(TComponent* AOwner, const TMorvConnectEndpoints& Endpoints = {});
    ~TMorvLANPort() override;

    TMorvConnectComm* Service() const { return service_; }

    void SetPortName(const QString& Name) override;
    void SetThreadedEvent(bool Value) override;
    // The module carries packets, not the line: no echo is promised.
    bool EchoesWrites() const override { return false; }

    using TCommPort::Open;
    bool Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
        TSerialStopBits StopBits) override;
    bool Close() override;
    bool IsValid() const override;
    bool Validate() override;
    std::uint32_t Write(const void* Buffer, std::uint32_t Size, TCommErrorMask* Errors = nullptr) override;
    bool UpdateState() override;
    bool UpdateTimeOuts() override;
    bool SetBreak(bool On) override;
    bool ClearError(TCommErrorMask* Errors, TCommStatus* Status) override;
    bool GetModemStatus(TCommModemStatus* ModemStatus) override;
    bool Purge(TCommPurgeMask Mask) override;
    // The serial line's settings, queue and status: called on this port they
    // store, ask and report nothing (the module has none).
    void SetBaudRate(std::uint32_t) {}
    void SetDataBits(std::uint8_t) {}
    void SetParity(TSerialParity) {}
    void SetStopBits(TSerialStopBits) {}
    void SetDTRControl(TCommDTRControl) {}
    void SetRTSControl(TCommRTSControl) {}
    bool SetFlowControl(TCommFlowControl) { return false; }
    bool GetStatus(TCommStatus&) { return false; }
    std::uint32_t GetQueLength(bool) const { return 0; }

    bool RequestConfig(const QString& Host, TIdIPVersion IPVersion);
    bool RequestNetworkList(const QString& Host, TIdIPVersion IPVersion);
    bool SetModemAccesPoint(const QString& Host, TIdIPVersion IPVersion, const QByteArray& First,
        const QByteArray& Second);
    // The modules whose configuration has arrived; null without a service.
    const TMorvConnectComm::TModemList* GetDeviceList() const;

    TIPPortStatusEvent OnStatusChange;
    THostAnnounceEvent OnModemAnnounce;
    TNotifyEvent OnModemListUpdate, OnModemStatusUpdate, OnModemDisconnected, OnModemConnected;
    TNotifyEvent OnModemSuspend, OnModemResume;

protected:
    // Reads nothing, also for Read: the module's bytes arrive as read events.
    std::uint32_t ReadInternal(void* Buffer, std::uint32_t Size, bool Accumulate, TCommErrorMask* Errors,
        bool Synchronous) override;

private:
    bool OpenModule(const QString& Name);

    void ServiceConnecting(TObject* Sender, const QString& Name, std::uint32_t Result);
    void ServiceConnect(TObject* Sender, const QString& Name, std::uint32_t Result);
    void ServiceConnected(TObject* Sender, const QString& Name, std::uint32_t Result);
    void ServiceDisconnecting(TObject* Sender, const QString& Name, std::uint32_t Result, TCommCloseReason Reason);
    void ServiceDisconnected(TObject* Sender, const QString& Name, std::uint32_t Result, TCommCloseReason Reason);
    void ServiceDataReceived(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t Size);
    void ServiceStatusChange(TObject* Sender, TIdStatus Status, const QString& Host, TIdIPVersion IPVersion);
    void ServiceAnnounce(TObject* Sender, const TIdSocketHandle& Binding);
    void ServiceListUpdate(TObject* Sender);
    void ServiceStatusUpdate(TObject* Sender);
    void ServiceModemDisconnected(TObject* Sender);
    void ServiceModemConnected(TObject* Sender);
    void ServiceSuspend(TObject* Sender);
    void ServiceResume(TObject* Sender);

    TMorvConnectComm* service_ = nullptr;
    // An opening failed since the last open began.
    bool FOpenFailed = false;
};
