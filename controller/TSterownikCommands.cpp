// The controller's named commands, the reads of its history and refuel
// pages, the request byte of the live data, and the inspection of queued
// device packets.
#include "controller/TNamedWrite.h"
#include "controller/TSterownik.h"

#include "controller/ControllerCommand.h"

#include "controller/calibration/TKalibracja.h"
#include "foundation/TPrecTimer.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TMorvConnection.h"

namespace {

constexpr unsigned H2 = MorvPacketHeader2_t_::DataOffset;
constexpr std::uint32_t BootOnTimeOut = 500;
constexpr std::uint32_t BootOffTimeOut = 1500;
constexpr std::uint8_t CylinderCountAddress = 1;
constexpr int SwitchingMethodAddress = 125;
constexpr int EngineSpeedValue = 1;
constexpr int FirmwareChangeKind = 4;

} // namespace

// ---- commands

bool TSterownik::Command(std::uint8_t Message, std::uint8_t Argument)
{
    return SendShortCommand(Message, Argument, DefaultTimeOut, DefaultRetries);
}

// Works out the complete new mask from the current one, because the command carries the state of
// all injectors at once. The setting at address 125 decides whether one injector, every second one
// or all of them change.
bool TSterownik::InjectorTest(int Injector, bool On)
{
    std::uint8_t mask = FInjectorMask;
    switch (Settings[SwitchingMethodAddress]) {
    case 0:
        // Shifts outside 0 to 7 are kept out; such an injector number leaves the mask as it was,
        // and it is still sent. Switching on injector 2 with mask 0 gives 4.
        if (Injector >= 0 && Injector < 8)
            mask = static_cast<std::uint8_t>(On ? mask | 1u << Injector : mask & ~(1u << Injector));
        break;
    case 1:
        // Changes all injectors of the same parity as the given one, limited by the cylinder count
        // and the 8 bits of the mask. Injector 3 of 6 cylinders covers 1, 3 and 5, which sets the
        // bits 0x2A.
        for (int n = Injector & 1; n < Settings[CylinderCountAddress] && n < 8; n += 2)
            mask = static_cast<std::uint8_t>(On ? mask | 1u << n : mask & ~(1u << n));
        break;
    case 2:
        mask = On ? 255 : 0;
        break;
    default:
        // An unknown method switches everything off, whatever was asked for.
        mask = 0;
        break;
    }
    return SendInjectorMask(mask);
}

bool TSterownik::SendAlgorithm(std::uint8_t Algorithm, const TWriteName& Name)
{
    // The controller takes a while to rebuild its maps for the new algorithm.
    constexpr std::uint32_t TimeOut = 250, Retries = 11;
    // A named object, so that it lives until the return expression has been evaluated and
    // therefore spans the sending. A temporary would be gone before the command.
    const TNamedWrite write(*this, Name);
    return write.CanSend() && SendShortCommand(cmdAlgorithm, Algorithm, TimeOut, Retries);
}

bool TSterownik::SendFactorySettings(const TWriteName& Name)
{
    const TNamedWrite write(*this, Name);
    return write.CanSend() && Command(cmdFactorySettings, 0);
}

bool TSterownik::SendBootOn()
{
    // Polling stops first, so that the clock starts no further requests between the boot command
    // and the identification that follows it.
    FPollClock->SetEnabled(false);
    if (!SendShortCommand(cmdBootOn, static_cast<std::uint8_t>(FSessionNumber), BootOnTimeOut, 0))
        return false;
    SendIdentify(false, false, DefaultTimeOut, DefaultRetries);
    return true;
}

bool TSterownik::SendEraseErrors()
{
    return Command(cmdEraseErrors, 0);
}

bool TSterownik::SendBootOff()
{
    const bool sent = SendShortCommand(cmdBootOff, static_cast<std::uint8_t>(FSessionNumber), BootOffTimeOut, 0);
    // The queue is not cleared on this restart, since the boot command just sent may still be
    // waiting in it. The restart happens even if sending failed; the result only tells the caller.
    StartConnectProcedure(false, false);
    // The firmware changed: recorded once the restarted connection has read
    // the controller's history.
    FHistory.AddPendingKind(FirmwareChangeKind);
    return sent;
}

bool TSterownik::PlayTestSound(std::uint8_t Sound)
{
    return SendSound(Sound);
}

bool TSterownik::SendEraseChangeHistory()
{
    return Command(cmdEraseChangeHistory, static_cast<std::uint8_t>(FSessionNumber));
}

bool TSterownik::StartTightnessTest()
{
    // The command goes out only while the raw engine speed reads 0; otherwise the method returns
    // false without sending.
    return LiveValues[EngineSpeedValue].Raw == 0 && Command(cmdTightnessTest, 0);
}

bool TSterownik::ForcePetrol()
{
    return SendForcedSwitch(false);
}

bool TSterownik::ForceGas()
{
    return SendForcedSwitch(true);
}

// A digital panel is tested step by step from here with the repeat timer, any other switch by a
// single controller command. On refusal the owner is told the reason and the result is false.
bool TSterownik::StartSwitchPanelTest()
{
    if (FSwitch.IsDigitalPanelActive()) {
        if (!FSwitch.CanTestDigitalPanel()) {
            NotifyOwner(ceSwitchTestImpossible, 0, 0);
            return false;
        }
        // The timer is stopped before the counter starts again at 1, so that a tick of an earlier
        // test cannot fall between. The first step is made directly and the timer drives the later
        // ones.
        StopRepeatTimer();
        FLevelTestCounter = 1;
        FSwitchPanel.LevelTestStep(FLevelTestCounter);
        SetRepeatTimer(false);
        return true;
    }
    // Checked before the state of the switch, so that old firmware is reported as such and not as
    // a test that is impossible just now.
    if (!FCaps.SupportsSwitchTestCommand()) {
        NotifyOwner(ceSwitchTestNeedsFirmware, 0, 0);
        return false;
    }
    if (FSwitch.CanRunSwitchTest())
        return Command(cmdSwitchTest, 0);
    NotifyOwner(ceSwitchTestImpossible, 0, 0);
    return false;
}

// ---- reads

bool TSterownik::RequestHistoryArea()
{
    return SendRequest(5, 0);
}

bool TSterownik::RequestArea9Page(std::uint8_t Page)
{
    // Needs an identified controller, unlike the history request above, which goes out without
    // that test.
    return FIdentified && SendRequest(9, Page);
}

// ---- writes

// ---- the live-data request byte

void TSterownik::SetGaugeDataRequest(bool On)
{
    // Only bit 0x40 changes; the calibration bit 0x20 and the low half are kept.
    FLiveRequestByte = static_cast<std::uint8_t>(On ? FLiveRequestByte | 0x40 : FLiveRequestByte & ~0x40);
}

void TSterownik::SetCalibrationDataRequest(bool On)
{
    FLiveRequestByte = static_cast<std::uint8_t>(On ? FLiveRequestByte | 0x20 : FLiveRequestByte & ~0x20);
}

void TSterownik::ResetLiveDataRequest()
{
    // The upper four bits, both request flags among them, survive and the lower four become 10:
    // 0x63 turns into 0x6A.
    FLiveRequestByte = static_cast<std::uint8_t>((FLiveRequestByte & 0xF0) | 10);
}

// ---- queued device packets

std::uint32_t TSterownik::GetItemDevicePacket(const TTxQueItem& Item, const std::uint8_t*& Packet) const
{
    // Set to null first, so that each early return leaves the caller with null and length 0. On
    // success the pointer refers to the item's own bytes and is valid only as long as the item is
    // unchanged.
    Packet = nullptr;
    if (!(Item.UserData & udDevicePacket))
        return 0;
    std::uint32_t at = 0;
    const auto size = static_cast<std::uint32_t>(Item.Packet.size());
    // The lead-in of a pass-through item is skipped only if a full header still fits behind it.
    if ((Item.UserData & udPassThrough) && size >= MorvPacketHeader1_t_::LeadInLength + H2)
        at = MorvPacketHeader1_t_::LeadInLength;
    if (size < at + H2)
        return 0;
    Packet = reinterpret_cast<const std::uint8_t*>(Item.Packet.constData()) + at;
    return size - at;
}

bool TSterownik::IsDevicePacketItem(const TTxQueItem& Item, std::uint8_t Device, std::uint8_t Message) const
{
    const std::uint8_t* packet;
    // A non-zero length guarantees the header's bytes, which the cast below relies on.
    if (GetItemDevicePacket(Item, packet) == 0)
        return false;
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(packet);
    return header->Second == Device && header->Msg == Message;
}

// Searches the queue from its back and then the link's current item as well, so a command that has
// left the queue but is still being handled counts too. Without a link the answer is false.
bool TSterownik::IsCommandQueued(std::uint8_t Device, std::uint8_t Message) const
{
    if (!FLink)
        return false;
    const auto& queue = FLink->GetTxQue();
    for (auto it = queue.rbegin(); it != queue.rend(); ++it)
        if (IsDevicePacketItem(*it, Device, Message))
            return true;
    return IsDevicePacketItem(FLink->GetCurTxItem(), Device, Message);
}
