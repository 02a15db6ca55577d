#pragma once
// What the maps need of the controller object: whether a controller is
// identified, its short commands and page reads, its block and window writes, and
// whether a cylinder runs on the second bank.
#include "controller/TWriteNaming.h"

#include <cstdint>

class TMapsHost {
public:
    virtual bool IsIdentified() const = 0;
    virtual bool SendShortCommand(std::uint8_t Command, std::uint8_t Argument, std::uint32_t TimeOut,
        std::uint32_t Retries)
        = 0;
    virtual bool SendRequest(std::uint8_t Area, std::uint8_t Page) = 0;
    virtual bool WriteData(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data,
        std::uint32_t TotalSize, std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset)
        = 0;
    virtual bool WriteBlock(std::uint8_t Block, const std::uint8_t* Image, std::uint32_t TotalSize,
        std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset)
        = 0;
    virtual bool AnyCylinderInBank2() const = 0;
    // The gate and the name of the writes the maps make.
    virtual TWriteNaming& WriteNaming() = 0;

protected:
    ~TMapsHost() = default;
};
