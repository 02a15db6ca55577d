#pragma once
// What the model's self-contained pieces (the switch-panel link, the firmware
// upload, the OBD side) reach of the controller object: the packet link, the
// device packets of the transmitter, the pass-through limits, the owner's
// events and the clock. The controller object implements it.
#include "controller/TControllerEvent.h"

#include <cstdint>

class TMorvConnection;
struct TTxQueItem;

class TDeviceChannel {
public:
    // Flags of a transmit-queue item's UserData.
    static constexpr std::int32_t udDevicePacket = 1;
    static constexpr std::int32_t udPassThrough = 2;
    // Reply time-out of ordinary requests.
    static constexpr std::uint32_t DefaultTimeOut = 250;
    // Retries of ordinary requests.
    static constexpr std::uint32_t DefaultRetries = 11;

    virtual TMorvConnection* Link() const = 0;
    virtual bool IsLinkValid() const = 0;
    // A packet of the message to the device waits in the queue or is in flight.
    virtual bool IsCommandQueued(std::uint8_t Device, std::uint8_t Message) const = 0;
    // An addressed write of the message at Offset waits in the queue, not yet sent.
    virtual bool IsWriteWaiting(std::uint8_t Context, std::uint8_t Message, std::uint32_t Offset) const = 0;
    // Protocol-2 packets to bus devices behind the controller.
    virtual bool QueueDevicePacket(TTxQueItem*& Item, std::uint8_t*& Header, std::uint32_t PacketLength,
        std::uint8_t SecondDevice, std::uint8_t Message, std::uint8_t FirstDevice, std::uint8_t Argument)
        = 0;
    virtual bool FinishDevicePacket(TTxQueItem& Item, std::uint8_t* Header, std::uint32_t ExtraTimeOut, bool LeadIn,
        bool AwaitReply)
        = 0;
    virtual bool SendDevicePacket(std::uint8_t SecondDevice, std::uint8_t Message, const std::uint8_t* Data,
        std::uint32_t Length, std::uint32_t ExtraTimeOut, std::uint32_t Retries, bool AwaitReply,
        std::uint8_t FirstDevice, std::uint8_t Argument)
        = 0;
    virtual bool SendDeviceCommand(std::uint8_t SecondDevice, std::uint8_t Message, std::uint32_t ExtraTimeOut,
        std::uint32_t Retries, bool AwaitReply, std::uint8_t FirstDevice, std::uint8_t Argument)
        = 0;
    // A write of Count bytes at Offset of a device's block went in a
    // packet, under the write now open; its answer, or its loss told by the
    // device's own report, settles it.
    virtual void AwaitDeviceWrite(std::uint8_t Device, std::uint8_t Message, std::uint32_t Offset, std::uint32_t Count)
        = 0;
    virtual void SettleDeviceWrite(std::uint8_t Device, std::uint8_t Message, std::uint32_t Offset) = 0;
    // The longest packet the controller passes on (0 towards the device, 1
    // back from it); -1 without a limit.
    virtual std::int32_t PassThroughLimit(int Index) const = 0;
    virtual void NotifyOwner(TControllerEvent Code, std::intptr_t Argument1, std::intptr_t Argument2) = 0;
    // Milliseconds of the system's tick.
    virtual std::uint64_t Now() const = 0;

protected:
    ~TDeviceChannel() = default;
};
