// The controller's side of the OBD access: the replies of packet classes 5
// (the controller's own OBD) and 6 (the OBD module) that concern the devices
// rather than the vehicle, the map cell a module learns, and what the OBD
// side reads and sets of the controller.
#include "controller/TSterownik.h"

#include "link/MorvPacketHeader1_t_.h"

namespace {

constexpr unsigned HeaderSize = MorvPacketHeader1_t_::DataOffset;
constexpr unsigned StatusFrameMinimum = 5;

} // namespace

void TSterownik::LearnObdMapCell(const std::uint8_t* Frame)
{
    // The live data's status item: its length, the fuel in bits 0-1 of its
    // first byte, and the cell the module is learning at bytes 8 and 9.
    const std::uint8_t* item = StatusItemCopy.data();
    if (!(FDeviceKinds[dkWithObd] || FCaps.IsModel42()) || item[0] <= 8)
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

void TSterownik::HandleObdStatusFrame(const std::uint8_t* Frame, std::uint32_t Length)
{
    FObd.HandleStatus(Frame, Length);
    if (Frame != nullptr && Length != 0)
        FObd.Module().NoteFirmwareRunning();
}

void TSterownik::ProcessObdReply(const std::uint8_t* Packet, std::uint32_t Length)
{
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Packet);
    const std::uint8_t context = header->Dev.Context();
    if (context != 5 && context != 6)
        return;
    TObdModule& module = FObd.Module();
    if (context == TObdModule::Context)
        module.Present = true;
    if (FObd.Mode == 0)
        FObd.SetMode(context == 5 ? 1 : 2);

    const std::uint8_t* data = Packet + HeaderSize;
    const std::uint32_t length = Length - HeaderSize;
    switch (header->Msg) {
    case 129:
        if (length < StatusFrameMinimum)
            break;
        if (FObd.Mode == 2) {
            LearnObdMapCell(data);
            HandleObdStatusFrame(data, length);
        }
        FObd.NoteWayState(context, data[0] >> 4);
        // The shown link state follows the way in use; before a choice, the last to report.
        if (FObd.PacketClass() == context || FObd.PacketClass() == 0)
            FObd.LinkState = data[0] >> 4;
        // The module alone is connected once the evaluation took the line
        // for it; a frame before that may be the connection before's.
        if (module.Present && !FIdentified && FConnectStage >= 10)
            SetLinkResult(3, false);
        module.AppendScannerRecord(Packet, Length);
        NotifyOwner(ceObdStatusFrame, 0, 0);
        break;
    case 139:
        if (context != TObdModule::Context)
            break;
        FObd.TakeModuleSettings(data, length);
        UpdateSettingsAvailability();
        NotifyOwner(ceDtcReactionListChanged, 0, 0);
        break;
    case TObdModule::SettingsWriteMessage:
        // The module's answer to a write says nothing of where it wrote.
        if (context == TObdModule::Context) {
            FObd.SettingsWriteAnswered(2, -1);
            FUnwrittenWrites.Confirmed(context, TObdModule::SettingsWriteMessage, std::nullopt);
        }
        break;
    case 241:
        module.ProcessIdentity(Packet, Length);
        break;
    case 242:
        FUpload.ProcessObdReply(Packet, Length);
        break;
    default:
        FObd.ProcessReply(context, header->Msg, Packet, Length);
        break;
    }
}

std::uint8_t* TSterownik::ObdSettingsBlock(std::int32_t Mode)
{
    return Mode == 2 ? FObd.Module().Settings.data() : Settings.data();
}

const std::uint8_t* TSterownik::ObdSettingsBlock(std::int32_t Mode) const
{
    return Mode == 2 ? FObd.Module().Settings.data() : Settings.data();
}

bool TSterownik::WriteObdSettings(std::int32_t Mode, std::uint32_t Offset, std::uint32_t Count, const TWriteName& Name)
{
    if (Mode == 1)
        return WriteSettingsRange(Offset, Count, Name);
    // With no way chosen nothing takes the write: the gate refuses it, and
    // names it while the program searches.
    const TNamedWrite write(*this, Name, ToObdModule);
    return Mode == 2 && write.CanSend() && FObd.Module().WriteSettings(Offset, Count);
}

bool TSterownik::IsObdSettingsBlockFresh(std::int32_t Mode) const
{
    return Mode == 2 ? FObd.Module().SessionState() < 4 : FConnectStage < 3;
}

bool TSterownik::ControllerFirmwareFrom(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month,
    std::uint8_t Day) const
{
    return FIdentified && FCaps.HasFeature(Hardware, Year, Month, Day);
}
