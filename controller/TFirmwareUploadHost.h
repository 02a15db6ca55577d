#pragma once
// What the firmware upload needs of the controller object besides its
// channel: the block writes of protocol 1, the boot-loader commands, the
// identifiers the devices reported and the controller the upload selects.
#include <cstdint>

class TFirmwareUploadHost {
public:
    virtual bool WriteData(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data,
        std::uint32_t TotalSize, std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset)
        = 0;
    virtual bool WriteBlock(std::uint8_t Block, const std::uint8_t* Image, std::uint32_t TotalSize,
        std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset)
        = 0;
    virtual bool SendBootOn() = 0;
    virtual bool SendBootOff() = 0;
    virtual bool SendObdModuleBootOff() = 0;
    // Drops the queued requests that await a protocol-1 reply of Device.
    virtual void DropQueuedProtocol1Requests(std::uint8_t Device) = 0;
    // The controller an upload's image is for becomes the selected one.
    virtual void RememberController(std::int32_t Controller) = 0;
    // The image identifier the OBD module's identity reports.
    virtual std::uint32_t ObdModuleImageIdentifier() const = 0;
    // The switch panel's information block (55 bytes).
    virtual const std::uint8_t* PanelInfo() const = 0;

protected:
    ~TFirmwareUploadHost() = default;
};
