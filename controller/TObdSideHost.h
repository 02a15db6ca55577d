#pragma once
// What the OBD side needs of the controller object besides its channel: its
// request queue, the traffic log, the block that holds the OBD settings in
// each access mode and its write, whether that block is newly read, the
// firmware of controller and OBD module, and the module's session.
#include <QString>

#include <cstdint>

class TObdSideHost {
public:
    virtual bool QueueRequest(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data,
        std::uint32_t Length, std::uint32_t TimeOut, std::uint32_t Retries, std::int32_t UserData)
        = 0;
    virtual bool IsForSecondController(std::uint8_t Context, std::uint8_t Message) const = 0;
    virtual void LogText(const QString& Text, std::uint32_t Colour) = 0;
    virtual bool HasLogHandler() const = 0;
    // The settings image (mode 1) or the OBD module's block (mode 2).
    virtual std::uint8_t* ObdSettingsBlock(std::int32_t Mode) = 0;
    virtual const std::uint8_t* ObdSettingsBlock(std::int32_t Mode) const = 0;
    virtual bool WriteObdSettings(std::int32_t Mode, std::uint32_t Offset, std::uint32_t Count) = 0;
    // The block of the mode was read for the first time on this connection.
    virtual bool IsObdSettingsBlockFresh(std::int32_t Mode) const = 0;
    // One setting's byte written where the access mode keeps it.
    virtual void WriteSettingByte(int Address, std::uint8_t Value) = 0;
    // An identified controller runs firmware of the hardware number from the
    // date on; the OBD module's identity names such firmware.
    virtual bool ControllerFirmwareFrom(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month,
        std::uint8_t Day) const = 0;
    virtual bool ObdModuleAtLeast(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month,
        std::uint8_t Day) const = 0;
    virtual bool IsObdModulePresent() const = 0;
    // A status frame of the module keeps its session alive.
    virtual void RenewObdModuleSession() = 0;

protected:
    ~TObdSideHost() = default;
};
