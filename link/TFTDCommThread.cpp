#include "link/TFTDCommThread.h"

using namespace Win32;

TFTDSerialPort::TCommThread::TCommThread(TFTDSerialPort* Port, const void* Address, TFTDOpenMethod Method,
    const QString& Name, std::uint32_t TimeOut, bool SynchronousOpen)
    : TCommPort::TCommThread(Port, SynchronousOpen, TimeOut, Name)
    , method_(Method)
{
    if (Address || Method == omByLocID) {
        openInfo_ = TFTDSerialPort::SetOpenInfo(Address, method_);
    } else {
        method_ = omBySerial;
        openInfo_ = TFTDSerialPort::FileNameToSerialNumber(Name);
        if (openInfo_.isEmpty())
            openInfo_ = Name.toLatin1();
    }
    // A stopped worker leaves nothing behind in the cable's buffers.
    StopPurge = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
}

TFTDSerialPort::TCommThread::~TCommThread()
{
    // The worker's steps use this class's members: end it while they exist.
    Stop();
    WaitFor();
}

bool TFTDSerialPort::TCommThread::DeviceAddress(QString& Name, DWORD& Flags) const
{
    if (!TFTDSerialPort::GetOpenInfo(openInfo_, method_))
        return false;
    // The interface takes the address as 8-bit text; a location id as its
    // four bytes.
    Name = QString::fromLatin1(method_ == omByLocID ? openInfo_ : QByteArray(openInfo_.constData()));
    Flags = (1u << method_) | FILE_FLAG_OVERLAPPED;
    return true;
}

bool TFTDSerialPort::TCommThread::RetryOpen(DWORD& Error) const
{
    Error = ERROR_INVALID_HANDLE;
    return true;
}

void TFTDSerialPort::TCommThread::ApplySettings()
{
    if (ApplyLine() != ERROR_SUCCESS)
        SetResult(static_cast<int>(ERROR_ACCESS_DENIED));
    SetName(TFTDSerialPort::CreateFileName(Handle()));
}

bool TFTDSerialPort::TCommThread::CloseDevice()
{
    const bool closed = TCommPort::TCommThread::CloseDevice();
    SetLastError(closed ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
    return closed;
}
