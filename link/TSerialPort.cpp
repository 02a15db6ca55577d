/*
 * Keeps a serial port's short name and device path in step and picks the back-end that opens it.
 * Name changes pass through UpdatePortName, which derives both forms, except while loading, when
 * each setter stores only its own. The opening and closing steps maintain the short name of the
 * opened port around those of TCommPort.
 */
#include "link/TSerialPort.h"

#include "link/ThenAlways.h"
#include "platform/devices/TRfcommSocketBackEnd.h"
#include "platform/serial/TTermiosBackEnd.h"

TSerialPort::TSerialPort(TComponent* AOwner) : TCommPort(AOwner)
{
}

TSerialPort::TSerialPort(TComponent* AOwner, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits)
    : TCommPort(AOwner, BaudRate, Parity, DataBits, StopBits)
{
}

TSerialPort::~TSerialPort()
{
    // Close here, while this class's event steps still exist.
    CloseThread(ccReasonClose);
}

QString TSerialPort::FileNameToPortName(const QString& FileName)
{
    if (FileName.startsWith(DeviceNameSpace))
        return FileName.mid(DeviceNameSpace.length());
    return FileName;
}

// "ttyUSB0" becomes "/dev/ttyUSB0"; an empty name, an absolute path and a name with a Bluetooth
// address come back unchanged.
QString TSerialPort::PortNameToFileName(const QString& PortName)
{
    if (PortName.isEmpty() || PortName.startsWith(QLatin1Char('/')) || TRfcommSocketBackEnd::AddressOf(PortName) != 0)
        return PortName;
    return DeviceNameSpace + PortName;
}

void TSerialPort::UpdatePortName(const QString& Name)
{
    serPortName_ = FileNameToPortName(Name);
    // The base setter is named explicitly: a virtual call would reach SetPortName below and come
    // back here without end.
    TCommPort::SetPortName(PortNameToFileName(serPortName_));
}

void TSerialPort::SetFileName(const QString& Name)
{
    if (!loading_)
        serPortName_ = FileNameToPortName(Name);
    TCommPort::SetPortName(Name);
}

void TSerialPort::SetSerPortName(const QString& Name)
{
    if (loading_)
        serPortName_ = Name;
    else
        UpdatePortName(Name);
}

void TSerialPort::SetPortName(const QString& Name)
{
    if (loading_)
        TCommPort::SetPortName(Name);
    else
        UpdatePortName(Name);
}

std::shared_ptr<TPortBackEnd> TSerialPort::CreateBackEnd(const QString& Name) const
{
    if (TRfcommSocketBackEnd::AddressOf(Name) != 0)
        return std::make_shared<TRfcommSocketBackEnd>();
    return std::make_shared<TTermiosBackEnd>();
}

// Stripping and then adding the prefix brings both forms of a name to the same path.
QString TSerialPort::ResolvePortName(const QString& Name) const
{
    return PortNameToFileName(FileNameToPortName(Name));
}

void TSerialPort::DoOnOpening(const QString& Name, std::uint32_t Result)
{
    // Set before the base step, so whatever that step runs can already read the short name.
    openedSerPortName_ = FileNameToPortName(Name);
    TCommPort::DoOnOpening(Name, Result);
}

void TSerialPort::DoOnOpen(const QString& Name, std::uint32_t Result)
{
    // The short name follows the full one, which a handler that opened the
    // port again keeps.
    ThenAlways([&] { TCommPort::DoOnOpen(Name, Result); },
        [this] {
            if (OpenedPortName().isEmpty())
                openedSerPortName_.clear();
        });
}

void TSerialPort::DoOnClosed(const QString& Name, std::uint32_t Result, TCommCloseReason Reason)
{
    // Cleared before the base step: clearing it afterwards would wipe the name of a port opened
    // again during that step.
    openedSerPortName_.clear();
    TCommPort::DoOnClosed(Name, Result, Reason);
}
