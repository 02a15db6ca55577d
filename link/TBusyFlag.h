#pragma once
// Sets one bit of a busy word for the life of the scope, so that it is
// cleared on every way out, an exception included.
#include <cstdint>

class TBusyFlag {
public:
    TBusyFlag(std::uint32_t& Word, std::uint32_t Bit) : word_(Word), bit_(Bit) { word_ |= bit_; }
    ~TBusyFlag() { word_ &= ~bit_; }
    TBusyFlag(const TBusyFlag&) = delete;
    TBusyFlag& operator=(const TBusyFlag&) = delete;

private:
    std::uint32_t& word_;
    std::uint32_t bit_;
};
