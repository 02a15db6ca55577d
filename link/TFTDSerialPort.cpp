/*
 * Finds FTDI cables, translates between their names and serial numbers, and opens them as serial
 * ports. Every way of opening ends in OpenByDevInfo, which closes the previous worker, stores the
 * line settings and the packed address, and starts a new worker with that address. The address is
 * kept in openInfo_, so a later Open without a name reuses it until SetPortName or SetFileName
 * clears it. Addresses travel as untyped pointers that are either text or a location number, so
 * the method must always go along with them.
 */
#include "link/TFTDSerialPort.h"

#include "link/TFTDCommThread.h"
#include "platform/d2xx/FtdiApi.h"

#include <QFileInfo>
#include <cstring>

using namespace Win32;

namespace {

// "USB#VID_XXXX&PID_XXXX#": X any hexadecimal digit, the rest as written.
const QString NamePattern = QStringLiteral("USB#VID_XXXX&PID_XXXX#");

// Accepts capitals only; FileNameToSerialNumber converts the text to upper case before asking.
bool IsHexDigit(QChar C)
{
    return (C >= QLatin1Char('0') && C <= QLatin1Char('9')) || (C >= QLatin1Char('A') && C <= QLatin1Char('F'));
}

// The text of a fixed-size field of the driver, zero-terminated or filling it.
template <std::size_t N>
QByteArray FieldText(const char (&Field)[N])
{
    // The length is bounded by N, so a field without a terminator is not read past its end.
    return QByteArray(Field, static_cast<int>(strnlen(Field, N)));
}

// The file name of a port name; none for none.
QString InNameSpace(const QString& PortName)
{
    // An empty name stays empty instead of becoming a bare prefix, so callers can still test it
    // for "no cable".
    return PortName.isEmpty() ? PortName : TCommPort::DeviceNameSpace + PortName;
}

} // namespace

TFTDSerialPort::TFTDSerialPort(TComponent* AOwner) : TCommPort(AOwner)
{
}

TFTDSerialPort::TFTDSerialPort(TComponent* AOwner, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits)
    : TCommPort(AOwner, BaudRate, Parity, DataBits, StopBits)
{
}

TFTDSerialPort::~TFTDSerialPort()
{
    // Closed here, while this class's part of the port still exists: once the base destructor
    // runs, virtual calls such as OnOpenEvent no longer reach this class.
    CloseThread(ccReasonClose);
}

D2xx::FT_HANDLE TFTDSerialPort::GetCommHandle() const
{
    const TCommThread* thread = Worker();
    return thread ? thread->CableHandle() : nullptr;
}

// ---------------------------------------------------------------- names

std::uint32_t TFTDSerialPort::GetPortList(std::vector<TFTDevInfo>& List)
{
    if (FtdiApi::Instance()->GetDeviceList(List) != D2xx::FT_OK)
        return 0;
    return static_cast<std::uint32_t>(List.size());
}

QString TFTDSerialPort::CreatePortName(std::uint32_t DeviceId, const QByteArray& Serial)
{
    if (Serial.isEmpty())
        return {};
    // The upper half of the id is the vendor, the lower half the product: 0x04036015 with serial
    // "ab12" gives "USB#VID_0403&PID_6015#ab12". The serial is filled in after toUpper, so it
    // keeps its case.
    return QStringLiteral("USB#VID_%1&PID_%2#%3")
        .arg(DeviceId >> 16, 4, 16, QLatin1Char('0'))
        .arg(DeviceId & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper()
        .arg(QString::fromLatin1(Serial));
}

QString TFTDSerialPort::CreatePortName(D2xx::FT_HANDLE Handle)
{
    if (!Handle)
        return {};
    DWORD id = 0;
    char serial[16] = {};
    if (FtdiApi::Instance()->GetDeviceInfo(Handle, &id, serial, nullptr) != D2xx::FT_OK)
        return {};
    return CreatePortName(id, FieldText(serial));
}

QString TFTDSerialPort::CreateFileName(std::uint32_t DeviceId, const QByteArray& Serial)
{
    return InNameSpace(CreatePortName(DeviceId, Serial));
}

QString TFTDSerialPort::CreateFileName(D2xx::FT_HANDLE Handle)
{
    return InNameSpace(CreatePortName(Handle));
}

QByteArray TFTDSerialPort::FileNameToSerialNumber(const QString& Name)
{
    const QString last = LastPathComponent(Name);
    // The pattern is 22 characters long and at least one character of serial must follow it, so a
    // name of 22 or fewer is refused.
    if (last.size() <= NamePattern.size())
        return {};
    // Only the head is compared in upper case; the serial is cut from the unchanged text, since
    // its case may matter to the driver's search.
    const QString head = last.left(NamePattern.size()).toUpper();
    for (int i = 0; i < NamePattern.size(); ++i) {
        const bool ok = NamePattern[i] == QLatin1Char('X') ? IsHexDigit(head[i]) : head[i] == NamePattern[i];
        if (!ok)
            return {};
    }
    return last.mid(NamePattern.size()).toLatin1();
}

QByteArray TFTDSerialPort::CommPortNameToSerialNumber(const QString& PortName, QString& FileName, bool WithNameSpace,
    std::vector<TFTDevInfo>* List)
{
    // A path (a tty, or a link to one) names the chip the kernel's driver
    // made that tty for.
    const bool byTty = PortName.startsWith(u'/');
    // Resolves links, so a link and the tty it points to compare equal; it is empty when the path
    // does not exist.
    const QString tty = QFileInfo(PortName).canonicalFilePath();
    const int number = byTty ? 0 : GetCommPortID(PortName);
    if (byTty ? tty.isEmpty() : number <= 0)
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
        D2xx::FT_HANDLE handle = entry.ftHandle;
        bool opened = false;
        // A cable nobody has open is opened briefly just to ask for its number or tty. One flagged
        // as open without a handle in the entry cannot be asked and does not match. The position
        // in the list serves as the driver's index, so a list passed in must keep the driver's
        // order.
        if (!handle && !(entry.Flags & D2xx::FT_FLAGS_OPENED)) {
            opened = api->Open(static_cast<int>(index), &handle) == D2xx::FT_OK;
            if (!opened)
                handle = nullptr;
        }
        std::int32_t comPort = -1;
        QString ttyPath;
        const bool matches = handle
            && (byTty ? api->GetTtyPath(handle, &ttyPath) == D2xx::FT_OK && !ttyPath.isEmpty()
                        && QFileInfo(ttyPath).canonicalFilePath() == tty
                      : api->GetComPortNumber(handle, &comPort) == D2xx::FT_OK && comPort == number);
        // Closed before the result is used, so that the open which usually follows does not find
        // the cable held from here.
        if (opened)
            api->Close(handle);
        if (!matches)
            continue;
        // The first match ends the search even when its serial is empty; FileName is then left as
        // it was.
        const QByteArray serial = FieldText(entry.SerialNumber);
        if (!serial.isEmpty())
            FileName = WithNameSpace ? CreateFileName(entry.ID, serial) : CreatePortName(entry.ID, serial);
        return serial;
    }
    return {};
}

QByteArray TFTDSerialPort::SetOpenInfo(const void* Info, TFTDOpenMethod& Method)
{
    if (Method == omByLocID) {
        // The number is carried in the pointer itself and is never dereferenced; its low 32 bits
        // are kept.
        const auto location = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Info));
        return QByteArray(reinterpret_cast<const char*>(&location), sizeof location);
    }
    // Written back to the caller, so the method stored beside the bytes matches how they were
    // packed.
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
        // Copied bytewise because the array's data need not be aligned for a 32-bit read. Location
        // 0 comes out as a null pointer, just like a record that is too short.
        std::memcpy(&location, Info.constData(), sizeof location);
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(location));
    }
    return Info.constData();
}

// ---------------------------------------------------------------- properties

void TFTDSerialPort::SetPortName(const QString& Name)
{
    TCommPort::SetPortName(Name);
    // The file name follows the port name only when a cable was found for it; otherwise the old
    // one would point to another cable. Dropping the packed address makes the next Open search by
    // name again.
    if (CommPortNameToSerialNumber(Name, fileName_, true, nullptr).isEmpty())
        fileName_.clear();
    openInfo_.clear();
}

void TFTDSerialPort::SetFileName(const QString& Name)
{
    // Uses the base's SetPortName, because the override here would search the cables and replace
    // the file name. A name ending in "USB#VID_0403&PID_6015#AB12" sets the port name to "AB12";
    // one without the pattern sets its last component.
    const QByteArray serial = FileNameToSerialNumber(Name);
    const QString last = LastPathComponent(Name);
    if (!serial.isEmpty())
        TCommPort::SetPortName(QString::fromLatin1(serial));
    else if (!last.isEmpty())
        TCommPort::SetPortName(last);
    fileName_ = Name;
    openInfo_.clear();
}

// ---------------------------------------------------------------- the device

TFTDSerialPort::TCommThread* TFTDSerialPort::Worker() const
{
    // Every worker of this port is one of its own.
    return static_cast<TCommThread*>(TCommPort::Thread());
}

QString TFTDSerialPort::GetCurrentFileName() const
{
    return Worker() ? Worker()->Name() : QString();
}

QByteArray TFTDSerialPort::GetSerialNumber(const QString& Name) const
{
    const QByteArray serial = FileNameToSerialNumber(Name);
    // A name without the pattern falls back to the port name, which is taken as the serial number
    // itself.
    return serial.isEmpty() ? PortName().toLatin1() : serial;
}

// ---------------------------------------------------------------- opening

void TFTDSerialPort::StoreSettings(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits)
{
    TCommState state = CommState();
    // Storing the line recomputes the time-outs: at unchanged settings the
    // port keeps the record it was given.
    if (state.BaudRate == BaudRate && state.Parity == Parity && state.ByteSize == DataBits
        && state.StopBits == StopBits)
        return;
    state.BaudRate = BaudRate;
    state.Parity = Parity;
    state.ByteSize = DataBits;
    state.StopBits = StopBits;
    SetState(state); // no worker now: only stored
}

bool TFTDSerialPort::OpenByDevInfo(const void* Info, TFTDOpenMethod Method, const QString& Name, std::uint32_t BaudRate,
    TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits)
{
    // The previous worker must be dealt with first: StoreSettings relies on there being none, and
    // the new worker's time-out comes from this call.
    const std::uint32_t timeOut = CloseForOpen(OpenTimeOut);
    StoreSettings(BaudRate, Parity, DataBits, StopBits);
    openMethod_ = Method;
    // With null Info and a text method this stays empty, while the worker takes the address from
    // Name; the next Open without a name then searches by port name.
    openInfo_ = SetOpenInfo(Info, openMethod_);
    // The worker packs Info into its own bytes while it is constructed, so the caller's text has
    // to last only for this call.
    return StartThread(Name, [&] { return new TCommThread(this, Info, Method, Name, timeOut, SynchronousOpen()); });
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
    // The id travels as the pointer's value, which SetOpenInfo turns back into 4 bytes.
    return OpenByDevInfo(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(LocId)), omByLocID, QString(),
        BaudRate(), Parity(), DataBits(), StopBits());
}

bool TFTDSerialPort::Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits)
{
    QString fileName;
    QByteArray serial = CommPortNameToSerialNumber(Name, fileName, true, nullptr);
    // A name that matches no cable's COM number or tty is tried as a serial number, with no file
    // name to go with it.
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
        return OpenByDevInfo(GetOpenInfo(info, openMethod_), openMethod_, fileName, BaudRate, Parity, DataBits,
            StopBits);
    }
    // Starts from the stored file name, which the search replaces only when it finds a cable with
    // a serial number.
    QString name = fileName_;
    QByteArray serial = CommPortNameToSerialNumber(PortName(), name, true, nullptr);
    if (serial.isEmpty())
        serial = PortName().toLatin1();
    return OpenByDevInfo(serial.constData(), omBySerial, name, BaudRate, Parity, DataBits, StopBits);
}

bool TFTDSerialPort::ReOpen()
{
    const TCommThread* thread = Worker();
    if (!thread)
        return false;
    // Copies, not references: OpenByDevInfo closes this worker, and the address from GetOpenInfo
    // may point into these bytes.
    const QByteArray info = thread->OpenInfo();
    const TFTDOpenMethod method = thread->Method();
    const QString name = thread->Name();
    return OpenByDevInfo(GetOpenInfo(info, method), method, name, BaudRate(), Parity(), DataBits(), StopBits());
}

void TFTDSerialPort::OnOpenEvent(TCommPort::TCommThread* Thread)
{
    // Purging needs an open device, and a worker whose settings failed has a non-zero result. It
    // comes before the base's step, so that bytes left from earlier are gone when the open is
    // reported.
    if (Thread->Result() == 0 && Thread->Device()) {
        PurgeAll();
        ClearError(nullptr, nullptr);
    }
    TCommPort::OnOpenEvent(Thread);
}
