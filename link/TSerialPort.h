#pragma once
#include "link/TCommPort.h"

// The port for any serial device the system names by a path: built-in
// ports, USB-serial adapters, Bluetooth serial ports (bound rfcomm ttys and
// paired devices reached through a socket), pseudo-terminals.
// It adds to TCommPort the termios back-end (the RFCOMM socket one for a
// "bluetooth:" name) and a pair of names: the short name users know
// ("ttyUSB0", "pts/3": the path below /dev/) and the device path that is
// opened ("/dev/ttyUSB0"). A path outside /dev/ and a "bluetooth:" name are
// their own short names.
class TSerialPort : public TCommPort {
public:
    explicit TSerialPort(TComponent* AOwner);
    TSerialPort(TComponent* AOwner, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
        TSerialStopBits StopBits);
    ~TSerialPort() override;

    // The device path (TCommPort's stored name).
    const QString& FileName() const { return TCommPort::PortName(); }
    virtual void SetFileName(const QString& Name);
    // The short name.
    const QString& PortName() const { return serPortName_; }
    virtual void SetSerPortName(const QString& Name);
    void SetPortName(const QString& Name) override;
    const QString& OpenedSerPortName() const { return openedSerPortName_; }

    // While loading from a stored form both names are taken as they stand.
    bool Loading() const { return loading_; }
    void SetLoading(bool Value) { loading_ = Value; }

    static QString FileNameToPortName(const QString& FileName);
    static QString PortNameToFileName(const QString& PortName);

protected:
    std::shared_ptr<TPortBackEnd> CreateBackEnd(const QString& Name) const override;
    QString ResolvePortName(const QString& Name) const override;
    void DoOnOpening(const QString& Name, std::uint32_t Result) override;
    void DoOnOpen(const QString& Name, std::uint32_t Result) override;
    void DoOnClosed(const QString& Name, std::uint32_t Result, TCommCloseReason Reason) override;
    void UpdatePortName(const QString& Name);

private:
    QString serPortName_;
    QString openedSerPortName_;
    bool loading_ = false;
};
