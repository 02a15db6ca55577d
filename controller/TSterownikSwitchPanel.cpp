// The controller's side of the switch panel: what the panel link and the
// firmware upload read of it, and what a panel's packet means to the
// controller itself.
#include "controller/TSterownik.h"

#include "link/MorvPacketHeader2_t_.h"

namespace {

constexpr unsigned H2 = MorvPacketHeader2_t_::DataOffset;
constexpr std::uint8_t PC = 1, Controller = 2, Panel = 4;

} // namespace

const std::uint8_t* TSterownik::PanelInfo() const
{
    return FSwitchPanel.Info.data();
}

bool TSterownik::IsCalibrating() const
{
    return Calibration.Calibrating;
}

std::uint8_t TSterownik::PanelDisplayLevel() const
{
    return SwitchDisplayLevel;
}

// Index must lie within FPassThroughLimits. Entry 0 bounds the firmware blocks sent to the panel.
void TSterownik::SetPassThroughLimit(int Index, std::int32_t Limit)
{
    FPassThroughLimits[Index] = Limit;
}

// Adds 32 when there are controller errors and 64 when there are OBD trouble codes: a live word of
// 0x0001 with both becomes 0x0061.
std::uint16_t TSterownik::SwitchPanelStatusWord() const
{
    return static_cast<std::uint16_t>(
        FLiveStatusWord | (ControllerErrors.empty() ? 0 : 32) | (FObd.TroubleCodes.empty() ? 0 : 64));
}

void TSterownik::ActOnBusPacket(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (Packet == nullptr || Length < H2)
        return;
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(Packet);
    const std::uint8_t* data = Packet + H2;
    const std::uint8_t message = header->Msg;

    const int phase = PollPhase();
    // A session of 0 towards the panel starts connecting, unless that is already under way. In
    // ppConnecting the queue must be empty too, so a waiting request is not doubled.
    if (header->First == Controller && header->Second == Panel && header->Session == 0 && FConnectStage == 0
        && !FIdentified && (phase == ppEvaluating || (phase == ppConnecting && IsTxQueueEmpty())))
        StartConnectProcedure(false, false);

    // Length is tested before data[0] is read. The byte needs bit 0 clear and another bit set:
    // 0x02 switches the fuel, 0x00 and 0x03 do not.
    if (!Calibration.Calibrating && header->First == Panel && header->Second == PC && (message == 7 || message == 129)
        && Length > H2 && !FSwitch.ControllerHandlesPanelButton(message) && (data[0] & 0xFE) && !(data[0] & 1))
        SendFuelSwitch();
}
