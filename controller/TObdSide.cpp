// The OBD side's PID table, its requests to the OBD access in use, the status
// frame and the replies of both accesses.
#include "controller/TObdSide.h"

#include "controller/TDeviceChannel.h"
#include "controller/TObdSideHost.h"
#include "foundation/DeviceMaps.h"
#include "foundation/MyString.h"
#include "link/MorvPacketHeader1_t_.h"

#include <QtEndian>

#include <algorithm>
#include <span>

namespace {

constexpr unsigned HeaderSize = MorvPacketHeader1_t_::DataOffset;
constexpr std::uint32_t ColourPurple = 0x800080;
// Bytes 0 to 4 are the status; PID values start at byte 5.
constexpr unsigned StatusFrameMinimum = 5;

// Fill-in mask of a PID without its own: one # per byte, the bytes grouped by
// four from the end.
QString HexMask(unsigned ByteCount)
{
    // The odd bytes come first: 6 bytes give "0x## ####", 4 give "0x####".
    QString mask(static_cast<qsizetype>(ByteCount % 4), QLatin1Char('#'));
    for (unsigned group = 0; group < ByteCount / 4; ++group) {
        if (!mask.isEmpty())
            mask += QLatin1Char(' ');
        mask += QStringLiteral("####");
    }
    return QStringLiteral("0x") + mask;
}

QString Hex2(std::uint8_t Value)
{
    return QStringLiteral("%1").arg(Value, 2, 16, QLatin1Char('0')).toUpper();
}

QString EcuText(std::uint32_t Address)
{
    return QStringLiteral("$%1").arg(Address, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TObdSide::TObdSide(TDeviceChannel& Channel, TObdSideHost& Host, TFirmwareUpload& Upload)
    : FChannel(Channel)
    , FHost(Host)
    , FModule(Channel, Host, Upload)
{
}

std::int32_t TObdSide::AvailableModes() const
{
    return (FHost.ControllerHasObd() ? 1 : 0) | (FModule.Present ? 2 : 0);
}

void TObdSide::UpdateMode()
{
    SetMode(AvailableModes());
}

// A negative controller level gives 0 in every mode. The step up applies only above 3: in mode 2,
// session state 4 with the vehicle connected gives 5, while state 3 stays 3.
std::int32_t TObdSide::Level() const
{
    const std::int32_t controller = FHost.ControllerObdLevel();
    if (controller < 0)
        return 0;
    std::int32_t level = (Mode == 1 ? controller : 0) + (Mode == 2 ? FModule.SessionState() : 0);
    if (level > 3 && IsConnected())
        ++level;
    return level;
}

void TObdSide::Reset()
{
    Mode = 0;
    State[0] = State[1] = 0;
    // The link closed or starts over: the read's requests are given up, and
    // the list answered on this link is no word on the vehicle the next
    // one reaches.
    if (FCodeRead == TCodeRead::Awaited)
        SetCodeRead(TCodeRead::Failed);
    else if (FCodeRead == TCodeRead::Answered)
        ForgetTroubleCodes();
}

void TObdSide::ForgetTroubleCodes()
{
    // Nothing to forget, so the owner is not notified for no change.
    if (FCodeRead == TCodeRead::NotRead && TroubleCodes.empty())
        return;
    TroubleCodes.clear();
    SetCodeRead(TCodeRead::NotRead);
}

void TObdSide::DefinePid(std::uint8_t Pid, unsigned ByteCount, double Offset, double Scale, std::int32_t UnitIndex,
    const char* Format)
{
    // Growing may move the table, so pointers got from Pid earlier must not be kept across this
    // call.
    if (Pids.size() <= Pid)
        Pids.resize(Pid + 1u);
    TPidObd pid;
    pid.Pid = Pid;
    pid.Data.assign(ByteCount, 0);
    pid.Offset = Offset;
    pid.Scale = Scale;
    pid.UnitIndex = UnitIndex;
    pid.Format = Format != nullptr ? QString::fromUtf8(Format) : HexMask(ByteCount);
    // Replaces the whole descriptor: the value bytes are zero again and the support and selection
    // marks are back at their defaults.
    Pids[Pid] = std::move(pid);
}

TPidObd* TObdSide::Pid(int Index)
{
    // Null for a negative index or one past the table; callers must check.
    return Index >= 0 && static_cast<std::size_t>(Index) < Pids.size() ? &Pids[Index] : nullptr;
}

const TPidObd* TObdSide::Pid(int Index) const
{
    return const_cast<TObdSide*>(this)->Pid(Index);
}

void TObdSide::NoteWayState(std::uint8_t Context, std::uint8_t WayLinkState)
{
    // Each way keeps its own nibble: with State[0] at 0x05, context 6 reporting 12 gives 0xC5, and
    // the controller's 5 survives.
    const auto nibble = static_cast<std::uint8_t>(WayLinkState & 0x0F);
    State[0] = Context == 6 ? static_cast<std::uint8_t>((State[0] & 0x0F) | nibble << 4)
                            : static_cast<std::uint8_t>((State[0] & 0xF0) | nibble);
}

std::uint8_t TObdSide::WayState(std::int32_t Way) const
{
    return Way == 2 ? State[0] >> 4 : State[0] & 0x0F;
}

bool TObdSide::IsConnected() const
{
    // States 0, 1 and 15 are neither connected nor connecting.
    return LinkState >= 12 && LinkState <= 14;
}

bool TObdSide::IsConnecting() const
{
    return LinkState >= 2 && LinkState <= 11;
}

std::uint8_t TObdSide::PacketClass() const
{
    return Mode == 1 ? 5 : Mode == 2 ? 6 : 0;
}

bool TObdSide::QueueRequest(std::uint8_t Context, std::uint8_t Message)
{
    return FHost.QueueRequest(Context, Message, nullptr, 0, TDeviceChannel::DefaultTimeOut,
        TDeviceChannel::DefaultRetries, 0);
}

bool TObdSide::QueueRequest(std::uint8_t Message)
{
    const std::uint8_t context = PacketClass();
    // Without an access in use nothing is queued and the caller gets false.
    return context != 0 && QueueRequest(context, Message);
}

bool TObdSide::RequestSupportInfo()
{
    return QueueRequest(135);
}

bool TObdSide::RequestPidSelection()
{
    return QueueRequest(133);
}

bool TObdSide::RequestTroubleCodes()
{
    return QueueRequest(3);
}

void TObdSide::ReadTroubleCodes()
{
    TroubleCodes.clear();
    // A request that cannot be queued fails the read at once, as no answer would ever end the
    // wait.
    SetCodeRead(RequestTroubleCodes() ? TCodeRead::Awaited : TCodeRead::Failed);
}

void TObdSide::SetCodeRead(TCodeRead Value)
{
    // Set before the notification, so an owner that asks for CodeRead in response sees the new
    // value.
    FCodeRead = Value;
    FChannel.NotifyOwner(ceObdCodeRead, 0, 0);
}

bool TObdSide::ClearTroubleCodes()
{
    // The list is left alone here; it is emptied and read again when the answer reaches
    // ProcessReply.
    return QueueRequest(4);
}

void TObdSide::AddTroubleCodes(std::int32_t Kind, const std::uint8_t* Words, std::uint32_t Count)
{
    for (std::uint32_t i = 0; Words != nullptr && i < Count; ++i) {
        // Low byte first: 0x20, 0x01 is code 0x0120. A zero word ends the list, and a code that is
        // both stored and pending is kept once for each kind.
        const auto code = static_cast<std::uint16_t>(Words[2 * i] | Words[2 * i + 1] << 8);
        if (code == 0)
            break;
        // A request sent again because its answer was late is answered
        // twice: the second answer lists nothing new.
        const bool listed = std::any_of(TroubleCodes.begin(), TroubleCodes.end(),
            [&](const TBladObd& Record) { return Record.Kind == Kind && Record.Code == code; });
        if (!listed)
            TroubleCodes.push_back({ Kind, code });
    }
}

void TObdSide::LogStatus(const std::uint8_t* Frame, std::uint32_t Length)
{
    // Reads Frame[0] unchecked, so the caller must have ruled out a null or empty frame.
    QString line = QStringLiteral("\t\tOBD(%1 Bytes):\t").arg(Length, 3) + Hex2(Frame[0]);
    // The status bytes in columns, byte 3 set apart; the PID values follow.
    for (std::uint32_t i = 1; i < std::min<std::uint32_t>(Length, StatusFrameMinimum); ++i)
        line += Hex2(Frame[i]).rightJustified(i == 3 ? 4 : 3);
    if (Length > StatusFrameMinimum)
        line += QStringLiteral("  ")
            + MyString::ByteString2HexW(Frame + StatusFrameMinimum, Length - StatusFrameMinimum, QLatin1Char(' '),
                false, true);
    FHost.LogText(line, ColourPurple);
}

void TObdSide::HandleStatus(const std::uint8_t* Frame, std::uint32_t Length)
{
    // From here on the length checks also cover a null frame.
    if (Frame == nullptr)
        Length = 0;
    if (FHost.HasLogHandler() && FLogLiveValues && Length != 0)
        LogStatus(Frame, Length);

    // Taken before LinkState is overwritten; the comparison below finds the moment of connecting.
    const bool wasConnected = IsConnected();
    if (Length >= StatusFrameMinimum) {
        // A first byte of 0xC6 gives link state 12 and step 6.
        LinkState = Frame[0] >> 4;
        LinkStep = Frame[0] & 0x0F;
        ErrorFlags = Frame[1];
        // A zero does not erase the last nonzero value; the same holds for byte 4.
        if (Frame[3] != 0)
            StatusByte3 = Frame[3];
        if (Frame[4] != 0)
            StatusByte4 = Frame[4];
    } else {
        // A missing or short frame counts as no status, which also ends a connection.
        LinkState = 15;
        LinkStep = 0;
        ErrorFlags = 0;
    }
    const bool nowConnected = IsConnected();
    // The ECU list is valid only within one unbroken connection; the support reply fills it again.
    if (!(wasConnected && nowConnected))
        EcuList.clear();
    // Each status frame is a chance to regain a lost session; nothing is sent while one is asked
    // for or running.
    if (Mode == 2)
        FModule.RenewSessionIfNeeded(false);
    if (nowConnected && !wasConnected) {
        // Asked once per connection, and in this order: the support reply clears the Fixed and
        // Listed marks that the selection reply then sets.
        RequestSupportInfo();
        RequestPidSelection();
    }
    // Values are read only when bits 2 and 3 of byte 2 hold 1: 0x04 passes, 0x08 does not.
    if (Length == 0 || !IsConnected() || Length < StatusFrameMinimum || ((Frame[2] >> 2) & 3) != 1)
        return;
    // PID number, then as many value bytes as its descriptor holds.
    for (std::uint32_t i = StatusFrameMinimum; i < Length;) {
        TPidObd* pid = Pid(Frame[i]);
        ++i;
        if (pid == nullptr)
            continue;
        pid->SetData(Frame + i, Length - i, 0, 0);
        // A value cut off by the end of the frame stops the loop exactly at Length.
        i += std::min(pid->DataSize(), Length - i);
    }
}

void TObdSide::HandleSupportInfo(const std::uint8_t* Packet, std::uint32_t Length)
{
    constexpr std::uint32_t MapSize = MorvDeviceDef::SupportedPidMapSize;
    // Without the full support map the table and the ECU list stay as they were.
    if (Packet == nullptr || Length < HeaderSize + MapSize)
        return;
    const std::uint8_t* data = Packet + HeaderSize;
    const std::span<const std::uint8_t, MapSize> map(data, MapSize);
    for (TPidObd& pid : Pids) {
        pid.Fixed = false;
        pid.Listed = false;
        pid.Supported = MorvDeviceDef::IsObdPidSupported(map, pid.Pid);
    }

    // The answering ECUs, the one the module has selected in brackets; the
    // stored address is added when it did not answer and none is selected.
    const std::uint32_t rest = Length - HeaderSize - MapSize;
    EcuList.clear();
    if (rest >= 1) {
        const std::uint8_t listByte = data[MapSize];
        // Limited by the whole addresses received, by four, and by the low nibble. With 9 bytes
        // left and a list byte of 0x23, 8 / 4 = 2 addresses are read although the nibble says 3;
        // the high nibble selects index 1, the second.
        const std::uint32_t count = std::min<std::uint32_t>(std::min<std::uint32_t>(rest - 1, 16) / 4, listByte & 0x0F);
        const auto current = static_cast<std::uint32_t>(EcuAddress());
        const int selectedIndex = (listByte >> 4) - 1;
        auto addressAt = [&](std::uint32_t i) { return qFromBigEndian<std::uint32_t>(data + MapSize + 1 + 4 * i); };
        const bool selectionValid = selectedIndex >= 0 && static_cast<std::uint32_t>(selectedIndex) < count;
        const std::uint32_t selected = selectionValid ? addressAt(selectedIndex) : current;
        // Stays true only if no valid selection came and none of the listed addresses is the
        // stored one.
        bool missing = !selectionValid;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t address = addressAt(i);
            if (i > 0)
                EcuList += QStringLiteral(", ");
            EcuList += address == selected ? QStringLiteral("[ %1 ]").arg(EcuText(address)) : EcuText(address);
            if (missing)
                missing = address != current;
        }
        // With 0x10 and 0x18 answering, none selected and 0x11 stored, the text is "$10, $18, [
        // $11 ]".
        if (missing) {
            if (count > 0)
                EcuList += QStringLiteral(", ");
            EcuList += QStringLiteral("[ %1 ]").arg(EcuText(current));
        }
    }
    FChannel.NotifyOwner(ceObdSupportInfo, 0, 0);
}

void TObdSide::HandlePidSelection(const std::uint8_t* Data, std::uint32_t Length)
{
    if (Length < 2)
        return;
    // The first byte says how many leading entries are fixed, the second how long the list is. For
    // 2, 3, 12, 13, 5, PIDs 12 and 13 are fixed and listed, PID 5 only listed.
    const std::uint32_t own = Data[0];
    const std::uint32_t listLength = std::min<std::uint32_t>(Data[1], Length - 2);
    const std::uint8_t* list = Data + 2;
    for (std::size_t n = 1; n < Pids.size(); ++n) {
        TPidObd& pid = Pids[n];
        const std::uint8_t* found = std::find(list, list + listLength, static_cast<std::uint8_t>(pid.Pid));
        const auto position = static_cast<std::uint32_t>(found - list);
        // A PID not found gets position listLength, so the second test keeps it unfixed even when
        // own exceeds the list.
        pid.Fixed = position < own && position < listLength;
        pid.Listed = position < listLength;
    }
    FChannel.NotifyOwner(ceObdPidSelection, 0, 0);
}

void TObdSide::ProcessReply(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Packet,
    std::uint32_t Length)
{
    // Length must cover the packet header, as the subtraction below is unsigned.
    const std::uint8_t* data = Packet + HeaderSize;
    const std::uint32_t length = Length - HeaderSize;
    switch (Message) {
    case 3:
        // A read runs in two steps, message 3 and then 7. The second goes to the context that
        // answered, whatever Mode is by then; only its reply makes the read Answered. An odd last
        // byte is dropped by the halving.
        AddTroubleCodes(TBladObd::Stored, data, length / 2);
        // The read ends with the pending codes.
        FCodeRead = QueueRequest(Context, 7) ? TCodeRead::Awaited : TCodeRead::Failed;
        FChannel.NotifyOwner(ceObdStoredCodes, 0, 0);
        break;
    case 4:
        // The codes are gone only if the vehicle says so, hence a fresh read after the erase.
        ReadTroubleCodes();
        break;
    case 7:
        AddTroubleCodes(TBladObd::Pending, data, length / 2);
        FCodeRead = TCodeRead::Answered;
        FChannel.NotifyOwner(ceObdPendingCodes, 0, 0);
        break;
    case 10:
        FChannel.NotifyOwner(ceObdMessage10, 0, 0);
        break;
    case 133:
        HandlePidSelection(data, length);
        break;
    case 134:
        QueueRequest(Context, 133);
        break;
    case 135:
        // Gets the whole packet, since this handler skips the header itself.
        HandleSupportInfo(Packet, Length);
        break;
    default:
        break;
    }
}
