// Read requests and commands the reply dispatcher chains, and the inspection
// of the transmit queue for reads and writes of the settings block.
#include "controller/ControllerCommand.h"
#include "controller/TSterownik.h"

#include "link/TMorvConnection.h"

namespace {

// A read (context 1, when Reads) or write (context 2, when Writes) of the
// memory area from the PC.
bool IsAreaTraffic(const TTxQueItem& Item, std::uint8_t Area, bool Reads, bool Writes)
{
    if (Item.Reply.Type != 0 || Item.Packet.size() < 6)
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(Item.Packet.data()) + Item.RequestOffset;
    // Bytes 4 and 5 of the request must lie inside the packet, which may hold other data before
    // the request.
    if (Item.RequestOffset + 6 > static_cast<std::size_t>(Item.Packet.size()))
        return false;
    const std::uint8_t device = bytes[4];
    // The device byte holds the type in its top three bits and the context in bits 1 to 3. Bytes
    // 0x02 and 0x80 are thus a PC read of area 8, page 0.
    const std::uint8_t context = (device >> 1) & 7;
    return (device >> 5) == 0 && ((Reads && context == 1) || (Writes && context == 2)) && (bytes[5] >> 4) == Area;
}

bool IsSettingsTraffic(const TTxQueItem& Item, bool WithWrites)
{
    return IsAreaTraffic(Item, 8, true, WithWrites);
}

} // namespace

bool TSterownik::IsSettingsReadItem(const TTxQueItem& Item) const
{
    return IsSettingsTraffic(Item, false);
}

// Looks at the waiting items and leaves out the current one, which ProcessSettingsReply may just
// be answering.
bool TSterownik::IsSettingsReadWaiting() const
{
    if (!FLink)
        return false;
    for (const auto& item : FLink->GetTxQue())
        if (IsSettingsReadItem(item))
            return true;
    return false;
}

bool TSterownik::IsSettingsReadQueued() const
{
    return IsSettingsReadWaiting() || (FLink && IsSettingsReadItem(FLink->GetCurTxItem()));
}

// The current item counts as well, since a write on its way is newer than a read reply arriving
// now.
bool TSterownik::IsAreaWriteQueued(std::uint8_t Area) const
{
    if (!FLink)
        return false;
    for (const auto& item : FLink->GetTxQue())
        if (IsAreaTraffic(item, Area, false, true))
            return true;
    return IsAreaTraffic(FLink->GetCurTxItem(), Area, false, true);
}

bool TSterownik::IsSettingsTrafficQueued() const
{
    if (!FLink)
        return false;
    for (const auto& item : FLink->GetTxQue())
        if (IsSettingsTraffic(item, true))
            return true;
    // The read in flight is the one being answered; a write in flight is newer.
    const TTxQueItem& current = FLink->GetCurTxItem();
    return IsSettingsTraffic(current, true) && !IsSettingsReadItem(current);
}

// Returns false without sending when a settings read is already waiting or current, so repeated
// calls do not pile up reads.
bool TSterownik::RequestSettings()
{
    return !IsSettingsReadQueued() && SendRequest(8, 0);
}

bool TSterownik::RequestErrorLists()
{
    // OnPollTimer counts this down per 100-ms tick, so the next automatic refresh is about 10 s
    // away. Requests made for other reasons postpone it too.
    FPageRefreshCountdown = 100;
    return QueueRequest(0, 2, nullptr, 0, DefaultTimeOut, DefaultRetries, 0);
}

bool TSterownik::RequestRefuelLog()
{
    // Cleared even if the firmware is too old for the log, otherwise ProcessLiveReply would come
    // back here with each idle frame.
    FRefuelling = false;
    return ActiveBlock.IsFirmwareFrom(20101029) && SendRequest(9, 6);
}

bool TSterownik::ReidentifySelected()
{
    // The same countdown paces AdvanceOperatingTime: it runs at every tenth tick, once a second,
    // until the next identification.
    FPageRefreshCountdown = 100;
    return SendIdentify(FSelectedController == 2, false, DefaultTimeOut, 0);
}

bool TSterownik::SendInjectorMask(std::uint8_t Mask)
{
    return SendShortCommand(cmdInjectorMask, Mask, DefaultTimeOut, DefaultRetries);
}

bool TSterownik::RequestFuelSwitchWhenIdle()
{
    // The switch command goes out only to an identified controller and not during calibration.
    return FIdentified && !Calibration.Calibrating && SendFuelSwitch();
}

void TSterownik::OnTransferWindowKeyUp(std::uint16_t Key)
{
    constexpr std::uint16_t F1 = 112;
    if (Key == F1)
        RequestFuelSwitchWhenIdle();
}
