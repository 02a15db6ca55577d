#pragma once
#include "link/TCommPort.h"
#include "platform/d2xx/D2xxTypes.h"

#include <QByteArray>
#include <QString>
#include <vector>

// How an open addresses the cable; the value n selects the driver's open
// flag 1 << n.
enum TFTDOpenMethod : std::uint8_t { omBySerial = 0, omByDesc = 1, omByLocID = 2 };

// One entry of the driver's device list.
using TFTDevInfo = D2xx::FT_DEVICE_LIST_INFO_NODE;

// The port of the USB interface cable with an FTDI chip, driven through the
// cable driver (FtdiApi) instead of a serial device file. The cable is named
// "USB#VID_vvvv&PID_pppp#serial" (its file name has DeviceNameSpace in
// front) and found by its serial number, description or USB location; its
// worker is the port's, with the cable's own way of opening. Everything else
// (transfers, events, closing) is TCommPort's, over the cable's back-end.
class TFTDSerialPort : public TCommPort {
public:
    class TCommThread;

    // How long the worker keeps trying to open the cable, and the period of
    // its idle check (ms).
    static constexpr std::uint32_t OpenTimeOut = 3000;
    // Added to the open time-out while the previous worker still holds the
    // cable.
    static constexpr std::uint32_t CloseTimeOut = 5000;
    static constexpr std::uint32_t DefaultDeviceID = 0x04036015;

    explicit TFTDSerialPort(TComponent* AOwner);
    TFTDSerialPort(TComponent* AOwner, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
        TSerialStopBits StopBits);
    ~TFTDSerialPort() override;

    // ---- names and the device list
    // The number of attached cables, with the list filled; 0 on any failure.
    static std::uint32_t GetPortList(std::vector<TFTDevInfo>& List);
    static QString CreatePortName(std::uint32_t DeviceId, const QByteArray& Serial);
    static QString CreatePortName(D2xx::FT_HANDLE Handle);
    static QString CreateFileName(std::uint32_t DeviceId, const QByteArray& Serial);
    static QString CreateFileName(D2xx::FT_HANDLE Handle);
    static QByteArray FileNameToSerialNumber(const QString& Name);
    // The serial number of the free cable whose system COM number is the one
    // PortName names; FileName receives its port (or file) name then.
    static QByteArray CommPortNameToSerialNumber(const QString& PortName, QString& FileName, bool WithNameSpace,
        std::vector<TFTDevInfo>* List);
    // Packs an address: for omByLocID the 4 bytes of the location id that
    // Info carries as its value, else the zero-terminated text at Info (a
    // method other than omByDesc becomes omBySerial).
    static QByteArray SetOpenInfo(const void* Info, TFTDOpenMethod& Method);
    // Unpacks it: the location id as the pointer value (null when shorter
    // than 4 bytes), or the text, which lives as long as Info.
    static const void* GetOpenInfo(const QByteArray& Info, TFTDOpenMethod Method);

    // ---- properties
    const QString& FileName() const { return fileName_; }
    virtual void SetFileName(const QString& Name);
    void SetPortName(const QString& Name) override;
    TFTDOpenMethod OpenMethod() const { return openMethod_; }
    const QByteArray& OpenInfo() const { return openInfo_; }

    // ---- the device
    // The driver's handle of the open cable, for its queries; null when none.
    D2xx::FT_HANDLE GetCommHandle() const;
    QString GetCurrentFileName() const;
    QByteArray GetSerialNumber(const QString& Name) const;

    // ---- opening
    bool OpenByDevInfo(const void* Info, TFTDOpenMethod Method, const QString& Name, std::uint32_t BaudRate,
        TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits);
    bool OpenBySerial(const QByteArray& Serial);
    bool OpenByDesc(const QByteArray& Description);
    bool OpenByLocID(std::uint32_t LocId);
    using TCommPort::Open;
    bool Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
        TSerialStopBits StopBits) override;
    bool Open(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits) override;
    bool ReOpen() override;

protected:
    // Empties the cable's buffers and reads its line status before the
    // outcome is reported.
    void OnOpenEvent(TCommPort::TCommThread* Thread) override;

private:
    TCommThread* Worker() const;
    void StoreSettings(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits);

    QString fileName_;
    TFTDOpenMethod openMethod_ = omBySerial;
    QByteArray openInfo_;
};
