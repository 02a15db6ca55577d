// The OBD side of the model: the PID table, the requests to the OBD access in
// use (the controller itself, packet class 5, or the OBD module, class 6), the
// status frame and the replies of both classes.
#include "controller/TSterownik.h"

#include "foundation/DeviceMaps.h"
#include "foundation/MyString.h"
#include "link/MorvPacketHeader1_t_.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <span>

namespace {

constexpr unsigned HeaderSize = MorvPacketHeader1_t_::DataOffset;
constexpr std::uint32_t ColourPurple = 0x800080;
constexpr int EcuAddressSetting = 200;
constexpr unsigned StatusFrameMinimum = 5;

// Fill-in mask of a PID without its own: one # per byte, the bytes grouped by
// four from the end.
QString HexMask(unsigned ByteCount)
{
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

void TSterownik::DefineObdPid(std::uint8_t Pid, unsigned ByteCount, double Offset, double Scale, std::int32_t UnitIndex,
    const char* Format)
{
    if (ObdPids.size() <= Pid)
        ObdPids.resize(Pid + 1u);
    TPidObd pid;
    pid.Pid = Pid;
    pid.Data.assign(ByteCount, 0);
    pid.Offset = Offset;
    pid.Scale = Scale;
    pid.UnitIndex = UnitIndex;
    pid.Format = Format != nullptr ? QString::fromUtf8(Format) : HexMask(ByteCount);
    ObdPids[Pid] = std::move(pid);
}

TPidObd* TSterownik::GetObdPid(int Index)
{
    return Index >= 0 && static_cast<std::size_t>(Index) < ObdPids.size() ? &ObdPids[Index] : nullptr;
}

const TPidObd* TSterownik::GetObdPid(int Index) const
{
    return const_cast<TSterownik*>(this)->GetObdPid(Index);
}

bool TSterownik::IsObdConnected() const
{
    return ObdLinkState >= 12 && ObdLinkState <= 14;
}

std::uint8_t TSterownik::ObdClass() const
{
    return Obd.Mode == 1 ? 5 : Obd.Mode == 2 ? 6 : 0;
}

bool TSterownik::QueueObdRequest(std::uint8_t Message)
{
    const std::uint8_t context = ObdClass();
    return context != 0 && QueueRequest(context, Message, nullptr, 0, DefaultTimeOut, DefaultRetries, 0);
}

bool TSterownik::RequestObdSupportInfo()
{
    return QueueObdRequest(135);
}

bool TSterownik::RequestObdPidSelection()
{
    return QueueObdRequest(133);
}

bool TSterownik::RequestObdTroubleCodes()
{
    return QueueObdRequest(3);
}

void TSterownik::ReadObdTroubleCodes()
{
    ObdTroubleCodes.clear();
    RequestObdTroubleCodes();
}

bool TSterownik::ClearObdTroubleCodes()
{
    return QueueObdRequest(4);
}

bool TSterownik::RequestObdModuleSettings()
{
    return FObdModuleBootByte == 0 && QueueRequest(6, 139, nullptr, 0, DefaultTimeOut, DefaultRetries, 0);
}

void TSterownik::AddObdTroubleCodes(std::int32_t Kind, const std::uint8_t* Words, std::uint32_t Count)
{
    for (std::uint32_t i = 0; Words != nullptr && i < Count; ++i) {
        const auto code = static_cast<std::uint16_t>(Words[2 * i] | Words[2 * i + 1] << 8);
        if (code == 0)
            break;
        ObdTroubleCodes.push_back({ Kind, code });
    }
}

std::int32_t TSterownik::GetObdEcuAddress() const
{
    const std::uint8_t* block = Obd.Mode == 2 ? ObdModuleSettings.data() : Settings.data();
    std::uint32_t address;
    std::memcpy(&address, block + EcuAddressSetting, sizeof address);
    return static_cast<std::int32_t>(qFromLittleEndian(address));
}

void TSterownik::LogObdStatus(const std::uint8_t* Frame, std::uint32_t Length)
{
    QString line = QStringLiteral("\t\tOBD(%1 Bytes):\t").arg(Length, 3) + Hex2(Frame[0]);
    // The status bytes in columns, byte 3 set apart; the PID values follow.
    for (std::uint32_t i = 1; i < std::min<std::uint32_t>(Length, StatusFrameMinimum); ++i)
        line += Hex2(Frame[i]).rightJustified(i == 3 ? 4 : 3);
    if (Length > StatusFrameMinimum)
        line += QStringLiteral("  ")
            + MyString::ByteString2HexW(Frame + StatusFrameMinimum, Length - StatusFrameMinimum, QLatin1Char(' '),
                false, true);
    LogText(line, ColourPurple);
}

void TSterownik::HandleObdStatus(const std::uint8_t* Frame, std::uint32_t Length)
{
    if (Frame == nullptr)
        Length = 0;
    if (HasLogHandler() && FLogObdLiveValues && Length != 0)
        LogObdStatus(Frame, Length);

    const bool wasConnected = IsObdConnected();
    if (Length >= StatusFrameMinimum) {
        ObdLinkState = Frame[0] >> 4;
        ObdLinkStep = Frame[0] & 0x0F;
        ObdErrorFlags = Frame[1];
        if (Frame[3] != 0)
            ObdStatusByte3 = Frame[3];
        if (Frame[4] != 0)
            ObdStatusByte4 = Frame[4];
    } else {
        ObdLinkState = 15;
        ObdLinkStep = 0;
        ObdErrorFlags = 0;
    }
    const bool nowConnected = IsObdConnected();
    if (!(wasConnected && nowConnected))
        Obd.EcuList.clear();
    if (Obd.Mode == 2)
        RenewSessionIfNeeded(false);
    if (nowConnected && !wasConnected) {
        RequestObdSupportInfo();
        RequestObdPidSelection();
    }
    if (Length == 0)
        return;

    ObdModuleIdentity[0] = 0;
    if (!IsObdConnected() || Length < StatusFrameMinimum || ((Frame[2] >> 2) & 3) != 1)
        return;
    // PID number, then as many value bytes as its descriptor holds.
    for (std::uint32_t i = StatusFrameMinimum; i < Length;) {
        TPidObd* pid = GetObdPid(Frame[i]);
        ++i;
        if (pid == nullptr)
            continue;
        pid->SetData(Frame + i, Length - i, 0, 0);
        i += std::min(pid->DataSize(), Length - i);
    }
}

void TSterownik::HandleObdSupportInfo(const std::uint8_t* Packet, std::uint32_t Length)
{
    constexpr std::uint32_t MapSize = MorvDeviceDef::SupportedPidMapSize;
    if (Packet == nullptr || Length < HeaderSize + MapSize)
        return;
    const std::uint8_t* data = Packet + HeaderSize;
    const std::span<const std::uint8_t, MapSize> map(data, MapSize);
    for (TPidObd& pid : ObdPids) {
        pid.Fixed = false;
        pid.Listed = false;
        pid.Supported = MorvDeviceDef::IsObdPidSupported(map, pid.Pid);
    }

    // The answering ECUs, the one the module has selected in brackets; the
    // stored address is added when it did not answer and none is selected.
    const std::uint32_t rest = Length - HeaderSize - MapSize;
    Obd.EcuList.clear();
    if (rest >= 1) {
        const std::uint8_t listByte = data[MapSize];
        const std::uint32_t count = std::min<std::uint32_t>(std::min<std::uint32_t>(rest - 1, 16) / 4, listByte & 0x0F);
        const auto current = static_cast<std::uint32_t>(GetObdEcuAddress());
        const int selectedIndex = (listByte >> 4) - 1;
        auto addressAt = [&](std::uint32_t i) { return qFromBigEndian<std::uint32_t>(data + MapSize + 1 + 4 * i); };
        const bool selectionValid = selectedIndex >= 0 && static_cast<std::uint32_t>(selectedIndex) < count;
        const std::uint32_t selected = selectionValid ? addressAt(selectedIndex) : current;
        bool missing = !selectionValid;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t address = addressAt(i);
            if (i > 0)
                Obd.EcuList += QStringLiteral(", ");
            Obd.EcuList += address == selected ? QStringLiteral("[ %1 ]").arg(EcuText(address)) : EcuText(address);
            if (missing)
                missing = address != current;
        }
        if (missing) {
            if (count > 0)
                Obd.EcuList += QStringLiteral(", ");
            Obd.EcuList += QStringLiteral("[ %1 ]").arg(EcuText(current));
        }
    }
    NotifyOwner(ceObdSupportInfo, 0, 0);
}

void TSterownik::HandleObdPidSelection(const std::uint8_t* Data, std::uint32_t Length)
{
    if (Length < 2)
        return;
    const std::uint32_t own = Data[0];
    const std::uint32_t listLength = std::min<std::uint32_t>(Data[1], Length - 2);
    const std::uint8_t* list = Data + 2;
    for (std::size_t n = 1; n < ObdPids.size(); ++n) {
        TPidObd& pid = ObdPids[n];
        const std::uint8_t* found = std::find(list, list + listLength, static_cast<std::uint8_t>(pid.Pid));
        const auto position = static_cast<std::uint32_t>(found - list);
        pid.Fixed = position < own && position < listLength;
        pid.Listed = position < listLength;
    }
    NotifyOwner(ceObdPidSelection, 0, 0);
}

void TSterownik::LearnObdMapCell(const std::uint8_t* Frame)
{
    // The live data's status item: its length, the fuel in bits 0-1 of its
    // first byte, and the cell the module is learning at bytes 8 and 9.
    const std::uint8_t* item = StatusItemCopy.data();
    if (!(FDeviceKinds[dkWithObd] || IsModel42()) || item[0] <= 8)
        return;
    const int fuel = item[1] & 3;
    if (fuel != 0 && fuel != 3)
        return;
    const int page = fuel == 0 ? 0 : 1;
    // A map read from the controller is not overwritten by the module's learning.
    if (FMapReceived[page] & 1)
        return;
    const std::uint8_t row = item[8], column = item[9];
    if (row < MapWidth && column < MapWidth)
        ObdMaps[page][row * MapWidth + column] = Frame[3];
}

void TSterownik::ProcessObdReply(const std::uint8_t* Packet, std::uint32_t Length)
{
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Packet);
    const std::uint8_t context = header->Dev.Context();
    if (context != 5 && context != 6)
        return;
    if (context == 6)
        FObdModulePresent = true;
    if (Obd.Mode == 0)
        SetObdMode(context == 5 ? 1 : 2);

    const std::uint8_t* data = Packet + HeaderSize;
    const std::uint32_t length = Length - HeaderSize;
    switch (header->Msg) {
    case 3:
        AddObdTroubleCodes(TBladObd::Stored, data, length / 2);
        NotifyOwner(ceObdStoredCodes, 0, 0);
        QueueRequest(context, 7, nullptr, 0, DefaultTimeOut, DefaultRetries, 0);
        break;
    case 4:
        ReadObdTroubleCodes();
        break;
    case 7:
        AddObdTroubleCodes(TBladObd::Pending, data, length / 2);
        NotifyOwner(ceObdPendingCodes, 0, 0);
        break;
    case 10:
        NotifyOwner(ceObdMessage10, 0, 0);
        break;
    case 129:
        if (length < StatusFrameMinimum)
            break;
        if (Obd.Mode == 2) {
            LearnObdMapCell(data);
            HandleObdStatus(data, length);
        }
        ObdLinkState = data[0] >> 4;
        if (FObdModulePresent && !FIdentified)
            SetLinkResult(3, false);
        AppendObdScannerRecord(Packet, Length);
        NotifyOwner(ceObdStatusFrame, 0, 0);
        break;
    case 133:
        HandleObdPidSelection(data, length);
        break;
    case 134:
        QueueRequest(context, 133, nullptr, 0, DefaultTimeOut, DefaultRetries, 0);
        break;
    case 135:
        HandleObdSupportInfo(Packet, Length);
        break;
    case 139:
        if (context != 6)
            break;
        std::memcpy(ObdModuleSettings.data(), data, std::min<std::size_t>(length, ObdModuleSettings.size()));
        LoadModuleDtcList();
        FObdSessionState = 4;
        UpdateSettingsAvailability();
        NotifyOwner(ceDtcReactionListChanged, 0, 0);
        break;
    case 241:
        ProcessObdModuleIdentity(Packet, Length);
        break;
    case 242:
        FUpload.ProcessObdReply(Packet, Length);
        break;
    default:
        break;
    }
}
