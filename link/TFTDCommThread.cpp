/*
 * Runs the port's worker over an FTDI cable. The constructor packs the cable's address into bytes
 * of its own, each open attempt unpacks them and hands them to the back-end, and once the cable is
 * open the line settings are applied and the name is read back from the driver.
 */
#include "link/TFTDCommThread.h"

#include "platform/d2xx/TFtdiBackEnd.h"

using namespace Win32;

TFTDSerialPort::TCommThread::TCommThread(TFTDSerialPort* Port, const void* Address, TFTDOpenMethod Method,
    const QString& Name, std::uint32_t TimeOut, bool SynchronousOpen)
    : TCommThread(Port, Address, Method, Name, TimeOut, SynchronousOpen, std::make_shared<TFtdiBackEnd>())
{
}

// The same back-end object goes to the base as the general device and stays here as FCable for the
// FTDI calls. The base is built first, so Cable is moved from only after the base has its copy.
TFTDSerialPort::TCommThread::TCommThread(TFTDSerialPort* Port, const void* Address, TFTDOpenMethod Method,
    const QString& Name, std::uint32_t TimeOut, bool SynchronousOpen, std::shared_ptr<TFtdiBackEnd> Cable)
    : TCommPort::TCommThread(Port, Cable, SynchronousOpen, TimeOut, Name)
    , FCable(std::move(Cable))
    , method_(Method)
{
    // With omByLocID the pointer is itself the number, so a null Address means location 0 there
    // and not a missing address.
    if (Address || Method == omByLocID) {
        openInfo_ = TFTDSerialPort::SetOpenInfo(Address, method_);
    } else {
        method_ = omBySerial;
        openInfo_ = TFTDSerialPort::FileNameToSerialNumber(Name);
        if (openInfo_.isEmpty())
            openInfo_ = Name.toLatin1();
    }
    // A stopped worker leaves nothing behind in the cable's buffers.
    FPurgeOnStop = true;
}

TFTDSerialPort::TCommThread::~TCommThread()
{
    // The worker's steps use this class's members: end it while they exist.
    Stop();
    WaitFor();
}

std::uint32_t TFTDSerialPort::TCommThread::OpenAttempt()
{
    const void* address = TFTDSerialPort::GetOpenInfo(openInfo_, method_);
    if (!address)
        return ERROR_INVALID_HANDLE;
    // The method's number becomes the driver's flag: omBySerial gives 1, omByDesc 2, omByLocID 4.
    return FCable->OpenBy(address, 1u << method_);
}

bool TFTDSerialPort::TCommThread::RetryOpen(std::uint32_t& Error) const
{
    Error = ERROR_INVALID_HANDLE;
    return true;
}

D2xx::FT_HANDLE TFTDSerialPort::TCommThread::CableHandle() const
{
    return Device() ? FCable->Handle() : nullptr;
}

void TFTDSerialPort::TCommThread::ApplySettings()
{
    // The non-zero result also makes the port's OnOpenEvent skip its purge.
    if (ApplyLine() != ERROR_SUCCESS)
        SetResult(static_cast<int>(ERROR_ACCESS_DENIED));
    SetName(TFTDSerialPort::CreateFileName(CableHandle()));
}

std::uint32_t TFTDSerialPort::TCommThread::CloseDevice()
{
    return TCommPort::TCommThread::CloseDevice() == ERROR_SUCCESS ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
