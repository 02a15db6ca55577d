// What the OBD side keeps in the OBD settings: the ECU address, the user PIDs
// and the erase counter; and the PID selection the OBD access is to read.
#include "controller/TObdSide.h"

#include "controller/TDeviceChannel.h"
#include "controller/TObdSideHost.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketTypes.h"
#include "link/TMorvConnection.h"
#include "link/TMorvPacketSet.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int EcuAddressSetting = 200;
constexpr int UserPidsSetting = 208;
constexpr int EraseCounterSetting = 194;
constexpr std::uint8_t PidSelectionMessage = 134;
constexpr std::size_t MaxPidSelection = 255;

} // namespace

bool TObdSide::SendPidSelection(const std::vector<std::uint8_t>& Pids)
{
    const std::uint8_t context = PacketClass();
    TMorvConnection* link = FChannel.Link();
    if (link == nullptr || context == 0)
        return false;
    const auto n = static_cast<std::uint32_t>(std::min(Pids.size(), MaxPidSelection));
    std::vector<std::uint8_t> packet(MorvPacketHeader1_t_::DataOffset + 1 + n);
    auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(packet.data());
    header->Initialize(0, context, PidSelectionMessage, static_cast<std::uint16_t>(n + 1));
    if (FHost.IsForSecondController(context, PidSelectionMessage))
        header->Dev.Value |= 1;
    header->Data()[0] = static_cast<std::uint8_t>(n);
    std::copy_n(Pids.begin(), n, header->Data() + 1);
    header->PrepareSend(true);
    TMorvPacketsMsg reply;
    TMorvPacketSet::PacketsMsgFromHeader1(reply, packet.data(), static_cast<unsigned>(packet.size()), ProgModeAny);
    return link->SendPacketData(packet.data(), static_cast<std::uint32_t>(packet.size()),
        link->CalculateTxTimeOut(n + 13) + TDeviceChannel::DefaultTimeOut, &reply, 0, TDeviceChannel::DefaultRetries,
        0);
}

std::int32_t TObdSide::EcuAddress() const
{
    const std::uint8_t* block = FHost.ObdSettingsBlock(Mode == 2 ? 2 : 1);
    return static_cast<std::int32_t>(qFromLittleEndian<std::uint32_t>(block + EcuAddressSetting));
}

QString TObdSide::EcuAddressText() const
{
    return AddressText(static_cast<std::uint32_t>(EcuAddress()));
}

QString TObdSide::AddressText(std::uint32_t Address)
{
    return QStringLiteral("%1").arg(Address, 8, 16, QLatin1Char('0')).toUpper();
}

// Stores a 32-bit little-endian value at Address of the block that holds the
// OBD settings and writes its four bytes, unless it is there already. While
// no way is chosen, as when the program searches, no block takes it and the
// host refuses the write and names it.
void TObdSide::StoreWord(int Address, std::uint32_t Value, const TWriteName& Name)
{
    if (Mode == 1 || Mode == 2) {
        std::uint8_t* block = FHost.ObdSettingsBlock(Mode);
        if (qFromLittleEndian<std::uint32_t>(block + Address) == Value)
            return;
        qToLittleEndian(Value, block + Address);
    }
    FHost.WriteObdSettings(Mode, static_cast<std::uint32_t>(Address), 4, Name);
}

void TObdSide::SetEcuAddress(std::uint32_t Address, const TWriteName& Name)
{
    StoreWord(EcuAddressSetting, Address, Name);
}

void TObdSide::SetUserPid(std::uint32_t Pids, const TWriteName& Name)
{
    StoreWord(UserPidsSetting, Pids, Name);
}

void TObdSide::ResetEraseCounter(const TWriteName& Name)
{
    FHost.WriteSettingByte(EraseCounterSetting, 0, Name);
}
