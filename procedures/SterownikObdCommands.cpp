// OBD operations the OBD pages call: the PID selection the module is to
// read, and the ECU address and user PIDs kept in the OBD settings.
#include "controller/TSterownik.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketTypes.h"
#include "link/TMorvConnection.h"
#include "link/TMorvPacketSet.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int EcuAddressSetting = 200;
constexpr int UserPidsSetting = 208;
constexpr std::uint8_t PidSelectionMessage = 134;
constexpr std::size_t MaxPidSelection = 255;

// Stores a 32-bit little-endian value at Address of the block that holds the
// OBD settings and writes its four bytes, unless it is there already.
void StoreObdWord(TSterownik& Model, int Address, std::uint32_t Value)
{
    const std::int32_t mode = Model.ObdType();
    if (mode != 1 && mode != 2)
        return;
    std::uint8_t* block = mode == 1 ? Model.Settings.data() : Model.ObdModuleSettings.data();
    if (qFromLittleEndian<std::uint32_t>(block + Address) == Value)
        return;
    qToLittleEndian(Value, block + Address);
    if (mode == 1)
        Model.WriteSettingsRange(Address, 4);
    else
        Model.WriteObdModuleBytes(Address, 4);
}

} // namespace

bool TSterownik::SendPidSelection(const std::vector<std::uint8_t>& Pids)
{
    const std::uint8_t context = ObdClass();
    if (FLink == nullptr || context == 0)
        return false;
    const auto n = static_cast<std::uint32_t>(std::min(Pids.size(), MaxPidSelection));
    std::vector<std::uint8_t> packet(MorvPacketHeader1_t_::DataOffset + 1 + n);
    auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(packet.data());
    header->Initialize(0, context, PidSelectionMessage, static_cast<std::uint16_t>(n + 1));
    if (IsForSecondController(context, PidSelectionMessage))
        header->Dev.Value |= 1;
    header->Data()[0] = static_cast<std::uint8_t>(n);
    std::copy_n(Pids.begin(), n, header->Data() + 1);
    header->PrepareSend(true);
    TMorvPacketsMsg reply;
    TMorvPacketSet::PacketsMsgFromHeader1(reply, packet.data(), static_cast<unsigned>(packet.size()), ProgModeAny);
    return FLink->SendPacketData(packet.data(), static_cast<std::uint32_t>(packet.size()),
        FLink->CalculateTxTimeOut(n + 13) + DefaultTimeOut, &reply, 0, DefaultRetries, 0);
}

QString TSterownik::ObdEcuAddressText() const
{
    return QStringLiteral("%1").arg(static_cast<std::uint32_t>(GetObdEcuAddress()), 8, 16, QLatin1Char('0')).toUpper();
}

void TSterownik::SetObdEcuAddress(std::uint32_t Address)
{
    StoreObdWord(*this, EcuAddressSetting, Address);
}

void TSterownik::SetObdUserPid(std::uint32_t Pids)
{
    StoreObdWord(*this, UserPidsSetting, Pids);
}
