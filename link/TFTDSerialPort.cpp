#include "link/TFTDSerialPort.h"

#include "link/TFTDCommThread.h"
#include "link/TFTDSerialPportInterface.h"
#include "platform/d2xx/FtdiApi.h"

#include <cstring>
#include <new>

using namespace Win32;

namespace {

// "USB#VID_XXXX&PID_XXXX#": X any hexadecimal digit, the rest as written.
const QString NamePattern = QStringLiteral("USB#VID_XXXX&PID_XXXX#");

QString LastPathComponent(const QString& Name)
{
    const int at = std::max(Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\')));
    return Name.mid(at + 1);
}

bool IsHexDigit(QChar C)
{
    return (C >= QLatin1Char('0') && C <= QLatin1Char('9')) || (C >= QLatin1Char('A') && C <= QLatin1Char('F'));
}

QByteArray SerialField(const TFTDevInfo& Info)
{
    return QByteArray(Info.SerialNumber, static_cast<int>(strnlen(Info.SerialNumber, sizeof Info.SerialNumber)));
}

} // namespace

TFTDSerialPort::TFTDSerialPort(TComponent* AOwner)
    : TCommPort(AOwner)
{
}

TFTDSerialPort::TFTDSerialPort(
    TComponent* AOwner, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits)
    : TCommPort(AOwner, BaudRate, Parity, DataBits, StopBits)
{
}

TFTDSerialPort::~TFTDSerialPort()
{
    CloseThread(ccReasonClose);
}

std::shared_ptr<TCommPort::VCommPportInterface> TFTDSerialPort::CreateCommInterface() const
{
    return std::make_shared<SerialPportInterface>();
}

// ---------------------------------------------------------------- names

std::uint32_t TFTDSerialPort::GetPortList(std::vector<TFTDevInfo>& List)
{
    const auto api = FtdiApi::Instance();
    DWORD count = 0;
    if (api->CreateDeviceInfoList(&count) != D2xx::FT_OK)
        return 0;
    List.assign(count, TFTDevInfo{});
    if (count == 0)
        return 0;
    if (api->GetDeviceInfoList(List.data(), &count) != D2xx::FT_OK)
        return 0;
    List.resize(count);
    return static_cast<std::uint32_t>(List.size());
}

QString TFTDSerialPort::CreatePortName(std::uint32_t DeviceId, const QByteArray& Serial)
{
    if (Serial.isEmpty())
        return {};
    return QStringLiteral("USB#VID_%1&PID_%2#%3")
        .arg(DeviceId >> 16, 4, 16, QLatin1Char('0'))
        .arg(DeviceId & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper()
        .arg(QString::fromLatin1(Serial));
}

QString TFTDSerialPort::CreatePortName(HANDLE Handle)
{
    if (Handle == INVALID_HANDLE_VALUE)
        return {};
    DWORD type = 0;
    DWORD id = 0;
    char serial[16] = {};
    char description[64] = {};
    if (FtdiApi::Instance()->GetDeviceInfo(Handle, &type, &id, serial, description) != D2xx::FT_OK)
        return {};
    return CreatePortName(id, QByteArray(serial, static_cast<int>(strnlen(serial, sizeof serial))));
}

QString TFTDSerialPort::CreateFileName(std::uint32_t DeviceId, const QByteArray& Serial)
{
    const QString name = CreatePortName(DeviceId, Serial);
    return name.isEmpty() ? name : DeviceNameSpace + name;
}

QString TFTDSerialPort::CreateFileName(HANDLE Handle)
{
    const QString name = CreatePortName(Handle);
    return name.isEmpty() ? name : DeviceNameSpace + name;
}

QByteArray TFTDSerialPort::FileNameToSerialNumber(const QString& Name)
{
    const QString last = LastPathComponent(Name);
    if (last.size() <= NamePattern.size())
        return {};
    const QString head = last.left(NamePattern.size()).toUpper();
    for (int i = 0; i < NamePattern.size(); ++i) {
        const bool ok = NamePattern[i] == QLatin1Char('X') ? IsHexDigit(head[i]) : head[i] == NamePattern[i];
        if (!ok)
            return {};
    }
    return last.mid(NamePattern.size()).toLatin1();
}

QByteArray TFTDSerialPort::CommPortNameToSerialNumber(
    const QString& PortName, QString& FileName, bool WithNameSpace, std::vector<TFTDevInfo>* List)
{
    const int number = GetCommPortID(PortName);
    if (number <= 0)
        return {};
    std::vector<TFTDevInfo> local;
    if (!List) {
        if (GetPortList(local) == 0)
            return {};
        List = &local;
    }
    const auto api = FtdiApi::Instance();
    for (std::size_t index = 0; index < List->size(); ++index) {
        const TFTDevInfo& entry = (*List)[index];
        HANDLE handle = entry.ftHandle;
        bool opened = false;
        if ((!handle || handle == INVALID_HANDLE_VALUE) && !(entry.Flags & D2xx::FT_FLAGS_OPENED)) {
            opened = api->Open(static_cast<int>(index), &handle) == D2xx::FT_OK;
            if (!opened)
                handle = nullptr;
        }
        std::int32_t comPort = -1;
        const bool matches = handle && handle != INVALID_HANDLE_VALUE
            && api->GetComPortNumber(handle, &comPort) == D2xx::FT_OK && comPort == number;
        if (opened)
            api->Close(handle);
        if (!matches)
            continue;
        const QByteArray serial = SerialField(entry);
        if (!serial.isEmpty())
            FileName = WithNameSpace ? CreateFileName(entry.ID, serial) : CreatePortName(entry.ID, serial);
        return serial;
    }
    return {};
}

QByteArray TFTDSerialPort::SetOpenInfo(const void* Info, TFTDOpenMethod& Method)
{
    if (Method == omByLocID) {
        const auto location = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Info));
        return QByteArray(reinterpret_cast<const char*>(&location), sizeof location);
    }
    if (Method != omByDesc)
        Method = omBySerial;
    return Info ? QByteArray(static_cast<const char*>(Info)) : QByteArray();
}

const void* TFTDSerialPort::GetOpenInfo(const QByteArray& Info, TFTDOpenMethod Method)
{
    if (Method == omByLocID) {
        if (Info.size() < 4)
            return nullptr;
        std::uint32_t location;
        std::memcpy(&location, Info.constData(), sizeof location);
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(location));
    }
    return Info.constData();
}

// ---------------------------------------------------------------- properties

void TFTDSerialPort::SetPortName(const QString& Name)
{
    TCommPort::SetPortName(Name);
    if (CommPortNameToSerialNumber(Name, fileName_, true, nullptr).isEmpty())
        fileName_.clear();
    openInfo_.clear();
}

void TFTDSerialPort::SetFileName(const QString& Name)
{
    const QByteArray serial = FileNameToSerialNumber(Name);
    const QString last = LastPathComponent(Name);
    if (!serial.isEmpty())
        TCommPort::SetPortName(QString::fromLatin1(serial));
    else if (!last.isEmpty())
        TCommPort::SetPortName(last);
    fileName_ = Name;
    openInfo_.clear();
}

void TFTDSerialPort::SetThreadedEvent(bool Value)
{
    TCommPort::SetThreadedEvent(Value);
    if (thread_)
        thread_->SetThreadedEvent(Value);
}

bool TFTDSerialPort::SetCommEvents(TCommEvents Events)
{
    TCommPort::SetCommEvents(Events);
    const HANDLE handle = GetCommHandle();
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return GetCommInterface()->SetCommMask(handle, Events);
}

// ---------------------------------------------------------------- the device

HANDLE TFTDSerialPort::GetCommHandle() const
{
    return thread_ ? thread_->Handle() : INVALID_HANDLE_VALUE;
}

bool TFTDSerialPort::IsValid() const
{
    return GetCommHandle() != INVALID_HANDLE_VALUE;
}

bool TFTDSerialPort::Validate()
{
    return GetModemStatus(nullptr);
}

QString TFTDSerialPort::GetCurrentFileName() const
{
    return thread_ ? thread_->Name() : QString();
}

QByteArray TFTDSerialPort::GetSerialNumber(const QString& Name) const
{
    const QByteArray serial = FileNameToSerialNumber(Name);
    return serial.isEmpty() ? PortName().toLatin1() : serial;
}

// ---------------------------------------------------------------- open and close

void TFTDSerialPort::StoreSettings(
    std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits)
{
    TCommState state = CommState();
    state.BaudRate = BaudRate;
    state.Parity = Parity;
    state.ByteSize = DataBits;
    state.StopBits = StopBits;
    SetState(state); // no worker now: only stored
}

bool TFTDSerialPort::OpenByDevInfo(const void* Info, TFTDOpenMethod Method, const QString& Name,
    std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits)
{
    std::uint32_t timeOut = OpenTimeOut;
    if (!CloseThread(ccReasonReOpen) && GetLastError() == ERROR_NOT_READY)
        timeOut += CloseTimeOut;
    StoreSettings(BaudRate, Parity, DataBits, StopBits);
    openMethod_ = Method;
    openInfo_ = SetOpenInfo(Info, openMethod_);
    UpdateStatus(TCommStatus{}, 0);
    DoOnOpening(Name, 0);

    TCommThread* thread = nullptr;
    try {
        thread = new TCommThread(this, Info, Method, Name, timeOut, SynchronousOpen());
    } catch (const std::bad_alloc&) {
        DoOnOpen(Name, ERROR_NOT_ENOUGH_MEMORY);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    thread_ = thread;
    thread->Start();
    if (!SynchronousOpen())
        return true;

    thread->WaitOpenDone();
    const auto result = static_cast<std::uint32_t>(thread->Result());
    OnOpenEvent(thread);
    thread->ReleaseOpenDone();
    SetLastError(result);
    return result == 0;
}

bool TFTDSerialPort::OpenBySerial(const QByteArray& Serial)
{
    return OpenByDevInfo(Serial.constData(), omBySerial, QString(), BaudRate(), Parity(), DataBits(), StopBits());
}

bool TFTDSerialPort::OpenByDesc(const QByteArray& Description)
{
    return OpenByDevInfo(Description.constData(), omByDesc, QString(), BaudRate(), Parity(), DataBits(), StopBits());
}

bool TFTDSerialPort::OpenByLocID(std::uint32_t LocId)
{
    return OpenByDevInfo(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(LocId)), omByLocID, QString(),
        BaudRate(), Parity(), DataBits(), StopBits());
}

bool TFTDSerialPort::Open(
    const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits)
{
    QString fileName;
    QByteArray serial = CommPortNameToSerialNumber(Name, fileName, true, nullptr);
    if (serial.isEmpty()) {
        serial = Name.toLatin1();
        fileName.clear();
    }
    return OpenByDevInfo(serial.constData(), omBySerial, fileName, BaudRate, Parity, DataBits, StopBits);
}

bool TFTDSerialPort::Open(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits)
{
    if (!openInfo_.isEmpty()) {
        // The address must outlive the re-open, which replaces openInfo_.
        const QByteArray info = openInfo_;
        const QString fileName = fileName_;
        return OpenByDevInfo(
            GetOpenInfo(info, openMethod_), openMethod_, fileName, BaudRate, Parity, DataBits, StopBits);
    }
    QString name = fileName_;
    QByteArray serial = CommPortNameToSerialNumber(PortName(), name, true, nullptr);
    if (serial.isEmpty())
        serial = PortName().toLatin1();
    return OpenByDevInfo(serial.constData(), omBySerial, name, BaudRate, Parity, DataBits, StopBits);
}

bool TFTDSerialPort::Open()
{
    return Open(BaudRate(), Parity(), DataBits(), StopBits());
}

bool TFTDSerialPort::ReOpen()
{
    if (!thread_)
        return false;
    const QByteArray info = thread_->OpenInfo();
    const TFTDOpenMethod method = thread_->Method();
    const QString name = thread_->Name();
    return OpenByDevInfo(GetOpenInfo(info, method), method, name, BaudRate(), Parity(), DataBits(), StopBits());
}

bool TFTDSerialPort::Close()
{
    return CloseThread(ccReasonClose);
}

bool TFTDSerialPort::CloseThread(TCommCloseReason Reason)
{
    TCommThread* thread = thread_;
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    const bool hadHandle = thread->Handle() != INVALID_HANDLE_VALUE;
    const bool canWait = thread->MayWait();
    const bool waitFor = canWait && SynchronousClose();
    std::uint32_t result = static_cast<std::uint32_t>(thread->Result());
    const QString name = thread->Name();
    thread->Detach();
    thread_ = nullptr;

    if (EventStatus() == psOpening) {
        result = ERROR_OPERATION_ABORTED;
        DoOnOpen(name, result);
        DoOnClosing(name, result, Reason);
    } else if (EventStatus() == psOpen) {
        DoOnClosing(name, result, Reason);
    }
    IOSync();

    result = 0;
    if (canWait || Reason != ccReasonReOpen) {
        thread->Stop();
        if (waitFor) {
            thread->WaitFor();
            delete thread;
        } else {
            if (hadHandle)
                result = ERROR_NOT_READY;
            thread->FreeWhenDone();
        }
    } else {
        if (SynchronousClose())
            result = thread->CloseDevice() ? 0 : ERROR_INVALID_HANDLE;
        else if (hadHandle)
            result = ERROR_NOT_READY;
        thread->Stop();
        thread->FreeWhenDone();
    }
    if (EventStatus() != psClosed)
        DoOnClosed(name, result, Reason);
    if (result != 0)
        SetLastError(result);
    return result == 0;
}

void TFTDSerialPort::OnOpenEvent(TCommThread* Thread)
{
    const auto result = static_cast<std::uint32_t>(Thread->Result());
    if (result == 0 && Thread->Handle() != INVALID_HANDLE_VALUE) {
        PurgeAll();
        ClearError(nullptr, nullptr);
    }
    const QString name = Thread->Name();
    DoOnOpen(name, result);
    // A handler may have closed or re-opened the port.
    if (thread_ != Thread)
        return;
    if (result != 0)
        DoOnClosing(name, result, ccReasonError);
    else
        DoOnOpened(name, 0);
}

void TFTDSerialPort::DoOnClosed(const QString& Name, std::uint32_t Result, TCommCloseReason Reason)
{
    IOSync();
    if (TCommThread* thread = thread_) {
        thread_ = nullptr;
        thread->Detach();
        thread->FreeWhenDone();
    }
    TCommPort::DoOnClosed(Name, Result, Reason);
}

void TFTDSerialPort::CommThreadTerminate(TCommThread* Thread)
{
    if (thread_ != Thread)
        return;
    thread_ = nullptr;
    pendingRead_ = nullptr;
    pendingWrite_ = nullptr;
    Thread->Detach();
    Thread->FreeWhenDone();
}

// ---------------------------------------------------------------- transfers

std::uint32_t TFTDSerialPort::Read(void* Buffer, std::uint32_t Size, TCommErrorMask* Errors)
{
    return ReadInternal(Buffer, Size, true, Errors, SynchronousIO());
}

std::uint32_t TFTDSerialPort::ReadInternal(
    void* Buffer, std::uint32_t Size, bool ClearFirst, TCommErrorMask* Errors, bool Wait)
{
    return DoReadWrite(true, Buffer, Size, ClearFirst, Errors, Wait);
}

std::uint32_t TFTDSerialPort::Write(const void* Buffer, std::uint32_t Size, TCommErrorMask* Errors)
{
    return DoReadWrite(false, const_cast<void*>(Buffer), Size, true, Errors, SynchronousIO());
}

void TFTDSerialPort::DeviceLost(std::uint32_t Result)
{
    if (thread_)
        thread_->SetResult(static_cast<int>(Result));
    DoOnModemLost(Result);
    SetLastError(Result);
}

std::uint32_t TFTDSerialPort::DoReadWrite(
    bool Reading, void* Buffer, std::uint32_t Size, bool ClearFirst, TCommErrorMask* Errors, bool Wait)
{
    if (!thread_)
        return 0;
    TCommErrorMask carried = 0;
    if (Errors) {
        if (ClearFirst)
            *Errors = 0;
        carried = *Errors;
    }
    if (!Buffer || Size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const HANDLE handle = thread_->Handle();
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    TCommThread* thread = thread_;
    TSignal& idle = thread->Signal(Reading ? TCommThread::sigReadIdle : TCommThread::sigWriteIdle);
    TTransferResult*& pending = Reading ? pendingRead_ : pendingWrite_;
    TCommErrorMask& gathered = Reading ? readErrors_ : writeErrors_;
    TTransferResult& transfer = Reading ? thread->ReadTransfer() : thread->WriteTransfer();
    const auto interface = GetCommInterface();

    idle.Reset();
    if (!interface->GetModemStatus(handle)) {
        idle.Set();
        DeviceLost(ERROR_ACCESS_DENIED);
        return 0;
    }
    if (pending) {
        TTransferResult* previous = pending;
        pending = nullptr;
        OverlappedSync(*previous, Reading);
        if (previous->Result == ERROR_ACCESS_DENIED) {
            idle.Set();
            DeviceLost(ERROR_ACCESS_DENIED);
            return 0;
        }
        if (thread_ != thread) { // a handler closed the port
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
    }
    gathered = 0;
    TSignal* const done = transfer.Overlapped.hEvent;
    transfer = TTransferResult{};
    transfer.Overlapped.Internal = STATUS_PENDING;
    transfer.Overlapped.hEvent = done;
    transfer.Buffer = Buffer;
    transfer.BufferSize = Size;
    transfer.Errors = carried;
    transfer.Completed = true;
    if (ClearFirst) {
        DWORD errors = 0;
        interface->ClearCommError(handle, &errors, nullptr);
        transfer.Errors |= errors;
    }

    DWORD count = 0;
    const bool issued = Reading ? interface->ReadFile(handle, Buffer, Size, &count, &transfer.Overlapped)
                               : interface->WriteFile(handle, Buffer, Size, &count, &transfer.Overlapped);
    DWORD code = issued ? ERROR_SUCCESS : GetLastError();
    if (code == ERROR_IO_PENDING) {
        transfer.Completed = Wait;
        if (Wait) {
            idle.Set();
            const std::uint32_t moved = OverlappedSync(transfer, Reading);
            if (transfer.Result != ERROR_SUCCESS && transfer.Result != ERROR_IO_INCOMPLETE && thread_ == thread) {
                thread->SetResult(static_cast<int>(transfer.Result));
                DoOnModemLost(transfer.Result);
            }
            if (Errors)
                *Errors = transfer.Errors;
            SetLastError(transfer.Result);
            return moved;
        }
        pending = &transfer;
    }
    idle.Set();
    if (transfer.Completed) {
        if (ClearFirst) {
            DWORD errors = 0;
            interface->ClearCommError(handle, &errors, nullptr);
            transfer.Errors |= errors;
        }
        transfer.Overlapped.InternalHigh = count;
        transfer.Result = code;
        ReportTransfer(transfer, Reading);
    }
    if (Errors)
        *Errors = transfer.Errors;
    SetLastError(code);
    return count;
}

std::uint32_t TFTDSerialPort::OverlappedSync(TTransferResult& Transfer, bool Reading)
{
    Transfer.Completed = true;
    const HANDLE handle = GetCommHandle();
    const auto interface = GetCommInterface();
    if (handle == INVALID_HANDLE_VALUE) {
        Transfer.Result = ERROR_INVALID_HANDLE;
    } else {
        DWORD count = 0;
        bool done = interface->GetOverlappedResult(handle, &Transfer.Overlapped, &count, false);
        if (!done && GetLastError() == ERROR_IO_INCOMPLETE) {
            // Block until it ends (its time-outs, a cancel or the cable's
            // loss end it) unless the cable is already gone.
            if (!interface->GetModemStatus(handle)) {
                SetLastError(ERROR_ACCESS_DENIED);
            } else {
                done = interface->GetOverlappedResult(handle, &Transfer.Overlapped, &count, true);
            }
        }
        Transfer.Overlapped.InternalHigh = count;
        Transfer.Result = done ? ERROR_SUCCESS : GetLastError();
        DWORD errors = 0;
        if (interface->ClearCommError(handle, &errors, nullptr))
            Transfer.Errors |= errors;
    }
    ReportTransfer(Transfer, Reading);
    return Transfer.Transferred();
}

void TFTDSerialPort::ReportTransfer(const TTransferResult& Transfer, bool Reading)
{
    const auto* buffer = static_cast<const std::uint8_t*>(Transfer.Buffer);
    if (Reading)
        DoOnRead(buffer, Transfer.BufferSize, Transfer.Transferred(), Transfer.Errors, Transfer.Result);
    else
        DoOnWrite(buffer, Transfer.BufferSize, Transfer.Transferred(), Transfer.Errors, Transfer.Result);
}

void TFTDSerialPort::ReadSync()
{
    if (TTransferResult* pending = pendingRead_) {
        pendingRead_ = nullptr;
        OverlappedSync(*pending, true);
    }
}

void TFTDSerialPort::WriteSync()
{
    if (TTransferResult* pending = pendingWrite_) {
        pendingWrite_ = nullptr;
        OverlappedSync(*pending, false);
    }
}

void TFTDSerialPort::IOSync()
{
    ReadSync();
    WriteSync();
}

const void* TFTDSerialPort::GetBufferReading() const
{
    return pendingRead_ ? pendingRead_->Buffer : nullptr;
}

const void* TFTDSerialPort::GetBufferWriting() const
{
    return pendingWrite_ ? pendingWrite_->Buffer : nullptr;
}

void TFTDSerialPort::DoOnReadEvent(TCommThread* Thread)
{
    DoOnTransferEvent(Thread, true);
    pendingRead_ = nullptr;
}

void TFTDSerialPort::DoOnWriteEvent(TCommThread* Thread)
{
    DoOnTransferEvent(Thread, false);
    pendingWrite_ = nullptr;
}

void TFTDSerialPort::DoOnTransferEvent(TCommThread* Thread, bool Reading)
{
    TTransferResult& transfer = Reading ? Thread->ReadTransfer() : Thread->WriteTransfer();
    TCommErrorMask& gathered = Reading ? readErrors_ : writeErrors_;
    // Reported now: a later completion in this thread must leave it alone.
    (Reading ? pendingRead_ : pendingWrite_) = nullptr;
    transfer.Completed = true;
    transfer.Errors |= gathered;
    UpdateStatus(Thread->Status(), Thread->TransferErrors());
    ReportTransfer(transfer, Reading);
    gathered = 0;
}

// ---------------------------------------------------------------- line control

bool TFTDSerialPort::UpdateState()
{
    COMMTIMEOUTS timeOuts;
    CalculateTimeOuts(timeOuts, CommState());
    if (!(timeOuts == TimeOuts()))
        SetTimeOuts(timeOuts);
    const HANDLE handle = GetCommHandle();
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return GetCommInterface()->SetCommState(handle, CommState());
}

bool TFTDSerialPort::UpdateTimeOuts()
{
    const HANDLE handle = GetCommHandle();
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return GetCommInterface()->SetCommTimeouts(handle, TimeOuts());
}

bool TFTDSerialPort::SetBreak(bool On)
{
    const HANDLE handle = GetCommHandle();
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return GetCommInterface()->SetBreak(handle, On);
}

bool TFTDSerialPort::Purge(TCommPurgeMask Mask)
{
    const HANDLE handle = GetCommHandle();
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return GetCommInterface()->PurgeComm(handle, Mask);
}

bool TFTDSerialPort::GetModemStatus(TCommModemStatus* ModemStatus)
{
    const HANDLE handle = GetCommHandle();
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return GetCommInterface()->GetModemStatus(handle, ModemStatus);
}

bool TFTDSerialPort::ClearError(TCommErrorMask* Errors, TCommStatus* Status)
{
    const HANDLE handle = GetCommHandle();
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    DWORD errors = 0;
    TCommStatus status{};
    if (!GetCommInterface()->ClearCommError(handle, &errors, &status))
        return false;
    readErrors_ |= errors;
    writeErrors_ |= errors;
    UpdateStatus(status, errors);
    if (Errors)
        *Errors = errors;
    if (Status && Status != &CommStatus())
        *Status = status;
    return true;
}
