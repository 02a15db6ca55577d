#pragma once
// What the OBD side needs of the controller object besides its channel: its
// request queue and block writes, the traffic log, the block that holds the
// OBD settings in each access mode and its write, whether that block is newly
// read, the firmware of controller and OBD module, and what the controller
// offers of the OBD access.
#include "controller/TWriteName.h"

#include <QString>

#include <cstdint>

class TObdSideHost {
public:
    virtual bool QueueRequest(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data,
        std::uint32_t Length, std::uint32_t TimeOut, std::uint32_t Retries, std::int32_t UserData)
        = 0;
    virtual bool SendCommand(std::uint8_t Context, std::uint8_t Message, std::uint8_t Argument, std::uint32_t TimeOut,
        std::uint32_t Retries)
        = 0;
    virtual bool WriteData(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data,
        std::uint32_t TotalSize, std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset)
        = 0;
    virtual bool IsForSecondController(std::uint8_t Context, std::uint8_t Message) const = 0;
    virtual void LogText(const QString& Text, std::uint32_t Colour) = 0;
    virtual bool HasLogHandler() const = 0;
    // The settings image (mode 1) or the OBD module's block (mode 2).
    virtual std::uint8_t* ObdSettingsBlock(std::int32_t Mode) = 0;
    virtual const std::uint8_t* ObdSettingsBlock(std::int32_t Mode) const = 0;
    // The block's bytes written under Name; the model's own write (one whose
    // loss the OBD side tells itself) is left out of the unwritten writes.
    // With no OBD way taken (mode 0 or 3) nothing is written.
    virtual bool WriteObdSettings(std::int32_t Mode, std::uint32_t Offset, std::uint32_t Count, const TWriteName& Name)
        = 0;
    // The block of the mode was read for the first time on this connection.
    virtual bool IsObdSettingsBlockFresh(std::int32_t Mode) const = 0;
    // A write of the block at Offset waits in the transmit queue, not yet sent.
    virtual bool IsObdSettingsWriteWaiting(std::int32_t Mode, std::uint32_t Offset) const = 0;
    // One setting's byte written under Name where the access mode keeps it.
    virtual void WriteSettingByte(int Address, std::uint8_t Value, const TWriteName& Name) = 0;
    // An identified controller runs firmware of the hardware number from the
    // date on.
    virtual bool ControllerFirmwareFrom(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month,
        std::uint8_t Day) const = 0;
    // The controller itself reaches the vehicle's OBD.
    virtual bool ControllerHasObd() const = 0;
    // How far the controller has come on the link (1 no OBD variant, 2 boot
    // loader, 3 connecting, 4 connected; 0 unidentified); -1 without a usable
    // link.
    virtual std::int32_t ControllerObdLevel() const = 0;

protected:
    ~TObdSideHost() = default;
};
