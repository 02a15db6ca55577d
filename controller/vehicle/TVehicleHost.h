#pragma once
// What the vehicle record needs of the controller object: whether a
// controller running its firmware is connected, and its page reads and block
// writes.
#include "controller/TWriteNaming.h"

#include <cstdint>

class TVehicleHost {
public:
    virtual bool IsFirmwareConnected() const = 0;
    virtual bool SendRequest(std::uint8_t Area, std::uint8_t Page) = 0;
    virtual bool WriteBlock(std::uint8_t Block, const std::uint8_t* Image, std::uint32_t TotalSize,
        std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset)
        = 0;
    // The gate and the name of the record's write.
    virtual TWriteNaming& WriteNaming() = 0;

protected:
    ~TVehicleHost() = default;
};
